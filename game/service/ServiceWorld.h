#pragma once
// What the services need from the city that lives in folders built after this one (the game
// controller's current car, the walking player, the sun). The game sets these once at start-up;
// empty hooks mean "no such thing in this scene", and every caller copes with that.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class TuningController;

// A car's fuel tank as the gas station fills it (level 0..1; refuel adds without clamping).
struct FuelTank {
    std::function<float()> level;
    std::function<void(float amount)> refuel;
    explicit operator bool() const { return level && refuel; }
};

struct ServiceWorld {
    // The player's current car (null when there is none).
    static std::function<engine::GameObject*()> currentCar;
    // The walking player's object (null when the scene has none).
    static std::function<engine::GameObject*()> walkingPlayer;
    // Puts the sun overhead while a car is in service (true) and gives it back (false).
    static std::function<void(bool inService)> serviceLighting;
    // The fuel tank of a car (empty when it has none).
    static std::function<FuelTank(engine::GameObject& car)> fuelOf;
    // Shows a rewarded video in the configured network order; `watched` runs once it was watched
    // to the end (never for a skipped or failed one). False when none could be shown.
    static std::function<bool(std::function<void()> watched)> showRewardedAd;
    // Sends an analytics event with optional (name, value) parameters.
    static std::function<void(const std::string& event, const std::string& key,
                              const std::string& value)>
        analytics;

    // True with the damage value when the car's damage model is on and it is damaged.
    static bool NeedsRepair(engine::GameObject& car, float& damage);
    // Asks the car's damage model to repair now.
    static void Repair(engine::GameObject& car);
    // The tuning controller of the current car, or null.
    static TuningController* CurrentTuning();
    static void Send(const std::string& event, const std::string& key = {},
                     const std::string& value = {});
};

}  // namespace game
