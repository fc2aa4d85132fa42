/*
 * Runs a pedestrian's cycle of walking, being knocked down and getting up, and registers the
 * points it walks to. Enabling calls Reset, which starts the Destinations routine; that routine
 * keeps giving the agent targets through ChooseDestination, while LateUpdate adjusts speed on
 * crossings. Collisions, triggers and ragdoll limbs feed OnImpact, and weapons call Hit; both can
 * lead to KnockOut, then GetUpAfter, which returns to Reset. IsKnockedOut is the shared gate:
 * while it is set, walking, speed updates and further knocks are ignored.
 */
#include "game/citylife/Civilian.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "game/citylife/LifePointIndex.h"
#include "game/core/GlobalEvents.h"

namespace game {

// LateUpdate has already halved agent->speed on a crossing, so the plain ratio would read as full
// pace there. With a default speed of 2, the agent moves at 1 with speed 1: the ratio is 1, and
// the multiplier makes it 0.5.
float Civilian::speed() const {
    if (!agent || agent->speed <= 0) return 0;
    float s = agent->velocity().magnitude() / agent->speed;
    return agent->isOnOffMeshLink() ? s * OFF_MESH_LINK_SPEED_MULTIPLIER : s;
}

// The references gathered here are what Reset, LateUpdate and KnockOut work on; each of them
// tolerates a missing agent. The sound source sits on a child object at the civilian's own
// position and is fully spatial.
void Civilian::Awake() {
    agent.Reset(GetComponent<engine::NavMeshAgent>());
    ownCollider.Reset(GetComponent<engine::Collider>());
    engine::GameObject* sound = engine::GameObject::Create("DieSound", transform());
    sound->transform()->SetLocalPosition({});
    sound->transform()->SetLocalRotation(engine::Quaternion::identity());
    auto* source = sound->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->volume = volume;
    source->minDistance = 0.5f;
    source->maxDistance = 5;
    source->spatialBlend = 1;
    source->loop = false;
    dieAudio.Reset(source);
    if (agent) {
        agentDefaultSpeed = agent->speed;
        wasOnMeshLink = agent->isOnOffMeshLink();
    }
}

// Clears the flag before the walking routine starts, since Destinations ends itself when it finds
// IsKnockedOut set. Serves both the first enabling and each get-up, so whatever KnockOut switches
// off must be switched on again here.
void Civilian::Reset() {
    IsKnockedOut = false;
    getUpDelay = -1;
    StartRoutine(Destinations());
    SetStage(0);
    if (agent) agent->SetEnabled(true);
    if (ownCollider) ownCollider->SetEnabled(true);
}

void Civilian::SetStage(int value) {
    stage = value;
    // Without an animator the model lies down for the knocked-out stage.
    if (engine::Transform* model = transform()->Find("Model"))
        model->SetLocalEulerAngles({value < 0 ? -90.0f : 0.0f, 0, 0});
}

engine::Routine Civilian::Destinations() {
    co_await engine::NextFrame();
    bool first = true;
    for (;;) {
        if (!first && agent) {
            if (!agent->enabled()) agent->SetEnabled(true);
            const bool arrived =
                agent->isOnNavMesh() && agent->remainingDistance() <= updateDestinationDistance;
            if (agent->isOnOffMeshLink() && !agent->hasPath()) {
                // A crossing whose path was lost: said once, tried again next tick.
                if (!reportedLink_)
                    engine::Log::Warning(engine::Format(
                        "{0} : Civilian is on a crossing without a path", gameObject()->name()));
                reportedLink_ = true;
            } else if (arrived || !agent->hasPath() || agent->isStopped() || agent->isPathStale()) {
                reportedLink_ = false;
                ChooseDestination();
            }
        }
        first = false;
        if (IsKnockedOut) co_return;
        // An agent off the mesh stays disabled until the next tick, which enables it again before
        // testing it, so the attempt is repeated.
        if (agent && !agent->isOnNavMesh()) agent->SetEnabled(false);
        co_await engine::Wait(30 * engine::Time::deltaTime());
    }
}

// The search sphere is centred one radius ahead, so the civilian stands on its edge and tends to
// keep going forward: with 50, it reaches from here to 100 ahead. When nothing is found the target
// is the civilian's own position, and the result is still true.
bool Civilian::ChooseDestination() {
    // A world without any navigation mesh (a scene built without one) is not a pedestrian
    // placed wrong: it just stands.
    if (!engine::NavMesh::IsBuilt()) return false;
    if (!agent || !agent->isOnNavMesh()) {
        // The one misconfiguration worth an error: a pedestrian placed off the walkable mesh.
        // Said once per stay off the mesh; the routine keeps trying every tick.
        if (!reportedOffMesh_)
            engine::Log::Error(
                engine::Format("{0} : Civilian is not in Nav Mesh", gameObject()->name()));
        reportedOffMesh_ = true;
        return false;
    }
    reportedOffMesh_ = false;
    const engine::Vector3 centre =
        transform()->position() + transform()->forward() * nextPointMaxDistance;
    const uint32_t layers = pointMask.value != 0 ? pointMask.bits() : engine::Physics::AllLayers;
    auto found = engine::Physics::OverlapSphere(centre, nextPointMaxDistance, layers);
    engine::Vector3 target = transform()->position();
    if (!found.empty())
        target = found[engine::Random::Range(0, static_cast<int>(found.size()))]
                     ->transform()
                     ->position();
    agent->SetDestination(target);
    return true;
}

// Off crossings the default follows agent->speed, so a speed changed elsewhere is kept. On a
// crossing the speed is computed from that default and not from itself, or it would halve again
// each frame. wasOnMeshLink marks the first frame after the crossing, when the halved speed must
// be replaced before it could be taken for the default.
void Civilian::LateUpdate() {
    if (IsKnockedOut || !agent) return;
    if (agent->isOnOffMeshLink()) {
        agent->speed = agentDefaultSpeed * OFF_MESH_LINK_SPEED_MULTIPLIER;
        wasOnMeshLink = true;
    } else if (wasOnMeshLink) {
        agent->speed = agentDefaultSpeed;
        wasOnMeshLink = false;
    } else {
        agentDefaultSpeed = agent->speed;
    }
    animSpeed = speed();
}

// Stops every routine of this component, so a caller must start GetUpAfter after this call, not
// before it.
void Civilian::KnockOut() {
    IsKnockedOut = true;
    StopAllRoutines();
    SetStage(-1);
    if (agent) agent->SetEnabled(false);
    if (ownCollider) ownCollider->SetEnabled(false);
    if (dieAudio && !dieSounds.empty())
        dieAudio->PlayOneShot(
            dieSounds[engine::Random::Range(0, static_cast<int>(dieSounds.size()))]);
}

engine::Routine Civilian::GetUpAfter(float seconds) {
    co_await engine::Wait(seconds);
    Reset();
}

// An impulse of exactly 100 does nothing. The event is raised for each bump that knocks down, even
// one the civilian gets up from, and before KnockOut sets the flag. After a deadly bump without
// alwaysAllive no get-up is started and getUpDelay stays at -1.
void Civilian::OnImpact(float impulse, engine::GameObject* other) {
    if (logCollisions)
        engine::Log::Info(engine::Format("{0} : Collision with {1} [impulse {2}]",
                                         gameObject()->name(), other ? other->name() : "",
                                         impulse));
    if (impulse <= IMPULSE_TO_KNOCK_OUT || IsKnockedOut) return;
    GlobalEvents::OnCivilianDead(gameObject(), other);
    KnockOut();
    // Only the bump that knocked the civilian down decides when it gets up.
    if (impulse < IMPULSE_TO_DIE || alwaysAllive) {
        // An impulse of 500 gives 500 / 2000 = 0.25 of the 30 s maximum, so 7.5 s on the ground.
        getUpDelay = engine::Mathf::Lerp(0, MAX_KNOCK_OUT_TIME, impulse / IMPULSE_TO_DIE);
        StartRoutine(GetUpAfter(getUpDelay));
    }
}

void Civilian::OnCollisionEnter(const engine::Collision& collision) {
    OnImpact(collision.impulse.magnitude(), collision.gameObject);
}

// With the default mass of 70, a body must move faster than about 1.43 (100 / 70) to knock the
// civilian down. At 10 the impulse is 700, which means 10.5 s down. Kinematic bodies and colliders
// without a body are ignored.
void Civilian::OnTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body || body->isKinematic) return;
    const engine::Rigidbody* own = GetComponent<engine::Rigidbody>();
    const float mass = own ? own->mass : DEFAULT_MASS;
    // The other's own motion along the ground: walking into a parked car, or a car settling on
    // its springs beside someone, knocks nobody over.
    engine::Vector3 moving = body->velocity();
    moving.y = 0;
    OnImpact(mass * moving.magnitude(), other.gameObject());
}

// Skips the impulse thresholds, so the civilian gets up again even when alwaysAllive is off. A
// second hit while down does not lengthen the stay.
void Civilian::Hit(Weapon* /*weapon*/, engine::GameObject* /*hitter*/) {
    if (IsKnockedOut) return;
    KnockOut();
    getUpDelay = MAX_KNOCK_OUT_TIME;
    StartRoutine(GetUpAfter(MAX_KNOCK_OUT_TIME));
}

// A sphere already on the object is kept with its own radius, which lets CivilianController supply
// a smaller one.
void CivilianPoint::Awake() {
    auto* sphere = GetComponent<engine::SphereCollider>();
    if (!sphere) {
        sphere = gameObject()->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.3f;
        sphere->isTrigger = true;
        sphere->FieldsChanged();
    }
    trigger_.Reset(sphere);
}

// The index records the position at this moment; a point moved while enabled is still found at its
// old place until it is enabled again.
void CivilianPoint::OnEnable() {
    LifePointIndex::Get().Add(trigger_.Get());
}

void CivilianPoint::OnDisable() {
    LifePointIndex::Get().Remove(trigger_.Get());
}

void CivilianRagdollPart::OnEnable() {
    body.Reset(GetComponent<engine::Rigidbody>());
    civilian.Reset(GetComponentInParent<Civilian>(true));
}

// Waits for the owner's flag, so a limb that is merely slow on a walking civilian is not frozen.
void CivilianRagdollPart::FixedUpdate() {
    if (!civilian || !civilian->IsKnockedOut || !body) return;
    if (body->velocity().magnitude() <= 0.5f) {
        body->isKinematic = true;
        SetEnabled(false);
    }
}

// Forwards first and tests the flag afterwards, so the very bump that knocks the civilian down
// also switches off this limb's collider.
void CivilianRagdollPart::OnCollisionEnter(const engine::Collision& collision) {
    if (!civilian) return;
    civilian->OnImpact(collision.impulse.magnitude(), collision.gameObject);
    if (civilian->IsKnockedOut)
        if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
}

}  // namespace game
