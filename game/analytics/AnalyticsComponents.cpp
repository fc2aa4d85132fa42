#include "game/analytics/AnalyticsComponents.h"

#include "engine/ui/Selectable.h"
#include "game/analytics/AnalyticsService.h"

namespace game {

void GUIAnalyticsButton::Awake() {
    // Subscribed for the component's whole life, not from OnEnable: a click that hides the
    // button (Resume, Close) deactivates it before run-time listeners are called, and that
    // click still counts.
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, [this] { OnClick(); });
}

void GUIAnalyticsButton::OnClick() {
    if (!enabled() || eventName.empty()) return;
    if (arg.empty())
        AnalyticsService::Get().SendCustomEvent(eventName);
    else
        AnalyticsService::Get().SendCustomEvent(
            eventName, AnalyticsParameterBuilder().Add("arg", arg).Build());
}

void RemoteSettingsEvent::OnEnable() {
    if (!listener_)
        listener_ =
            AnalyticsService::Get().onRemoteSettingsUpdated.Subscribe(this, [this] { Apply(); });
    Apply();
}

void RemoteSettingsEvent::OnDisable() {
    if (listener_) AnalyticsService::Get().onRemoteSettingsUpdated.Unsubscribe(listener_);
    listener_ = 0;
}

void RemoteSettingsEvent::Apply() {
    onSettingsActive.Invoke(AnalyticsService::Get().GetRemoteBool(key, false));
}

}  // namespace game
