/*
 * Keeps an on/off state alive across the life of its on-screen control. Each newly created control
 * is given currentValue and the configured sprite and colours; from then on user changes go
 * through OnToggleValueChanged to the listeners and then to OnInteract. When the control is
 * destroyed its state is read back, ready for the next one.
 */
#include "game/ui/ToggleThumbs.h"

namespace game {

void InteractiveToggleThumb::Awake() {
    InteractiveThumb::Awake();
    currentValue = defaultValue;
}

engine::Image* InteractiveToggleThumb::Mark() const {
    engine::Toggle* control = Control();
    return control ? dynamic_cast<engine::Image*>(control->graphic.Get()) : nullptr;
}

void InteractiveToggleThumb::OnThumbCreated(engine::GameObject* createdThumb) {
    toggle =
        createdThumb ? createdThumb->GetComponentInChildren<InteractiveThumbToggle>(true) : nullptr;
    engine::Toggle* control = Control();
    if (!control) return;  // every toggle template carries one
    // Set before listening, so showing the button never fires the interaction.
    control->SetIsOnWithoutNotify(currentValue);
    control->onValueChanged.AddListener(this, [this](bool v) { OnToggleValueChanged(v); });
    if (engine::Image* background = toggle->image.Get()) {
        engine::Image* mark = Mark();
        // The template's alphas must be read before the colours below overwrite them: SetAlpha
        // scales from them.
        originButtonAlpha = background->color.a;
        if (mark) originMarkAlpha = mark->color.a;
        background->sprite = buttonSprite;
        if (mark) mark->sprite = buttonSprite;
        background->color = imageColor;
        if (mark) mark->color = checkMarkColor;
    }
}

void InteractiveToggleThumb::OnThumbDestroyed() {
    // currentValue is not updated on a user's change, so the final state is fetched here, before
    // the reference is dropped.
    if (engine::Toggle* control = Control()) currentValue = control->isOn;
    toggle.Reset();
}

void InteractiveToggleThumb::SetAlpha(float alpha) {
    if (!toggle) return;
    // A template alpha of 0.5 faded to 0.5 gives 0.25.
    if (engine::Image* background = toggle->image.Get())
        background->color.a = originButtonAlpha * alpha;
    if (engine::Image* mark = Mark()) mark->color.a = originMarkAlpha * alpha;
}

void InteractiveToggleThumb::OnToggleValueChanged(bool value) {
    onValueChanged.Invoke(value);
    OnInteract();
}

void InteractiveToggleThumb::SetValueWithoutNotify(bool value) {
    currentValue = value;
    if (engine::Toggle* control = Control()) control->SetIsOnWithoutNotify(value);
}

}  // namespace game
