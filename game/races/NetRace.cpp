/*
 * Carries each racer's progress between machines. On the owner's machine a routine writes the
 * measured distance into the player's properties every DISTANCE_UPDATE_TIME; elsewhere
 * GetTotalPassedDistance reads those properties back into the NetRacer, finish place included.
 * NetRacer::Distance asks the car while it exists and falls back to the last accepted value
 * afterwards.
 */
#include "game/races/NetRace.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "game/online/NetworkNameplate.h"
#include "game/online/NetworkView.h"
#include "game/online/OnlineService.h"

namespace game {

NetRacer::NetRacer(std::string name) : userName(std::move(name)) {}

NetRacer::NetRacer(const std::shared_ptr<OnlineService>& service,
                   const engine::net::NetPlayer& player)
    : player(NetPlayerHolder::With(service, player)), actor_(player.id) {
    isPlayer = player.isLocal;
    userName = this->player.Nickname();
    if (!this->player.GameServicesID().empty())
        NetworkUtility::GetAvatar(player.id,
                                  [this](const std::string& image) { userImage = image; });
}

float NetRacer::Distance() {
    // For an owned car this stores the fresh measurement in lastDistance. A copy with a racer has
    // already accepted its published value inside GetTotalPassedDistance, so accepting it again
    // changes nothing.
    if (NetRaceCar* c = car.Get()) AcceptDistance(c->GetTotalPassedDistance());
    return lastDistance;
}

bool NetRacer::AcceptDistance(float published) {
    // A broken or hostile client may publish anything: only a real distance moves the racer.
    if (!std::isfinite(published)) return false;
    lastDistance = published;
    return true;
}

bool NetRaceCar::IsOwned() const {
    const NetworkView* v = view.Get();
    return v && v->Connected() && v->IsMine();
}

void NetRaceCar::OnEnable() {
    RaceCar::OnEnable();
    if (auto* found = GetComponent<NetworkView>()) view = engine::Ref<NetworkView>(found);
    // Ownership is tested once here, so the view must already be connected and ours when the car
    // is enabled for publishing to start.
    if (IsOwned()) distanceRoutine_ = StartRoutine(DistanceRoutine());
}

void NetRaceCar::OnDisable() {
    RaceCar::OnDisable();
    if (distanceRoutine_) StopRoutine(distanceRoutine_);
    distanceRoutine_ = 0;
}

void NetRaceCar::Update() {
    // Only the owner measures; a copy takes what its owner published.
    if (IsOwned()) RaceCar::Update();
}

float NetRaceCar::GetTotalPassedDistance() const {
    if (IsOwned() || !netRacer) return RaceCar::GetTotalPassedDistance();
    // The owner's published value; once he is gone (no properties), the last one seen.
    const engine::net::Properties published = netRacer->player.PublishedProperties();
    if (auto it = published.find(NetPlayerHolder::PLAYER_PASSED_DISTANCE_PROPERTY);
        it != published.end())
        netRacer->AcceptDistance(it->second.asFloat(netRacer->lastDistance));
    if (auto it = published.find(FINISH_PLACE_PROPERTY); it != published.end()) {
        const int place = it->second.asInt(-1);
        // Place 0 is first, so only negative values, such as the -1 fallback, are skipped. Nothing
        // here sets finished back to false.
        if (place >= 0) {
            netRacer->finished = true;
            netRacer->finishPlace = place;
        }
    }
    return netRacer->lastDistance;
}

engine::Routine NetRaceCar::DistanceRoutine() {
    for (;;) {
        co_await engine::Wait(DISTANCE_UPDATE_TIME);
        // Skips the tick instead of ending the routine, so publishing resumes once the car is
        // owned and has its racer.
        if (!IsOwned() || !netRacer) continue;
        netRacer->player.SetPassedDistance(RaceCar::GetTotalPassedDistance());
        netRacer->player.Save();
    }
}

}  // namespace game
