/*
 * Reads a player's published properties by key and publishes the local player's own. With() copies
 * the live values into the fields, the setters change those fields alone, and Save() turns them
 * back into properties, so a setter by itself does not alter what the getters return. The service
 * is held weakly and locked for each call, so once it is gone the getters return their defaults
 * and Save() does nothing.
 */
#include "game/online/NetPlayerHolder.h"

#include "engine/runtime/Log.h"
#include "game/online/OnlineService.h"
#include "game/online/TuningPieces.h"

namespace game {

namespace {
using engine::net::NetValue;
using engine::net::Properties;

// The result points into `p`, so the map must outlive it. That is why PassedDistance() and Spawn()
// keep their copy of the properties in a local.
const NetValue* Find(const Properties& p, const char* key) {
    auto it = p.find(key);
    return it == p.end() ? nullptr : &it->second;
}
std::string StringOr(const Properties& p, const char* key, const std::string& fallback) {
    const NetValue* v = Find(p, key);
    return v ? v->asString(fallback) : fallback;
}
}  // namespace

NetPlayerHolder NetPlayerHolder::With(const std::shared_ptr<OnlineService>& service,
                                      const engine::net::NetPlayer& player) {
    NetPlayerHolder h;
    h.service_ = service;
    h.id_ = player.id;
    h.local_ = player.isLocal;
    // The getters go through PublishedProperties(), which needs service_, id_ and local_, so those
    // are set first.
    h.carId = h.Car();
    h.nickname = h.Nickname();
    h.tuningState = h.GetTuningState();
    h.gameServicesId = h.GameServicesID();
    h.passedDistance = h.PassedDistance();
    return h;
}

NetPlayerHolder NetPlayerHolder::WithLocal(const std::shared_ptr<OnlineService>& service) {
    engine::net::NetPlayer me;
    me.isLocal = true;
    return With(service, me);
}

uint32_t NetPlayerHolder::Id() const {
    // WithLocal() passes a player with no id filled in, so the local id is asked of the client
    // each time.
    if (!local_) return id_;
    auto s = service_.lock();
    return s ? s->client().LocalPlayerId() : 0;
}

bool NetPlayerHolder::IsMasterClient() const {
    auto s = service_.lock();
    return s && s->client().InRoom() && s->client().MasterClientId() == Id();
}

Properties NetPlayerHolder::PublishedProperties() const {
    auto s = service_.lock();
    if (!s) return {};
    if (local_) return s->LocalPlayerProperties();
    const engine::net::NetPlayer* p = s->client().FindPlayer(id_);
    return p ? p->properties : Properties{};
}

std::string NetPlayerHolder::Car() const {
    return StringOr(PublishedProperties(), PLAYER_CAR_PROPERTY, "");
}
std::string NetPlayerHolder::Nickname() const {
    return StringOr(PublishedProperties(), PLAYER_NICKNAME_PROPERTY, DEFAULT_NICKNAME);
}
std::string NetPlayerHolder::GameServicesID() const {
    return StringOr(PublishedProperties(), PLAYER_GAME_SERVICES_ID_PROPERTY, "");
}
float NetPlayerHolder::PassedDistance() const {
    const Properties p = PublishedProperties();
    const NetValue* v = Find(p, PLAYER_PASSED_DISTANCE_PROPERTY);
    return v ? v->asFloat(0.0f) : 0.0f;
}
int NetPlayerHolder::Spawn() const {
    const Properties p = PublishedProperties();
    const NetValue* v = Find(p, PLAYER_SPAWN_PROPERTY);
    return v ? v->asInt(-1) : -1;
}
std::optional<size_t> NetPlayerHolder::SpawnIndex(size_t slotCount) const {
    const int spawn = Spawn();
    // The sign is tested before the cast, which would turn -1 into a huge index. With 4 slots, 3
    // gives 3, while 4 and -1 give nothing.
    if (spawn < 0 || static_cast<size_t>(spawn) >= slotCount) return std::nullopt;
    return static_cast<size_t>(spawn);
}

std::string NetPlayerHolder::GetTuningState() const {
    return JoinTuningState(PublishedProperties());
}

std::vector<std::pair<std::string, std::string>> NetPlayerHolder::SaveTuningState() const {
    return SplitTuningState(tuningState);
}

Properties NetPlayerHolder::GenerateProperties() const {
    Properties p{{PLAYER_CAR_PROPERTY, NetValue(carId)},
                 {PLAYER_NICKNAME_PROPERTY, NetValue(nickname)},
                 {PLAYER_GAME_SERVICES_ID_PROPERTY, NetValue(gameServicesId)},
                 {PLAYER_PASSED_DISTANCE_PROPERTY, NetValue(passedDistance)}};
    for (auto& [key, piece] : SaveTuningState()) p[key] = NetValue(piece);
    return p;
}

NetPlayerHolder& NetPlayerHolder::Save() {
    auto s = service_.lock();
    if (!s) return *this;
    if (!local_) {
        engine::Log::Warning("Only the local player publishes its properties");
        return *this;
    }
    s->client().SetNickname(nickname);  // the service's own name of the player, for logs and tools
    // Counts the pieces of the new text from 0 up to the first missing key: pieces 0 and 1 make
    // `kept` 2, so older pieces from 2 on are stale.
    Properties changes = GenerateProperties();
    size_t kept = 0;
    while (changes.count(TuningPieceKey(kept))) ++kept;
    // Publishing merges, so an old tail left in place would be joined onto the new text. The
    // deletions go out in the same change as the new pieces.
    for (auto& [key, deletion] : StaleTuningPieces(s->LocalPlayerProperties(), kept))
        changes[key] = deletion;
    s->SetLocalPlayerProperties(changes);
    return *this;
}

}  // namespace game
