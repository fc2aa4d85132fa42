/*
 * Binds a freshly created button template to its thumb and routes presses through the thumb's
 * OnInteract. BindButton records the template's alphas, and ApplyAlpha later scales from them.
 * ButtonThumb and CarPartThumb each keep a subscription of their own from OnEnable to OnDisable;
 * the derived class subscribes after its base and unsubscribes before it.
 */
#include "game/ui/ButtonThumbs.h"

#include "game/ui/InteractiveTransform.h"
#include "game/ui/TextLookup.h"

namespace game {

// Only the ending counts: "door_open" gives "thumb_open", while "open_door" gives an empty key.
std::string ThumbButtonFields::LabelKey(const std::string& sprite) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        // The size check comes first, as the subtraction below would wrap around for a name
        // shorter than the suffix.
        return sprite.size() >= s.size() &&
               sprite.compare(sprite.size() - s.size(), s.size(), s) == 0;
    };
    if (endsWith("_open")) return "thumb_open";
    if (endsWith("_close")) return "thumb_close";
    return {};
}

void ThumbButtonFields::BindButton(InteractiveThumb& thumb, engine::GameObject* created) {
    label.Reset(created ? created->GetComponentInChildren<engine::Text>(true) : nullptr);
    if (engine::Text* text = label.Get()) {
        const std::string key = LabelKey(buttonSprite);
        const char* english = key == "thumb_open" ? "Open" : key == "thumb_close" ? "Close" : "";
        // Without a key the template's own text is cleared; a key with no translation falls back
        // to English.
        text->SetText(
            key.empty() ? "" : TextLookup::Find(TextLookup::FindManager(), key).value_or(english));
        originLabelAlpha = text->color.a;
    }
    button = created ? created->GetComponentInChildren<InteractiveThumbButton>(true) : nullptr;
    if (!button) return;  // every button template carries one; without it the press does nothing
    if (engine::Button* control = button->button())
        control->onClick.AddListener(&thumb, [&thumb] { thumb.OnInteract(); });
    if (engine::Image* image = button->image.Get()) {
        image->sprite = buttonSprite;
        originButtonAlpha = image->color.a;
        if (useCustomColor) image->color = customColor;
    }
}

// Scales the recorded alpha and not the current one, so repeated calls do not add up: 0.8 at a
// fade of 0.5 is 0.4 every time.
void ThumbButtonFields::ApplyAlpha(float alpha) {
    if (label) label->color.a = originLabelAlpha * alpha;
    if (!button || !button->image) return;
    engine::Image* image = button->image.Get();
    image->color.a = originButtonAlpha * alpha;
}

void InteractiveButtonThumb::OnThumbCreated(engine::GameObject* createdThumb) {
    BindButton(*this, createdThumb);
}

void InteractiveButtonThumb::OnInteract() {
    InteractiveThumb::OnInteract();
    onClick.Invoke();
}

void ButtonThumb::OnEnable() {
    DependedInteractiveThumb::OnEnable();
    if (!attachedObject) return;
    // Remembered apart from attachedObject, so OnDisable unsubscribes from the same object even if
    // that field has changed since.
    subscribedTo_ = attachedObject;
    subscription_ = attachedObject->AddInteractionStateListener(
        this, [this](bool on) { OnAttachedInteractionStateChanged(on); });
}

void ButtonThumb::OnDisable() {
    if (subscribedTo_) subscribedTo_->RemoveInteractionStateListener(subscription_);
    subscribedTo_.Reset();
    subscription_ = 0;
    DependedInteractiveThumb::OnDisable();
}

void ButtonThumb::OnAttachedInteractionStateChanged(bool isOnInteraction) {
    if (button && button->button()) button->button()->SetInteractable(!isOnInteraction);
}

void ButtonThumb::OnThumbCreated(engine::GameObject* createdThumb) {
    BindButton(*this, createdThumb);
}

void ButtonThumb::OnInteract() {
    DependedInteractiveThumb::OnInteract();
    onClick.Invoke();
}

void CarPartThumb::OnEnable() {
    ButtonThumb::OnEnable();
    if (!dependedObject) return;
    // These fields are CarPartThumb's own, not the private ones of the same name in ButtonThumb,
    // so both subscriptions are held side by side.
    subscribedTo_ = dependedObject;
    subscription_ = dependedObject->AddInteractionStateListener(
        this, [this](bool on) { OnDependedInteractionStateChanged(on); });
}

void CarPartThumb::OnDisable() {
    if (subscribedTo_) subscribedTo_->RemoveInteractionStateListener(subscription_);
    subscribedTo_.Reset();
    subscription_ = 0;
    ButtonThumb::OnDisable();
}

void CarPartThumb::OnThumbCreated(engine::GameObject* createdThumb) {
    ButtonThumb::OnThumbCreated(createdThumb);
    // A new thumb takes the part's present state at once instead of waiting for its next movement.
    MatchPartState();
}

void CarPartThumb::OnDependedInteractionStateChanged(bool isOnInteraction) {
    if (isOnInteraction)
        SetVisible(false);
    else
        MatchPartState();
}

void CarPartThumb::MatchPartState() {
    // With visibleOnOpenDepended false, a closed part shows the thumb and an opened one hides it.
    // If the object is not a car part, or there is none, visibility is left as it was.
    if (auto* part = dynamic_cast<InteractiveCarPart*>(dependedObject.Get()))
        SetVisible(visibleOnOpenDepended == part->IsOpened());
}

}  // namespace game
