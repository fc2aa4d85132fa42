#pragma once
// Cars for the city benchmarks: N of the game's own car templates put on free street spots and
// driven, and the same fleet rebuilt in a plain Bullet world (the baseline) from the game's own
// chassis and wheels, with the city's static objects and the same wheel-ray filter.
#include <memory>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {
class GameObject;
class VehicleController;
}  // namespace engine

namespace citybench {

struct Spot {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

// Car-sized free spots on the city's ground, spread over the whole map, in a fixed order.
std::vector<Spot> FreeSpots(int count);

// Puts a car that stopped (against a wall) or wandered far back on its spot, so the fleet keeps
// driving for as long as it is measured. `speedKmh` and `position` are the car's now.
bool NeedsRestart(const Spot& spot, engine::Vector3 position, float speedKmh);

// The game's cars: templates from data/templates/cars, engines running, throttle held.
class GameFleet {
public:
    explicit GameFleet(int count, float throttle);
    // Holds the inputs (every frame, as a driver does) and restarts stopped cars now and then.
    void Drive();
    size_t size() const { return cars_.size(); }
    engine::VehicleController* car(size_t i) const { return cars_[i]; }
    const Spot& spot(size_t i) const { return spots_[i]; }
    float MeanKmh() const;

private:
    std::vector<engine::VehicleController*> cars_;
    std::vector<Spot> spots_;
    float throttle_;
    int frame_ = 0;
};

// The baseline: a plain btDiscreteDynamicsWorld with copies of the game world's static
// objects (same shapes and groups), and one btRaycastVehicle per game car with that car's
// chassis shape, mass, inertia, damping and wheel settings, casting with the same filter (no
// triggers, never its own body). The game fleet must outlive it (the shapes are shared).
class RawFleet {
public:
    explicit RawFleet(const GameFleet& game);
    ~RawFleet();
    // One frame's physics: `steps` fixed steps of dt with the engine force held.
    void Frame(int steps, float dt);
    float MeanKmh() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace citybench
