#pragma once
// Weapons the walking player carries. A swing lasts `fireTime` and no new one starts before it
// ends; its hit test runs `timeToHit` into the swing. WeaponMeele strikes along its forward
// within `range`: only the nearest hittable is hit, and the hit sound plays for any contact.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/scene/LayerMask.h"

namespace game {

class Hittable;

class Weapon : public engine::Component {
public:
    std::string id;
    std::string fireIcon;  // sprite of the fire button while held
    float range = 1.0f;
    float damage = 10.0f;
    float timeToHit = 0.5f;
    float fireTime = 1.0f;
    engine::AudioClipPtr fireSound, hitSound;
    float fireSoundVolume = 0.5f;
    engine::Ref<engine::AudioSource> fireAudio;
    bool IsFiring = false;

    // Starts a swing unless one is in progress.
    void Fire();

    void Awake() override;
    void OnDisable() override;

protected:
    virtual void OnFire() {}
    // The hit test; true when the swing touched something.
    virtual bool OnHit() = 0;

private:
    engine::Routine Swing();
    engine::Routine HitAfterDelay();
};

class WeaponMeele : public Weapon {
public:
    std::string TypeName() const override { return "WeaponMeele"; }

    engine::LayerMask mask{0};
    std::string fireTriggerName = "fire";
    // The model that swings (below the weapon); the weapon's own pose aims the hit test.
    engine::Ref<engine::Transform> animator;
    float swingAngle = 70.0f;  // degrees the model dips during a swing

    // The first hittable along the ray, walking the hits nearest first, or null.
    Hittable* FindTarget(bool& touched) const;

protected:
    void OnFire() override;
    bool OnHit() override;
    void OnDisable() override;

private:
    engine::Routine AnimateSwing();
    engine::RoutineId animation_ = 0;
    engine::Quaternion restRotation_;
    bool restKnown_ = false;
};

}  // namespace game
