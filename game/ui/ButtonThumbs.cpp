#include "game/ui/ButtonThumbs.h"

#include "game/ui/InteractiveTransform.h"

namespace game {

void ThumbButtonFields::BindButton(InteractiveThumb& thumb, engine::GameObject* created) {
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

void ThumbButtonFields::ApplyAlpha(float alpha) {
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
    MatchPartState();
}

void CarPartThumb::OnDependedInteractionStateChanged(bool isOnInteraction) {
    if (isOnInteraction) SetVisible(false);
    else MatchPartState();
}

void CarPartThumb::MatchPartState() {
    if (auto* part = dynamic_cast<InteractiveCarPart*>(dependedObject.Get()))
        SetVisible(visibleOnOpenDepended == part->IsOpened());
}

}  // namespace game
