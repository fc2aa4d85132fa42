/*
 * Times a weapon swing and applies its hit. Fire sets IsFiring and starts two independent timers:
 * one clears the flag after fireTime, the other runs the hit test after timeToHit. WeaponMeele
 * fills in the two hooks, animating a model in OnFire and casting a ray in OnHit. The animation
 * only moves the model, while the ray starts from the weapon's own transform.
 */
#include "game/vehicles/Weapon.h"

#include <algorithm>

#include "engine/audio/AudioClipField.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "game/vehicles/Hittable.h"

namespace game {

void Weapon::Awake() {
    engine::GameObject* holder = engine::GameObject::Create("FireAudio", transform());
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->clip = fireSound;
    source->minDistance = 0.5f;
    source->maxDistance = 5.0f;
    source->loop = false;
    source->playOnAwake = false;
    source->spatialBlend = 1.0f;
    source->volume = fireSoundVolume;
    fireAudio.Reset(source);
}

void Weapon::Fire() {
    if (IsFiring) return;
    IsFiring = true;
    if (fireAudio && fireSound) fireAudio->PlayOneShot(fireSound);
    OnFire();
    // Both waits start together, not one after the other: with the default times the hit test
    // comes at 0.5 s and the next swing is allowed at 1.0 s.
    StartRoutine(Swing());
    StartRoutine(HitAfterDelay());
}

engine::Routine Weapon::Swing() {
    co_await engine::Wait(fireTime);
    IsFiring = false;
}

engine::Routine Weapon::HitAfterDelay() {
    co_await engine::Wait(timeToHit);
    // OnHit stands first in the condition so that the hit is applied even when there is no audio
    // source or hit sound.
    if (OnHit() && fireAudio && hitSound) fireAudio->PlayOneShot(hitSound);
}

void Weapon::OnDisable() {
    // The routines stop with the component; the next show may swing at once.
    IsFiring = false;
}

Hittable* WeaponMeele::FindTarget(bool& touched) const {
    auto hits = engine::Physics::RaycastAll(transform()->position(), transform()->forward(), range,
                                            mask.bits());
    // The walk below relies on ascending distance, so the hits are sorted here; equal distances
    // keep their order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.distance < b.distance; });
    touched = !hits.empty();
    // A hit without a Hittable among its parents is passed over: a plain collider at 0.4 does not
    // stop a Hittable at 0.8 from being returned.
    for (const auto& hit : hits) {
        if (!hit.collider) continue;
        if (auto* target = hit.collider->GetComponentInParent<Hittable>()) return target;
    }
    return nullptr;
}

void WeaponMeele::OnFire() {
    engine::Transform* model = animator.Get();
    if (!model) return;
    // The rest pose is read once, before the first swing moves the model; a later read could take
    // a dipped pose for the rest pose.
    if (!restKnown_) {
        restRotation_ = model->localRotation();
        restKnown_ = true;
    }
    StopRoutine(animation_);
    model->SetLocalRotation(restRotation_);
    animation_ = StartRoutine(AnimateSwing());
}

engine::Routine WeaponMeele::AnimateSwing() {
    // Down to the strike at the hit test, then back up by the end of the swing.
    float t = 0;
    while (t < fireTime && animator) {
        // The dip rises from 0 to 1 at timeToHit and falls back to 0 at fireTime. With 0.5, 1.0
        // and a swingAngle of 70, t = 0.25 gives 35 degrees, 0.5 gives 70 and 0.75 gives 35 again.
        // The 1e-3 floor keeps the division valid when either phase has no length.
        float dip = t < timeToHit ? t / std::max(timeToHit, 1e-3f)
                                  : 1.0f - (t - timeToHit) / std::max(fireTime - timeToHit, 1e-3f);
        animator->SetLocalRotation(restRotation_ *
                                   engine::Quaternion::Euler({swingAngle * dip, 0, 0}));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    if (animator) animator->SetLocalRotation(restRotation_);
    animation_ = 0;
}

bool WeaponMeele::OnHit() {
    bool touched = false;
    if (Hittable* target = FindTarget(touched)) target->Hit(this, gameObject());
    return touched;
}

void WeaponMeele::OnDisable() {
    Weapon::OnDisable();
    // The animation cannot finish once the component is off, so the model is put back to rest
    // here.
    if (animator && restKnown_) animator->SetLocalRotation(restRotation_);
    animation_ = 0;
}

CD_REGISTER_COMPONENT(WeaponMeele) {
    using T = WeaponMeele;
    type.Field("id", &T::id)
        .Field("fireIcon", &T::fireIcon)
        .Field("range", &T::range)
        .Field("damage", &T::damage)
        .Field("timeToHit", &T::timeToHit)
        .Field("fireTime", &T::fireTime)
        .Field("fireSound", &T::fireSound)
        .Field("hitSound", &T::hitSound)
        .Field("fireSoundVolume", &T::fireSoundVolume)
        .Field("IsFiring", &T::IsFiring)
        .Field("mask", &T::mask)
        .Field("fireTriggerName", &T::fireTriggerName)
        .Field("animator", &T::animator)
        .Field("swingAngle", &T::swingAngle)
        .Operation("Fire", &T::Fire);
}

}  // namespace game
