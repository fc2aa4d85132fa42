#pragma once
// A thumb whose on-screen control is an on/off toggle (the radio, hazard lights). Its state
// lives in the thumb (currentValue), so it survives the button being destroyed when the player
// walks away and re-created when he comes back. Code mirrors state with the no-notify setter.
#include <string>

#include "engine/runtime/Events.h"
#include "game/ui/InteractiveThumb.h"
#include "game/ui/ThumbWidgets.h"

namespace game {

class InteractiveToggleThumb : public InteractiveThumb {
public:
    std::string TypeName() const override { return "InteractiveToggleThumb"; }

    std::string buttonSprite;
    engine::Color imageColor = engine::Color::white();
    engine::Color checkMarkColor = engine::Color::yellow();
    bool defaultValue = false;
    engine::Notification<bool> onValueChanged;
    engine::Ref<InteractiveThumbToggle> toggle;
    bool currentValue = false;
    float originButtonAlpha = 1;
    float originMarkAlpha = 1;

    void Awake() override;
    void OnThumbCreated(engine::GameObject* createdThumb) override;
    void OnThumbDestroyed() override;
    void SetAlpha(float alpha) override;
    virtual void OnToggleValueChanged(bool value);

    // Mirrors a state on the shown toggle (and in currentValue) without running the interaction.
    void SetValueWithoutNotify(bool value);

protected:
    engine::Toggle* Control() const { return toggle ? toggle->toggle() : nullptr; }
    engine::Image* Mark() const;
};

}  // namespace game
