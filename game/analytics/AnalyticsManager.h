#pragma once
// Reports what the player does to the analytics service: while enabled it listens to the game's
// event bus and sends one named event (with its parameters) per notification.
#include <string>

#include "engine/runtime/Component.h"

namespace engine {
class VehicleController;
}

namespace game {

class MusicPlayer;
class Mission;
struct CarState;
class WorldPickupItem;
class NetPlayerHolder;

class AnalyticsManager : public engine::Component {
public:
    std::string TypeName() const override { return "AnalyticsManager"; }

    void OnEnable() override;
    void OnDisable() override;

    // The catalogue id of the car `object` belongs to (itself or a parent), "-" for none.
    static std::string CarIdOf(const engine::GameObject* object);

private:
    void OnCivilianDead(engine::GameObject* civilian, engine::GameObject* attacker);
    void OnMissionStart(Mission* mission);
    void OnMissionEnd(Mission* mission, bool success);
    void OnTrafficCarDestroyed(engine::GameObject* car, engine::GameObject* attacker);
    void OnRestartPressed();
    void OnWatchedRefuelReward();
    void OnRefuelCarInGasStation();
    void OnPlayerDrowned();
    void OnPlayerArrested(std::string reason);
    void OnCarBought(CarState* car);
    void OnWatchedSpeedUpDeliveryReward(CarState* car);
    void OnWorldItemPickedUp(WorldPickupItem* item);
    void OnCarHorn(engine::VehicleController* car);
    void OnCarMusic(MusicPlayer* player, bool playing);
    void OnChatMessageSent(std::string message, NetPlayerHolder* sender);
    void OnWeaponChanged(engine::Component* weapon);

    bool subscribed_ = false;
};

}  // namespace game
