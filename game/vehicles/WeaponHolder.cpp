/*
 * Keeps the carried weapon, its world button and the fire button in step. WeaponThumb asks the
 * holder to show or hide a weapon, and the holder switches the model, updates its `weapon`
 * reference and then announces the change. WeaponUI listens to that announcement to show or hide
 * the button group, and sends presses back to the holder's Fire. The reference alone decides
 * whether a weapon counts as shown.
 */
#include "game/vehicles/WeaponHolder.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/TextLookup.h"
#include "game/vehicles/Weapon.h"

namespace game {

engine::Notification<Weapon*> WeaponHolder::onWeaponChanged;

namespace {

// Inactive objects are searched too, so a holder or button group that is switched off at load is
// still found; null when the scene has none.
template <typename T>
T* FirstInScene() {
    auto found = engine::FindObjectsOfType<T>(true);
    return found.empty() ? nullptr : found.front();
}

}  // namespace

void WeaponHolder::Awake() {
    for (Weapon* w : GetComponentsInChildren<Weapon>(false)) w->gameObject()->SetActive(false);
    if (!ui) ui.Reset(FirstInScene<WeaponUI>());
}

void WeaponHolder::OnEnable() {
    // Back on foot: the fire button returns with the weapon in hand.
    if (IsWeaponShown() && ui && ui->ui) ui->ui->Show();
}

// The weapon reference stays set while the holder is off, which is how OnEnable knows to bring the
// button back.
void WeaponHolder::OnDisable() {
    if (IsWeaponShown() && ui && ui->ui) ui->ui->Hide();
}

void WeaponHolder::ShowGun() {
    if (IsWeaponShown()) return;
    // The search must include inactive objects, because Awake switched the weapon models off.
    Weapon* first = GetComponentInChildren<Weapon>(true);
    if (!first) return;
    first->gameObject()->SetActive(true);
    // The reference is set before the announcement, so a listener that asks the holder already
    // sees the new weapon.
    weapon.Reset(first);
    onWeaponChanged.Invoke(first);
}

void WeaponHolder::HideWeapon() {
    if (!IsWeaponShown()) return;
    weapon->gameObject()->SetActive(false);
    weapon.Reset();
    onWeaponChanged.Invoke(nullptr);
}

void WeaponHolder::Fire() {
    // A weapon that is held but disabled does not start a swing, since its timers run on that
    // component.
    if (weapon && weapon->isActiveAndEnabled()) weapon->Fire();
}

void WeaponThumb::Awake() {
    ButtonThumb::Awake();
    if (!weaponHolder) weaponHolder.Reset(FirstInScene<WeaponHolder>());
}

void WeaponThumb::OnThumbCreated(engine::GameObject* createdThumb) {
    ButtonThumb::OnThumbCreated(createdThumb);
    UpdateLabel();
}

void WeaponThumb::UpdateLabel() {
    if (!label) return;
    bool drop = IsWeaponPickedUp();
    label->SetText(TextLookup::Find(TextLookup::FindManager(), drop ? "weapon_drop" : "weapon_take")
                       .value_or(drop ? "Drop" : "Take"));
}

void WeaponThumb::OnInteract() {
    ButtonThumb::OnInteract();
    WeaponHolder* holder = weaponHolder.Get();
    if (!holder) return;
    // One weapon at a time: a second one lying here stays where it is.
    if (weapon && weapon->activeSelf() && holder->IsWeaponShown()) return;
    if (holder->IsWeaponShown())
        holder->HideWeapon();
    else
        holder->ShowGun();
    // The copy in the world is the inverse of the carried weapon. It is read back from the holder,
    // so when ShowGun found no model the copy stays visible and the label still says "Take".
    if (weapon) weapon->SetActive(!holder->IsWeaponShown());
    UpdateLabel();
}

void WeaponUI::Awake() {
    if (!weapon) weapon.Reset(FirstInScene<WeaponHolder>());
}

void WeaponUI::Show(Weapon* held) {
    if (!ui) return;
    if (!held) {
        ui->Hide();
        return;
    }
    ui->Show();
    // A weapon without an icon leaves the previous sprite in place.
    if (fireImage && !held->fireIcon.empty()) fireImage->sprite = held->fireIcon;
}

void WeaponUI::OnEnable() {
    // Changes announced while this component was off were not heard, so the current state is read
    // from the holder before listening again.
    Weapon* held = weapon ? weapon->weapon.Get() : nullptr;
    if (ui) {
        if (held)
            Show(held);
        else
            ui->Hide();
    }
    listener_ = WeaponHolder::onWeaponChanged.AddListener(this, [this](Weapon* w) { Show(w); });
}

void WeaponUI::OnDisable() {
    WeaponHolder::onWeaponChanged.RemoveListener(listener_);
    listener_ = 0;
}

void WeaponUI::OnFirePressed() {
    if (weapon) weapon->Fire();
}

CD_REGISTER_COMPONENT(WeaponHolder) {
    type.Field("weapon", &WeaponHolder::weapon)
        .Field("ui", &WeaponHolder::ui)
        .Operation("ShowGun", &WeaponHolder::ShowGun)
        .Operation("HideWeapon", &WeaponHolder::HideWeapon)
        .Operation("Fire", &WeaponHolder::Fire);
}

CD_REGISTER_COMPONENT(WeaponThumb) {
    type.Base<ButtonThumb>()
        .Field("weapon", &WeaponThumb::weapon)
        .Field("weaponHolder", &WeaponThumb::weaponHolder);
}

CD_REGISTER_COMPONENT(WeaponUI) {
    type.Field("ui", &WeaponUI::ui)
        .Field("fireImage", &WeaponUI::fireImage)
        .Field("weapon", &WeaponUI::weapon)
        .Operation("OnFirePressed", &WeaponUI::OnFirePressed);
}

}  // namespace game
