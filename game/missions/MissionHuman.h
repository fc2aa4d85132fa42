#pragma once
// A person in a mission (a passenger, a victim, a bandit): an animation stage, an optional walk
// over the navigation mesh to a destination, a death on being hit and a death sound.
//
// The animation controller of a human has two parameters: the integer "stage" (-1 = dead,
// other values are poses the missions choose) and the float "speed" (walk blend, 1 = walking
// at walkSpeed). HumanAnimator holds them for whatever draws the person.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "game/vehicles/Hittable.h"

namespace game {

class Weapon;

class HumanAnimator : public engine::Component {
public:
    std::string TypeName() const override { return "HumanAnimator"; }

    int stage = 0;
    float speed = 0;
    // The figure that draws him, when set: it lies on its side while he is dead (so a struck
    // person is seen to fall), upright otherwise.
    engine::Ref<engine::Transform> model;

    void SetInteger(const std::string& parameter, int value);
    void SetFloat(const std::string& parameter, float value);

    void Awake() override;

private:
    engine::Quaternion modelRest_ = engine::Quaternion::identity();
};

class MissionHuman : public engine::Component, public Hittable {
public:
    std::string TypeName() const override { return "MissionHuman"; }

    using HumanDelegate = engine::Event<MissionHuman*>;

    int defaultStage = 0;
    bool hittable = false;
    bool walkable = false;
    float walkSpeed = 3;
    std::vector<engine::AudioClipPtr> die;
    engine::Quaternion originRot;
    engine::Vector3 originPos;
    HumanDelegate onDead;
    HumanDelegate onReachDestination;
    engine::Ref<HumanAnimator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::AudioSource> audio;
    bool IsDead = false;

    // What a weapon's swing strikes (the Hittable contract): `weapon` struck, carried by `hitter`.
    void Hit(Weapon* weapon, engine::GameObject* hitter) override;
    // Back to the default stage where he first stood, alive.
    virtual void Reset();
    void SetStage(int stage);
    // Starts a walk to `position`. False when the human does not walk or the destination cannot
    // be reached from where he stands (off the mesh, no path): he then stays where he is,
    // standing, and onReachDestination is not raised.
    bool MoveTo(engine::Vector3 position);
    bool IsWalking() const { return walking_; }
    // Seats him in a car at `seat` (its passenger seat, or the car itself): a walk under way
    // ends, he rides as part of the car, and his figure is not drawn (it stands and would stick
    // out through the roof). Null, or a Reset, brings the figure back.
    void SetSeated(engine::Transform* seat);
    bool IsSeated() const { return !hiddenFigure_.empty(); }

    void Awake() override;
    void Start() override;

private:
    void Initialize();
    engine::AudioSource* CreateAudioSource(float volume);
    engine::NavMeshAgent* MakeAgent();
    void EndWalk();
    engine::Routine Walk();
    bool initialized_ = false;
    bool walking_ = false;
    std::vector<engine::Ref<engine::Renderer>> hiddenFigure_;  // drawn again on getting out
};

}  // namespace game
