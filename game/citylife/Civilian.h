#pragma once
// Pedestrians: each walks the navigation mesh from one random nearby pedestrian point to the
// next, slows to half speed on crossings (off-mesh links), and is knocked down by a hard bump
// or a weapon hit. Unless the bump was deadly (and the civilian may stay down), it gets up after
// a time that grows with the impact.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LayerMask.h"
#include "game/vehicles/Hittable.h"

namespace game {

class Civilian : public engine::Component, public Hittable {
public:
    std::string TypeName() const override { return "Civilian"; }

    static constexpr float OFF_MESH_LINK_SPEED_MULTIPLIER = 0.5f;
    static constexpr float IMPULSE_TO_KNOCK_OUT = 100;
    static constexpr float IMPULSE_TO_DIE = 2000;
    static constexpr float MAX_KNOCK_OUT_TIME = 30;

    // --- scene data
    float updateDestinationDistance = 1;
    float nextPointMaxDistance = 50;
    engine::LayerMask pointMask;  // the layers of the points walked to; empty: every layer
    bool logCollisions = false;
    bool alwaysAllive = true;  // gets up even after a deadly impact
    float volume = 0.5f;
    std::vector<engine::AudioClipPtr> dieSounds;

    // --- state
    bool IsKnockedOut = false;
    float agentDefaultSpeed = 0;
    bool wasOnMeshLink = false;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Collider> ownCollider;
    engine::Ref<engine::AudioSource> dieAudio;
    int stage = 0;          // the animation's "stage": 0 walking, -1 knocked out
    float animSpeed = 0;    // the animation's "speed"
    float getUpDelay = -1;  // seconds to the pending get-up; -1 for none

    // Agent velocity ÷ agent speed (0 for a standing agent), halved on a crossing.
    float speed() const;

    void Reset();
    // Struck by a weapon: down for MAX_KNOCK_OUT_TIME, no event.
    void Hit(Weapon* weapon, engine::GameObject* hitter) override;
    // A hit from scene controls or a script: no weapon object, the player as the hitter.
    void Hit() { Hit(nullptr, nullptr); }
    // A bump of `impulse` (also forwarded from the limbs) with `other`.
    void OnImpact(float impulse, engine::GameObject* other);

    void Awake() override;
    void OnEnable() override { Reset(); }
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // With a trigger for its body (as in the city), what runs into it bumps it with the
    // momentum it takes to carry the civilian along: its mass × the other's ground speed.
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr float DEFAULT_MASS = 70;  // kg, without a rigid body of its own

private:
    engine::Routine Destinations();
    engine::Routine GetUpAfter(float seconds);
    void KnockOut();
    void SetStage(int value);
    // False (with the one error logged) when the agent is off the mesh.
    bool ChooseDestination();
    bool reportedOffMesh_ = false;
    bool reportedLink_ = false;
};

// A pedestrian spawn and destination point: a small trigger sphere marks it for the queries
// and for the population's sensor (it is in the point index while enabled).
class CivilianPoint : public engine::Component {
public:
    std::string TypeName() const override { return "CivilianPoint"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::SphereCollider> trigger_;
};

// One limb of a civilian's ragdoll: comes to rest (kinematic) once slow while its civilian lies
// down, and forwards bumps to the civilian.
class CivilianRagdollPart : public engine::Component {
public:
    std::string TypeName() const override { return "CivilianRagdollPart"; }

    engine::Ref<engine::Rigidbody> body;
    engine::Ref<Civilian> civilian;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
