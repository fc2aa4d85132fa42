#pragma once
// A car's hitch point. Connect snaps a trailer onto the anchor and locks the trailer's joint to
// the car's body; Disconnect frees it, leaves it under a new parent and pulls it back half a
// metre over MOVE_TRAILER_TIME, clear of the car.
#include <string>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/runtime/Component.h"

namespace game {

class Trailer;

class TrailerConnection : public engine::Component {
public:
    std::string TypeName() const override { return "TrailerConnection"; }

    static constexpr float MOVE_TRAILER_TIME = 0.3f;
    static constexpr float kPullBack = 0.5f;  // metres, along the trailer's forward
    // A move this far (metres, on the ground) while pulling means someone parked it elsewhere.
    static constexpr float kParkedElsewhere = 1.0f;

    engine::Ref<engine::Transform> anchor;  // its own transform when not set

    engine::Ref<Trailer> trailer;  // the hitched trailer; none while free
    engine::Ref<engine::ConfigurableJoint> trailerJoint;
    bool IsTrailerConnected() const { return static_cast<bool>(trailer); }

    void Connect(Trailer* trailer);
    void Disconnect() { Disconnect(nullptr); }
    // The trailer goes under `newParent` (the scene root when null).
    void Disconnect(engine::Transform* newParent);

    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine PullBack(engine::Ref<Trailer> trailer);

    engine::RoutineId movement_ = 0;
};

}  // namespace game
