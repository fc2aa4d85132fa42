#pragma once
// Police speed posts: an approach zone (the post's own trigger) with an inner check zone. A car
// that passes the check zone faster than the limit is braked to a halt, the officer gestures, the
// siren sounds and the player pays the fine or surrenders. Hitting the officer also costs a fine.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/LayerMask.h"
#include "engine/scene/TemplateRef.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ui/ColliderTrigger.h"
#include "game/vehicles/Hittable.h"

namespace game {

class Horn;
class PlayerMoney;
class Policeman;
class PoliceUI;

class PolicePost : public ColliderTrigger {
public:
    std::string TypeName() const override { return "PolicePost"; }

    static constexpr const char* SPEED_LIMIT_REACHED = "speed_limit_reached";
    static constexpr const char* POLICEMAN_HIT = "hit_police";

    // While this answers true (a race runs) the posts check no speed and show nothing: a racer
    // is not fined in the middle of his race. Set where the game is put together.
    static std::function<bool()> standDown;
    static bool StandingDown() { return standDown && standDown(); }

    // --- scene data
    float limitSpeed = 90;  // km/h
    int speedLimitTicket = 100;
    int hitPolicemanTicket = 500;
    engine::LayerMask mask;
    std::vector<engine::TemplateRef> cars;
    engine::Ref<engine::Transform> carSpawn;
    std::vector<engine::TemplateRef> policemans;
    engine::Ref<engine::Transform> policemanSpawn;

    // --- state
    engine::Ref<engine::VehicleController> Car;
    bool CarInPost = false;
    bool IsCarStopped = false;
    bool IsCriminalCaptired = false;
    engine::Ref<PoliceUI> policeUI;
    engine::Ref<PlayerMoney> money;
    engine::Ref<Policeman> policeman;
    engine::Ref<Horn> policeHorn;

    // The fine now due: the speeding ticket while the car is held, else the officer's.
    int Fine() const { return IsCarStopped ? speedLimitTicket : hitPolicemanTicket; }
    // Pays the fine and releases the car; without the money the money shop opens instead.
    void PayAndGo();
    // Surrender: the game restarts through the bus.
    void MoveCarToThePoliceStation();
    // The officer was struck: siren, gesture, the stop dialog and the arrest event.
    void OnPolicemanHit();
    // From the inner check zone.
    void SetCarInPost(bool inside) { CarInPost = inside; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool Watched(const engine::Collider& other) const;
    void StopCar();
    void SetOfficerStage(bool caught);
    void ResetCar();
    void ReleaseCar();
    bool heldControl_ = false;
};

// The inner check zone under a post.
class PolicePostTrigger : public engine::Component {
public:
    std::string TypeName() const override { return "PolicePostTrigger"; }

    engine::Ref<PolicePost> post;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// The officer of a post. Without an animator the stage is kept here, where the look reads it.
class Policeman : public engine::Component, public Hittable {
public:
    std::string TypeName() const override { return "Policeman"; }

    int defaultStage = 0;
    int caughtStage = 1;
    int stage = 0;  // the "stage" the officer shows
    engine::Ref<PolicePost> post;

    void SetStage(int value);
    // Struck by a weapon (or anything that hits like one).
    void Hit(Weapon* weapon, engine::GameObject* hitter) override;
    // A hit from scene controls or a script: no weapon object, the player as the hitter.
    void Hit() { Hit(nullptr, nullptr); }

    void Awake() override;
};

}  // namespace game
