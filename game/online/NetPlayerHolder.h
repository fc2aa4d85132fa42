#pragma once
// Typed access to the custom properties a player publishes. The fields are what this player
// will publish on Save(); the getters read what the wrapped player has published, live, with
// a default for each missing key.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetListener.h"

namespace game {

class OnlineService;

class NetPlayerHolder {
public:
    static constexpr const char* PLAYER_CAR_PROPERTY = "player_car";
    static constexpr const char* PLAYER_NICKNAME_PROPERTY = "nickname";
    static constexpr const char* PLAYER_TUNING_STATE_PROPERTY = "tuning_state";  // piece key prefix
    static constexpr const char* PLAYER_GAME_SERVICES_ID_PROPERTY = "gp_id";
    static constexpr const char* PLAYER_PASSED_DISTANCE_PROPERTY = "passed_distance";
    static constexpr const char* PLAYER_SPAWN_PROPERTY = "spawn";
    static constexpr const char* DEFAULT_NICKNAME = "Blaster!";

    // A holder of a player of the service's current room, fields filled from the live values.
    static NetPlayerHolder With(const std::shared_ptr<OnlineService>& service,
                                const engine::net::NetPlayer& player);
    // The local player, in a room or not.
    static NetPlayerHolder WithLocal(const std::shared_ptr<OnlineService>& service);

    std::string carId;
    std::string nickname = DEFAULT_NICKNAME;
    std::string tuningState;
    std::string gameServicesId;
    float passedDistance = 0;

    // Live reads of the published values.
    std::string Car() const;
    std::string Nickname() const;
    std::string TuningState() const { return GetTuningState(); }
    std::string GameServicesID() const;
    float PassedDistance() const;
    // The published spawn slot, or -1 when none (or not a number).
    int Spawn() const;
    // The spawn slot as an index into `slotCount` spawn points; nothing when it is out of range.
    std::optional<size_t> SpawnIndex(size_t slotCount) const;

    // Setters change only what the next Save() publishes.
    void SetCar(std::string v) { carId = std::move(v); }
    void SetNickname(std::string v) { nickname = std::move(v); }
    void SetTuningState(std::string v) { tuningState = std::move(v); }
    void SetGameServicesID(std::string v) { gameServicesId = std::move(v); }
    void SetPassedDistance(float v) { passedDistance = v; }

    // Publishes GenerateProperties(), merged into what the player published before; pieces an
    // earlier, longer tuning text left behind are deleted. Only the local player can publish.
    NetPlayerHolder& Save();
    engine::net::Properties GenerateProperties() const;
    std::vector<std::pair<std::string, std::string>> SaveTuningState() const;
    std::string GetTuningState() const;

    uint32_t Id() const;
    bool IsLocal() const { return local_; }
    bool IsMasterClient() const;
    engine::net::Properties PublishedProperties() const;  // empty when the player is gone

private:
    std::weak_ptr<OnlineService> service_;
    uint32_t id_ = 0;
    bool local_ = false;
};

}  // namespace game
