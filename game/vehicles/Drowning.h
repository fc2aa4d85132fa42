#pragma once
// Drowning in the city's water. A water area has a DrowningController above two kinds of
// DrowningTrigger: an under-water volume filling the water and a surface volume at its top.
// The player (walking, or in the car he drives) is drowning while something of his is in an
// under-water volume and nothing of his touches a surface volume; after `drowningTime` seconds
// of that the drowned screen shows, the sound fades out and the bus raises onPlayerDrowned
// once. DrowningUI shows the seconds of air left meanwhile.
//
// Each volume keeps the set of colliders inside it (weak references: a collider switched off
// inside sends no exit). Only the walking player's colliders and those of the car he sits in
// count, so a parked car rolling into the water changes nothing, and the player getting into
// or out of a car is looked at again.
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/runtime/Events.h"
#include "engine/scene/LayerMask.h"
#include "engine/ui/Graphic.h"
#include "game/ui/ColliderTrigger.h"
#include "game/ui/GUIGroup.h"

namespace game {

class GameController;
class EnterExitCar;
class DrowningTrigger;

class DrowningController : public engine::Component {
public:
    std::string TypeName() const override { return "DrowningController"; }

    engine::LayerMask playerLayer;
    engine::LayerMask carLayer;
    engine::Ref<GUIGroup> drownedUI;
    float drowningTime = 5;
    bool IsPlayerAboveWater = false;
    bool IsPlayerUnderWater = false;
    bool IsPlayerDrowned = false;
    float DrowningTimer = 0;
    engine::Ref<GameController> gameController;

    static engine::Event<bool, DrowningController*> onPlayerDrowningStateChanged;

    bool IsPlayerDrowning() const { return IsPlayerUnderWater && !IsPlayerAboveWater; }
    float DrowningProgress() const { return drowningTime > 0 ? DrowningTimer / drowningTime : 1; }

    // Called by the triggers: `collider` entered (true) or left (false) `volume`.
    void OnPlayerUnderWater(bool isUnderWater, engine::Collider& collider,
                            DrowningTrigger* volume = nullptr);
    void OnPlayerAboveWater(bool isAboveWater, engine::Collider& collider,
                            DrowningTrigger* volume = nullptr);
    void SetPlayerDrowned();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Inside {
        engine::Ref<DrowningTrigger> volume;  // null for calls without a volume
        bool underWater = true;
        std::vector<engine::Ref<engine::Collider>> colliders;
    };
    void Track(bool underWater, bool entered, engine::Collider& collider, DrowningTrigger* volume);
    bool Counts(const engine::Collider* c) const;
    void Refresh();  // recomputes the flags; a change restarts the countdown
    void UpdateDrowningState();
    void OnPlayerInCarStateChanged(bool inCar, EnterExitCar* car);
    engine::Routine DrownAfter(float seconds);

    std::vector<Inside> inside_;
    engine::RoutineId pending_ = 0;
};

class DrowningTrigger : public ColliderTrigger {
public:
    std::string TypeName() const override { return "DrowningTrigger"; }

    enum class Type { UnderWater = 0, Surface = 1 };
    Type type = Type::UnderWater;
    engine::Ref<DrowningController> controller;  // the one above it when not set
    // Water holds back whatever moves in it: every body with a collider in an under-water volume
    // loses this share of its speed per second of drag (v *= 1 / (1 + waterDrag * dt) each
    // step), so a sunken car comes to rest on the floor instead of rolling on.
    float waterDrag = 4.0f;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Report(bool entered, engine::Collider& other);
    std::vector<engine::Ref<engine::Collider>> wet_;  // colliders of bodies in the water
    std::vector<engine::Rigidbody*> wetBodies_;       // a step's bodies, kept (no allocation)
};

// The seconds of air left, shown while the player is drowning.
class DrowningUI : public engine::Component {
public:
    std::string TypeName() const override { return "DrowningUI"; }

    engine::Ref<GUIGroup> ui;
    engine::Ref<engine::Image> drowningImage;
    engine::Ref<engine::Text> timerText;
    engine::Ref<DrowningController> controller;  // while drowning

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnStateChanged(bool drowning, DrowningController* source);
    engine::ListenerId listener_ = 0;
};

}  // namespace game
