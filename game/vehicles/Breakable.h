#pragma once
// Things a swing breaks (shop windows, glass):
//   Brokable — swaps its whole look for loose fragments when hit; missions reset it.
//   BrokableGlassGroup — the glass of a shop a robbery breaks.
//   BrokenFragment — one piece: flies as a light rigid body, and once it has come to rest it
//     loses the body and goes away some seconds later; a reset puts it back in place.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "game/vehicles/Hittable.h"

namespace game {

class BrokenFragment;

class Brokable : public engine::Component, public Hittable {
public:
    std::string TypeName() const override { return "Brokable"; }

    engine::Ref<engine::Transform> fragmentsContainer;  // its own transform when not set
    // The intact look (with the collider a swing strikes). When not set: every child of this
    // object that holds no fragment. This object itself stays active, so it can be hit and
    // reset whatever its state.
    engine::Ref<engine::GameObject> whole;
    engine::AudioClipPtr clip;
    engine::Ref<engine::AudioSource> audio;
    bool IsBroken = false;
    engine::Event<Brokable*, bool> onBrokenStateChanged;
    std::vector<engine::Ref<BrokenFragment>> fragments;

    void Hit(Weapon* weapon, engine::GameObject* hitter) override;
    void Reset();
    virtual void UpdateBrokable();

    void Awake() override;
    void OnEnable() override;

private:
    std::vector<engine::GameObject*> WholeParts() const;
};

class BrokableGlassGroup : public Brokable {
public:
    std::string TypeName() const override { return "BrokableGlassGroup"; }

    // The object holding the TransportableObjectsGroup this glass protects (the missions read
    // it; vehicles know nothing of missions).
    engine::Ref<engine::GameObject> group;
};

class BrokenFragment : public engine::Component {
public:
    std::string TypeName() const override { return "BrokenFragment"; }

    static constexpr float LIFETIME = 10.0f;
    static constexpr float kSpread = 10.0f / 3.0f;  // +- seconds around LIFETIME
    static constexpr float kFlyingLifetime = 30.0f;
    static constexpr float kRestSpeed = 0.01f;  // m/s
    static constexpr float kMass = 0.1f;
    static constexpr float kScatter = 1.0f;  // m/s at most, as it breaks loose
    static constexpr float kTumble = 4.0f;   // rad/s at most

    engine::Vector3 originPos, originEulers;
    engine::Ref<engine::Rigidbody> rig;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine DeactivateAfter(float seconds);
    void DropBody();

    engine::RoutineId pending_ = 0;
    bool stepped_ = false;  // a physics step has moved the body since it was added
};

}  // namespace game
