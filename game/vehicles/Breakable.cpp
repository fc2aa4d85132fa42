/*
 * Swaps an intact object for its loose fragments and back by switching game objects on and off.
 * Hit and Reset set IsBroken, call UpdateBrokable to apply it, then tell listeners. Activation
 * drives the pieces: a fragment gets its body and a countdown when enabled, and when disabled it
 * drops the body and returns to the pose stored in Awake, so a reset needs no further call on the
 * pieces.
 */
#include "game/vehicles/Breakable.h"

#include <cmath>

#include "engine/audio/AudioClipField.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void Brokable::Awake() {
    if (!fragmentsContainer) fragmentsContainer.Reset(transform());
    // Only fragments active at this moment are collected, and UpdateBrokable switches nothing
    // outside this list.
    for (auto* f : fragmentsContainer->gameObject()->GetComponentsInChildren<BrokenFragment>(false))
        fragments.emplace_back(f);
    IsBroken = false;
}

void Brokable::OnEnable() {
    IsBroken = false;
    // Enabling makes the object whole without raising onBrokenStateChanged; listeners hear only of
    // Hit and Reset.
    UpdateBrokable();
}

void Brokable::Hit(Weapon* /*weapon*/, engine::GameObject* /*hitter*/) {
    if (!isActiveAndEnabled()) return;
    IsBroken = true;
    if (audio && clip) {
        audio->transform()->SetPosition(transform()->position());
        audio->PlayOneShot(clip);
    }
    UpdateBrokable();
    onBrokenStateChanged.Invoke(this, true);
}

void Brokable::Reset() {
    IsBroken = false;
    UpdateBrokable();
    onBrokenStateChanged.Invoke(this, false);
}

std::vector<engine::GameObject*> Brokable::WholeParts() const {
    if (whole) return {whole.Get()};
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : transform()->children()) {
        // When the container is this object's own transform, this test rejects no child and the
        // fragment search below does the sorting.
        if (fragmentsContainer &&
            (child == fragmentsContainer.Get() || fragmentsContainer->IsChildOf(child)))
            continue;
        // Inactive fragments count too, since an unbroken object keeps its fragments switched off.
        if (child->gameObject()->GetComponentInChildren<BrokenFragment>(true)) continue;
        // Hit starts the sound before the swap, so switching its source off here would cut it
        // short.
        if (audio && child == audio->transform()) continue;
        out.push_back(child->gameObject());
    }
    return out;
}

void Brokable::UpdateBrokable() {
    for (engine::GameObject* part : WholeParts()) part->SetActive(!IsBroken);
    for (auto& f : fragments)
        if (f) f->gameObject()->SetActive(IsBroken);
}

void BrokenFragment::Awake() {
    // The pose is in world space: a piece returns to where it stood at load, wherever its parent
    // is now.
    originPos = transform()->position();
    originEulers = transform()->eulerAngles();
}

void BrokenFragment::OnEnable() {
    stepped_ = false;
    if (!rig) {
        rig.Reset(gameObject()->AddComponent<engine::Rigidbody>());
        rig->mass = kMass;
        // A little scatter and tumble, so the pieces of a pane fall apart instead of standing
        // on each other's edges.
        engine::Vector3 scatter = engine::Random::insideUnitSphere() * kScatter;
        // No piece starts downwards: a scatter of (0.3, -0.5, 0.1) becomes (0.3, 0.5, 0.1), with
        // its speed unchanged.
        rig->SetVelocity({scatter.x, std::abs(scatter.y), scatter.z});
        rig->SetAngularVelocity(engine::Random::insideUnitSphere() * kTumble);
    }
    StopRoutine(pending_);
    // Upper limit for a piece that never settles; Update swaps it for a shorter wait once the
    // piece rests.
    pending_ = StartRoutine(DeactivateAfter(kFlyingLifetime));
}

void BrokenFragment::FixedUpdate() {
    if (rig) stepped_ = true;
}

void BrokenFragment::Update() {
    // A body only just added has not moved yet: judging it before a step would freeze it.
    if (!rig || !stepped_) return;
    if (rig->velocity().magnitude() >= kRestSpeed) return;
    // This clears rig, so later updates return early and the final countdown starts only once.
    DropBody();
    StopRoutine(pending_);
    // 10 s give or take 3.33 s is about 6.67 to 13.33 s, so the pieces do not all vanish together.
    pending_ = StartRoutine(DeactivateAfter(LIFETIME + engine::Random::Range(-kSpread, kSpread)));
}

engine::Routine BrokenFragment::DeactivateAfter(float seconds) {
    co_await engine::Wait(seconds);
    pending_ = 0;
    gameObject()->SetActive(false);
}

void BrokenFragment::DropBody() {
    if (rig) engine::World::Get().Destroy(rig.Get());  // at the end of the frame
    rig.Reset();
    stepped_ = false;
}

void BrokenFragment::OnDisable() {
    pending_ = 0;
    DropBody();
    transform()->SetPositionAndRotation(originPos, engine::Quaternion::Euler(originEulers));
}

CD_REGISTER_COMPONENT(Brokable) {
    type.Field("fragmentsContainer", &Brokable::fragmentsContainer)
        .Field("whole", &Brokable::whole)
        .Field("clip", &Brokable::clip)
        .Field("audio", &Brokable::audio)
        .Field("IsBroken", &Brokable::IsBroken)
        .Operation("Reset", &Brokable::Reset);
}

CD_REGISTER_COMPONENT(BrokableGlassGroup) {
    type.Base<Brokable>().Field("group", &BrokableGlassGroup::group);
}

CD_REGISTER_COMPONENT(BrokenFragment) {
    type.Field("originPos", &BrokenFragment::originPos)
        .Field("originEulers", &BrokenFragment::originEulers)
        .Field("rig", &BrokenFragment::rig);
}

}  // namespace game
