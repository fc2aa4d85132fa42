#pragma once
// Thumbs whose on-screen control is a button: a press makes the attached object interact and
// then raises onClick.
//   InteractiveButtonThumb — a plain button.
//   ButtonThumb — a button that depends on another object; it is locked while its attached
//     object is on interaction, so a door cannot be pressed again mid-swing.
//   CarPartThumb — a ButtonThumb that also hides while its car part moves, and shows only in
//     the part's matching state (visibleOnOpenDepended).
#include <string>

#include "engine/runtime/Events.h"
#include "engine/ui/Graphic.h"
#include "game/ui/InteractiveThumb.h"
#include "game/ui/ThumbWidgets.h"

namespace game {

// The button fields and behaviour both button thumbs share.
struct ThumbButtonFields {
    std::string buttonSprite;
    bool useCustomColor = false;
    engine::Color customColor = engine::Color::white();
    engine::Notification<> onClick;
    engine::Ref<InteractiveThumbButton> button;
    float originButtonAlpha = 1;
    // A label in the button template says what a press does ("Open" / "Close", from a sprite
    // named "…_open" / "…_close"), in the player's language; it fades with the button.
    engine::Ref<engine::Text> label;
    float originLabelAlpha = 1;
    static std::string LabelKey(const std::string& sprite);  // "thumb_open", or "" for none

protected:
    void BindButton(InteractiveThumb& thumb, engine::GameObject* created);
    void ApplyAlpha(float alpha);
};

class InteractiveButtonThumb : public InteractiveThumb, public ThumbButtonFields {
public:
    std::string TypeName() const override { return "InteractiveButtonThumb"; }

    void OnThumbCreated(engine::GameObject* createdThumb) override;
    void OnThumbDestroyed() override { button.Reset(); }
    void OnInteract() override;
    void SetAlpha(float alpha) override { ApplyAlpha(alpha); }
};

class ButtonThumb : public DependedInteractiveThumb, public ThumbButtonFields {
public:
    std::string TypeName() const override { return "ButtonThumb"; }

    void OnEnable() override;
    void OnDisable() override;
    void OnThumbCreated(engine::GameObject* createdThumb) override;
    void OnThumbDestroyed() override { button.Reset(); }
    void OnInteract() override;
    void SetAlpha(float alpha) override { ApplyAlpha(alpha); }

private:
    void OnAttachedInteractionStateChanged(bool isOnInteraction);
    engine::Ref<InteractiveObject> subscribedTo_;
    engine::ListenerId subscription_ = 0;
};

class CarPartThumb : public ButtonThumb {
public:
    std::string TypeName() const override { return "CarPartThumb"; }

    bool visibleOnOpenDepended = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnThumbCreated(engine::GameObject* createdThumb) override;

private:
    void OnDependedInteractionStateChanged(bool isOnInteraction);
    void MatchPartState();
    engine::Ref<DependableInteractiveObject> subscribedTo_;
    engine::ListenerId subscription_ = 0;
};

}  // namespace game
