/*
 * Carries a request for a race through the asynchronous steps of the room service. JoinRace stores
 * the request and either asks for a random room or first leaves the current one;
 * HandleConnectedToMaster then resumes it, and HandleJoinRandomFailed falls back to creating a
 * room. The temp fields are the only memory between these steps, so where they are cleared decides
 * what happens on the next connection. Outcomes reach derived classes through OnMatchmakerEvent.
 */
#include "game/online/MatchmakerBehaviour.h"

#include "engine/runtime/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "game/online/OnlineService.h"

namespace game {

namespace {
constexpr const char* kEmptyTempState = "Failed to join room. Empty temp state! Exit matchmaker.";
// A player without a nickname is logged by number, for example "#7" for id 7.
std::string PlayerName(const engine::net::NetPlayer& p) {
    return p.nickname.empty() ? "#" + std::to_string(p.id) : p.nickname;
}
}  // namespace

// OnDisable must run before the assignment, because it unregisters from whichever service service_
// names. The flag is copied first since OnDisable clears it. A matchmaker that was not registered
// just stores the new service.
void MatchmakerBehaviour::UseService(std::shared_ptr<OnlineService> service) {
    const bool wasRegistered = registered_;
    if (wasRegistered) OnDisable();
    service_ = std::move(service);
    if (wasRegistered) OnEnable();
}

std::shared_ptr<OnlineService> MatchmakerBehaviour::ServicePtr() const {
    return service_ ? service_ : OnlineService::Default();
}
OnlineService& MatchmakerBehaviour::Service() const {
    if (!service_) return *OnlineService::Default();
    return *service_;
}

NetPlayerHolder& MatchmakerBehaviour::CurrentPlayer() const {
    return Service().LocalPlayerHolder();
}

void MatchmakerBehaviour::OnEnable() {
    auto s = ServicePtr();
    s->Register(this);
    s->AttachToWorld();
    registered_ = true;
}

void MatchmakerBehaviour::OnDisable() {
    // The flag makes a repeated call harmless and avoids unregistering something that was not
    // registered.
    if (registered_) ServicePtr()->Unregister(this);
    registered_ = false;
}

bool MatchmakerBehaviour::Connect(const std::string& /*version*/) {
    return Service().Connect();
}
void MatchmakerBehaviour::Disconnect() {
    Service().Disconnect();
}

void MatchmakerBehaviour::StorePendingRequest(RoomType type, const std::string& mapId,
                                              uint8_t maxPlayers) {
    tempRoomMap = mapId;
    tempRoomType = type;
    tempMaxPlayers = maxPlayers;
}

void MatchmakerBehaviour::ClearPendingRequest() {
    tempRoomType = RoomType::UNDEFINED;
    tempRoomMap = Matchmaker::MAP_PROPERTY_UNDEFINED;
    tempMaxPlayers = 0;
}

// True means only that a message was sent; the outcome comes later through the Handle methods.
// When already in a room, the path is: store the request, raise SWITCH_ROOM_STARTED, leave, then
// HandleConnectedToMaster calls this again with the stored values.
bool MatchmakerBehaviour::JoinRace(RoomType type, const std::string& mapId, uint8_t maxPlayers) {
    engine::Log::Info(std::string("Joining race ") + RoomTypeName(type) + " map " + mapId);
    // Stored before anything is sent, so the callbacks can find it. On a resumed request mapId
    // refers to tempRoomMap itself, and that self-assignment is harmless.
    StorePendingRequest(type, mapId, maxPlayers);
    auto& client = Service().client();
    if (client.InRoom()) {
        // Leave first; the request is carried out when the master server is reached again.
        OnMatchmakerEvent(MatchmakerEventType::SWITCH_ROOM_STARTED);
        return client.LeaveRoom();
    }
    return client.JoinRandomRoom(Matchmaker::GenerateRoomProperties(type, mapId), maxPlayers,
                                 Matchmaker::Lobby());
}

bool MatchmakerBehaviour::CreateRace(RoomType type, const std::string& mapId, uint8_t maxPlayers) {
    engine::Log::Info(std::string("Creating race ") + RoomTypeName(type) + " map " + mapId);
    StorePendingRequest(type, mapId, maxPlayers);
    return Service().client().CreateRoom(Matchmaker::GenerateRoomOptions(type, mapId, maxPlayers),
                                         Matchmaker::Lobby());
}

// The map is ignored: every free ride asks for "map_undefined" with a limit of 10 players, so
// players are not split by map.
bool MatchmakerBehaviour::JoinFreeRide(const std::string& /*mapId*/) {
    return JoinRace(RoomType::FREE_RIDE, Matchmaker::MAP_PROPERTY_UNDEFINED,
                    Matchmaker::FREE_RIDE_PLAYERS_COUNT);
}

bool MatchmakerBehaviour::CloseRoom() {
    auto& client = Service().client();
    if (!client.IsMasterClient()) {
        engine::Log::Warning("Only the master client closes the room");
        return false;
    }
    return client.SetRoomOpen(false);
}

// Requires the master client for whatever method is passed; the name is not looked up in
// MASTER_ONLY_CALLS.
bool MatchmakerBehaviour::CallMasterOnly(const engine::net::ViewId& view, const std::string& method,
                                         engine::net::RpcTarget target,
                                         const engine::net::Values& args) {
    auto& client = Service().client();
    if (!client.IsMasterClient()) {
        engine::Log::Warning("Only the master client sends \"" + method + "\"");
        return false;
    }
    return client.Call(view, method, target, args);
}

// --- service callbacks

void MatchmakerBehaviour::HandleConnectedToMaster() {
    engine::Log::Info("Connected to master");
    // Raised before the pending request is examined, so a handler may call JoinRace here and have
    // its request found below.
    OnMatchmakerEvent(MatchmakerEventType::CONNECTED);
    if (tempRoomType != RoomType::UNDEFINED) {
        // A CONNECTED handler may already have asked; the client refuses the repeat.
        JoinRace(tempRoomType, tempRoomMap, tempMaxPlayers);
        return;
    }
    engine::Log::Info(kEmptyTempState);
    ClearPendingRequest();
    OnMatchmakerEvent(MatchmakerEventType::FAIL_TO_JOIN_ROOM);
}

void MatchmakerBehaviour::HandleJoinRandomFailed() {
    if (tempRoomType != RoomType::UNDEFINED) {
        engine::Log::Info(std::string("Failed to join room. ") + RoomTypeName(tempRoomType) +
                          " map " + tempRoomMap);
        // Copies, because CreateRace takes the map by reference and writes the same temp fields
        // through StorePendingRequest.
        const RoomType type = tempRoomType;
        const std::string map = tempRoomMap;
        const uint8_t maxPlayers = tempMaxPlayers;
        CreateRace(type, map, maxPlayers);
    } else {
        engine::Log::Info(kEmptyTempState);
        OnMatchmakerEvent(MatchmakerEventType::FAIL_TO_JOIN_ROOM);
    }
    // CreateRace has just stored the request again, so clearing has to come after it. Otherwise a
    // later connection to the master would start another join.
    ClearPendingRequest();
}

void MatchmakerBehaviour::HandleCreateRoomFailed() {
    engine::Log::Info("Failed to create room. Exit matchmaker.");
    OnMatchmakerEvent(MatchmakerEventType::FAIL_TO_CREATE_ROOM);
}

void MatchmakerBehaviour::HandleJoinedRoom() {
    engine::Log::Info("Room joined");
    // Cleared before ROOM_JOINED is raised, so a request made by a handler survives. Clearing also
    // means that leaving this room later does not lead straight back into a join.
    ClearPendingRequest();
    // The service has published the slot before telling anyone.
    engine::Log::Info("Spawn slot " + std::to_string(CurrentPlayer().Spawn()));
    OnMatchmakerEvent(MatchmakerEventType::ROOM_JOINED);
}

void MatchmakerBehaviour::HandleLeftRoom() {
    // No event is raised; a room switch continues in HandleConnectedToMaster.
    engine::Log::Info("Left room");
}

void MatchmakerBehaviour::HandleConnectionFailed(engine::net::DisconnectCause cause) {
    // Neither this nor HandleDisconnected clears the pending request, so one still stored is taken
    // up when the master server is next reached.
    OnMatchmakerEvent(MatchmakerEventType::CONNECTION_LOST, cause);
    engine::Log::Info("Connection fail");
}

void MatchmakerBehaviour::HandleDisconnected() {
    engine::Log::Info("Disconnected");
    OnMatchmakerEvent(MatchmakerEventType::DISCONNECTED);
}

void MatchmakerBehaviour::HandlePlayerEntered(const engine::net::NetPlayer& player) {
    engine::Log::Info("Player connected " + PlayerName(player));
    OnMatchmakerEvent(MatchmakerEventType::PLAYER_CONNECTED, player);
}

void MatchmakerBehaviour::HandlePlayerLeft(const engine::net::NetPlayer& player) {
    engine::Log::Info("Player disconnected " + PlayerName(player));
    OnMatchmakerEvent(MatchmakerEventType::PLAYER_DISCONNECTED, player);
}

CD_REGISTER_COMPONENT(MatchmakerBehaviour) {
    type.Field("tempRoomType", &MatchmakerBehaviour::tempRoomType)
        .Field("tempRoomMap", &MatchmakerBehaviour::tempRoomMap);
}

}  // namespace game
