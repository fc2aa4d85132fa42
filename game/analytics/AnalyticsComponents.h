#pragma once
// Scene pieces of analytics: a button that reports its clicks, and a switch that turns scene
// content on or off from a remote setting.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace game {

class GUIAnalyticsButton : public engine::Component {
public:
    std::string TypeName() const override { return "GUIAnalyticsButton"; }

    std::string eventName;
    std::string arg;

    void Awake() override;
    void OnClick();
};

class RemoteSettingsEvent : public engine::Component {
public:
    std::string TypeName() const override { return "RemoteSettingsEvent"; }

    std::string key;
    engine::Notification<bool> onSettingsActive;

    void OnEnable() override;
    void OnDisable() override;
    void Apply();

private:
    engine::ListenerId listener_ = 0;
};

}  // namespace game
