/*
 * Lets callers without a reference show a message on whichever popup is currently enabled.
 * Enabling registers the object in a shared static reference and hides its popup; Show fills in
 * texts and timings and then activates that popup object.
 */
#include "game/ui/UIPopup.h"

#include "engine/runtime/GameObject.h"
#include "game/ui/TextLookup.h"

namespace game {

namespace {
engine::Ref<UIPopup>& InstanceRef() {
    static engine::Ref<UIPopup> instance;
    return instance;
}
}  // namespace

UIPopup* UIPopup::Instance() {
    return InstanceRef().Get();
}

void UIPopup::ShowPopup(const std::string& titleText, const std::string& messageText,
                        bool localized, float time, float fadeTime) {
    if (UIPopup* popup = Instance()) popup->Show(titleText, messageText, localized, time, fadeTime);
}

void UIPopup::Awake() {
    if (!localizationManager) localizationManager = TextLookup::FindManager();
}

void UIPopup::OnEnable() {
    InstanceRef() = this;
    timedPopup = GetComponentInChildren<TimedPopup>(true);
    // Only the popup's own object is hidden, so a later Show can switch it on again.
    if (popupTransform) popupTransform->gameObject()->SetActive(false);
}

void UIPopup::OnDisable() {
    // Clears the slot only if it is still ours: another popup enabled in the meantime keeps its
    // registration.
    if (InstanceRef() == this) InstanceRef() = nullptr;
}

std::string UIPopup::Resolve(const std::string& text, bool localized) const {
    // Without a manager the text is shown as given, even when it is a key.
    if (!localized || !localizationManager) return text;
    // A key without a translation shows as the key itself.
    return TextLookup::Find(localizationManager.Get(), text).value_or(text);
}

void UIPopup::Show(const std::string& titleText, const std::string& messageText, bool localized,
                   float time, float fadeTime) {
    if (title) title->SetText(Resolve(titleText, localized));
    if (message) message->SetText(Resolve(messageText, localized));
    if (timedPopup) {
        // Timings are written before the object is activated; one fade time serves both
        // directions.
        timedPopup->durationSeconds = time;
        timedPopup->fadeInTime = fadeTime;
        timedPopup->fadeOutTime = fadeTime;
    }
    if (popupTransform) popupTransform->gameObject()->SetActive(true);
}

}  // namespace game
