#pragma once
// Carrying a weapon on foot:
//   WeaponHolder — on the walking player; holds at most one weapon (its models sit below it,
//     inactive until shown) and says on onWeaponChanged what is now held.
//   WeaponThumb — the world button where a weapon lies: takes it up, or drops the carried one
//     back there.
//   WeaponUI — the fire button group, shown while a weapon is held.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/Graphic.h"
#include "game/ui/ButtonThumbs.h"
#include "game/ui/GUIGroup.h"

namespace game {

class Weapon;
class WeaponUI;

class WeaponHolder : public engine::Component {
public:
    std::string TypeName() const override { return "WeaponHolder"; }

    // The weapon now held, or null when empty-handed.
    static engine::Notification<Weapon*> onWeaponChanged;

    engine::Ref<Weapon> weapon;
    engine::Ref<WeaponUI> ui;  // the scene's fire button group, found when not set

    bool IsWeaponShown() const { return static_cast<bool>(weapon); }
    void ShowGun();
    void HideWeapon();
    void Fire();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class WeaponThumb : public ButtonThumb {
public:
    std::string TypeName() const override { return "WeaponThumb"; }

    engine::Ref<engine::GameObject> weapon;  // the copy lying in the world
    engine::Ref<WeaponHolder> weaponHolder;  // the scene's holder, found when not set

    bool IsWeaponPickedUp() const { return weapon && !weapon->activeSelf(); }

    void Awake() override;
    void OnThumbCreated(engine::GameObject* createdThumb) override;
    void OnInteract() override;

private:
    void UpdateLabel();  // "Take" or "Drop", in the player's language
};

class WeaponUI : public engine::Component {
public:
    std::string TypeName() const override { return "WeaponUI"; }

    engine::Ref<GUIGroup> ui;
    engine::Ref<engine::Image> fireImage;
    engine::Ref<WeaponHolder> weapon;  // the scene's holder, found when not set

    void OnFirePressed();
    void Show(Weapon* held);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId listener_ = 0;
};

}  // namespace game
