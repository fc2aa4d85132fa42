/*
 * Runs a mission person through poses, walks, car seats and death. Setup is lazy: Start, Hit or
 * SetStage runs Initialize, so a mission may pose or strike him before Start. MoveTo readies the
 * navigation agent and starts Walk, a routine that polls the agent until arrival, then calls
 * EndWalk and raises onReachDestination. The agent's enabled flag doubles as the stop signal for
 * that routine.
 */
#include "game/missions/MissionHuman.h"

#include <cmath>

#include "engine/nav/NavMeshObstacle.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "game/core/AnimationUtil.h"

namespace game {

void HumanAnimator::Awake() {
    // Both poses are built from this rest rotation, so setting the dead stage twice still gives an
    // 80 degree tilt, not 160.
    if (model) modelRest_ = model->localRotation();
}

// Parameters other than the stage tag are ignored without a message.
void HumanAnimator::SetInteger(const std::string& parameter, int value) {
    if (parameter != AnimationUtil::STAGE_TAG) return;
    stage = value;
    if (model)
        model->SetLocalRotation(value == AnimationUtil::STAGE_DEAD
                                    ? modelRest_ * engine::Quaternion::Euler({0, 0, 80})
                                    : modelRest_);
}

void HumanAnimator::SetFloat(const std::string& parameter, float value) {
    if (parameter == "speed") speed = value;
}

void MissionHuman::Awake() {
    IsDead = false;
}

void MissionHuman::Start() {
    if (!initialized_) Initialize();
}

// Records the place and rotation that Reset returns to, so it should run while he still stands at
// his starting spot. An audio source that is already set is kept.
void MissionHuman::Initialize() {
    initialized_ = true;
    animator = GetComponentInChildren<HumanAnimator>(true);
    originRot = transform()->rotation();
    originPos = transform()->position();
    if (!audio) audio = CreateAudioSource(1);
}

engine::AudioSource* MissionHuman::CreateAudioSource(float volume) {
    engine::GameObject* child = engine::GameObject::Create("Audio", transform());
    child->transform()->SetLocalPosition(engine::Vector3::zero());
    child->transform()->SetLocalRotation(engine::Quaternion::identity());
    auto* source = child->AddComponent<engine::AudioSource>();
    source->volume = volume;
    source->minDistance = 0.5f;
    source->maxDistance = 10;
    source->spatialBlend = 1;
    source->loop = false;
    source->playOnAwake = false;
    return source;
}

// Both arguments are ignored: one hit kills. IsDead is set before onDead is raised, so listeners
// see him dead and a further hit from inside a listener returns at once. With no clips, or an
// empty slot drawn, the death is silent.
void MissionHuman::Hit(Weapon* /*weapon*/, engine::GameObject* /*hitter*/) {
    if (!hittable || IsDead) return;
    if (!initialized_) Initialize();
    if (animator) animator->SetInteger(AnimationUtil::STAGE_TAG, AnimationUtil::STAGE_DEAD);
    IsDead = true;
    onDead.Invoke(this);
    if (!die.empty() && audio) {
        const auto& clip = die[engine::Random::Range(0, static_cast<int>(die.size()))];
        if (clip) audio->PlayOneShot(clip);
    }
}

// IsDead follows the stage: the dead stage set here kills him without onDead or a sound, and
// another stage makes him alive again.
void MissionHuman::SetStage(int stage) {
    if (!initialized_ || !animator) Initialize();
    if (animator) animator->SetInteger(AnimationUtil::STAGE_TAG, stage);
    IsDead = stage == AnimationUtil::STAGE_DEAD;
}

void MissionHuman::Reset() {
    SetSeated(nullptr);
    SetStage(defaultStage);
    IsDead = false;  // even when the default pose is the dead one
    transform()->SetRotation(originRot);
    transform()->SetPosition(originPos);
}

void MissionHuman::SetSeated(engine::Transform* seat) {
    if (!seat) {
        // Only the renderers that seating switched off come back on. With nobody seated the list
        // is empty and nothing changes.
        for (auto& r : hiddenFigure_)
            if (r) r->SetEnabled(true);
        hiddenFigure_.clear();
        return;
    }
    // The walk ends here (the agent would keep placing him on the pavement), and inside a car he
    // is no obstacle to the people walking by.
    walking_ = false;
    if (animator) animator->SetFloat("speed", 0);
    // This also stops a running Walk: at its next poll it finds the agent disabled and returns
    // without raising onReachDestination.
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    if (auto* obstacle = GetComponent<engine::NavMeshObstacle>()) obstacle->SetEnabled(false);
    transform()->SetParent(seat, false);
    transform()->SetLocalPosition({});
    transform()->SetLocalRotation(engine::Quaternion::identity());
    // Renderers that were already off are not recorded, so they stay off when he gets out. Seating
    // him twice adds no duplicates for the same reason.
    for (auto* r : GetComponentsInChildren<engine::Renderer>(true))
        if (r->enabled()) {
            r->SetEnabled(false);
            hiddenFigure_.emplace_back(r);
        }
}

// An agent that already exists is only enabled again and keeps its settings; walkSpeed is copied
// to the agent once, when it is created here.
engine::NavMeshAgent* MissionHuman::MakeAgent() {
    if (engine::NavMeshAgent* a = agent.Get()) {
        a->SetEnabled(true);
        return a;
    }
    if (auto* obstacle = GetComponent<engine::NavMeshObstacle>()) obstacle->SetEnabled(false);
    auto* a = gameObject()->AddComponent<engine::NavMeshAgent>();
    a->speed = walkSpeed;
    a->acceleration = 10;
    a->angularSpeed = 100;
    a->stoppingDistance = 0.1f;
    agent = a;
    return a;
}

bool MissionHuman::MoveTo(engine::Vector3 position) {
    if (!walkable) return false;
    engine::NavMeshAgent* a = MakeAgent();
    if (!a->SetDestination(position)) {
        // Nowhere to walk to: he stays and stands; the mission decides what follows.
        engine::Log::Warning("MissionHuman [" + name() + "] : destination cannot be reached");
        // Turns off the agent that MakeAgent has just enabled.
        EndWalk();
        return false;
    }
    walking_ = true;
    StartRoutine(Walk());
    return true;
}

void MissionHuman::EndWalk() {
    walking_ = false;
    if (animator) animator->SetFloat("speed", 0);
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    if (auto* obstacle = GetComponent<engine::NavMeshObstacle>()) obstacle->SetEnabled(true);
}

engine::Routine MissionHuman::Walk() {
    // Gives the agent a frame to take up the new destination before its remaining distance is
    // tested for arrival.
    co_await engine::NextFrame();
    for (;;) {
        engine::NavMeshAgent* a = agent.Get();
        if (!a || !a->enabled()) co_return;  // another walk, or a reset, took over
        if (a->remainingDistance() > a->stoppingDistance) {
            // The blend is the wanted speed as a share of walkSpeed, halved on an off-mesh link:
            // at walkSpeed 3, a velocity of 3 gives 1, or 0.5 on a link. The check on walkSpeed
            // avoids dividing by zero.
            const float link = a->isOnOffMeshLink() ? 0.5f : 1.0f;
            if (animator && walkSpeed > 0)
                animator->SetFloat("speed", a->desiredVelocity().magnitude() * link / walkSpeed);
        } else {
            // The walk is closed before the event, so a listener sees IsWalking false and can call
            // MoveTo again without this routine undoing the new walk.
            EndWalk();
            onReachDestination.Invoke(this);
            co_return;
        }
        co_await engine::Wait(0.1);
    }
}

}  // namespace game
