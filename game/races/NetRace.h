#pragma once
// The online race's car and racer records. NetRaceCar measures the distance of the car this
// machine owns and publishes it; on the other players' cars it reads what their owners
// published. NetRacer is the network player behind a car, as the race screen shows him; it
// outlives the car, so a player who leaves stays on the leaderboard with his last distance.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Routine.h"
#include "game/online/NetPlayerHolder.h"
#include "game/races/RaceCar.h"
#include "game/races/Racers.h"

namespace game {

class NetRaceCar;
class NetworkView;
class OnlineService;

class NetRacer : public BaseRacer {
public:
    // A racer without a room (tests, or a car whose owner is unknown).
    explicit NetRacer(std::string name = NetPlayerHolder::DEFAULT_NICKNAME);
    // A racer for a player of the service's room: his nickname and the avatar placeholder.
    NetRacer(const std::shared_ptr<OnlineService>& service, const engine::net::NetPlayer& player);

    NetPlayerHolder player;
    bool isConnected = true;
    std::string userImage;
    std::string userName;
    bool isPlayer = false;  // the local player's own car

    // What the leaderboard knows of this racer: kept when the car or the player is gone.
    float lastDistance = 0;
    bool finished = false;
    int finishPlace = -1;  // the place the racer finished in, as he published it
    engine::Ref<NetRaceCar> car;

    std::string GetName() const override { return userName; }
    std::string GetAvatar() const override { return userImage; }
    bool IsConnected() const override { return isConnected; }
    void SetConnected(bool value) override { isConnected = value; }
    uint32_t ActorNumber() const { return actor_; }

    // The car's distance while it exists, else the last one seen.
    float Distance();
    // Takes a published distance; a value that is not a finite number is ignored.
    bool AcceptDistance(float published);

private:
    uint32_t actor_ = 0;
};

class NetRaceCar : public RaceCar {
public:
    std::string TypeName() const override { return "NetRaceCar"; }

    static constexpr float DISTANCE_UPDATE_TIME = 0.2f;
    // The player property of the place a racer finished in (0 = first).
    static constexpr const char* FINISH_PLACE_PROPERTY = "race_finish_place";

    engine::Ref<NetworkView> view;
    std::shared_ptr<NetRacer> netRacer;

    void UseService(std::shared_ptr<OnlineService> service) { service_ = std::move(service); }
    // The car this machine drives (and whose distance it publishes).
    bool IsOwned() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    float GetTotalPassedDistance() const override;

private:
    engine::Routine DistanceRoutine();
    std::shared_ptr<OnlineService> service_;
    engine::RoutineId distanceRoutine_ = 0;
};

}  // namespace game
