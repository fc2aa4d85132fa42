#pragma once
// On the walking player: every third of a second, finds the interactive objects around him
// (their on-screen buttons come and go with them) and the nearest car he could get into.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/scene/LayerMask.h"

namespace game {

class EnterExitCar;
class CarBehaviour;

class PlayerBehaviour : public engine::Component {
public:
    std::string TypeName() const override { return "PlayerBehaviour"; }

    static constexpr float UPDATE_TIME = 0.3333f;

    float radius = 4.0f;  // interactive objects; cars are searched within half of it
    engine::LayerMask interactiveLayer{static_cast<int>(~1u)};  // every layer but 0
    engine::LayerMask carLayer{0};

    // The interaction canvas shows and hides the buttons of these colliders.
    engine::Event<engine::Collider*> onThumbShown;
    engine::Event<engine::Collider*> onThumbHidden;
    const std::vector<engine::Ref<engine::Collider>>& interactiveThumbs() const { return shown_; }
    // True when the first button near the player shows, false when the last goes (or he stops
    // walking): scenes bind it to the bus's "interaction buttons visible", so buttons fade in
    // as he comes near and out as he leaves.
    engine::Notification<bool> onInteractiveNear;
    bool interactiveNear() const { return near_; }

    EnterExitCar* CarNear() const { return carNear_.Get(); }
    CarBehaviour* CarBehaviourNear() const { return carBehaviourNear_.Get(); }

    // One scan (the routine runs it every UPDATE_TIME seconds of game time).
    void Scan();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ScanLoop();
    std::vector<engine::Ref<engine::Collider>> shown_;
    engine::Ref<EnterExitCar> carNear_;
    engine::Ref<CarBehaviour> carBehaviourNear_;
    bool near_ = false;
    void SetNear(bool near);
};

}  // namespace game
