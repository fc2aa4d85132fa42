/*
 * Runs the room client and relays its callbacks to the matchmaker components. Connect puts a
 * shared frame system in the World; in each frame that system calls Service, the client raises its
 * callbacks, and these bring the service's own state up to date before ForEachMatchmaker passes
 * them on. That state is the room's properties as the master client set them, and the local
 * player's changes still awaiting their echo; both start afresh with each room. A service must be
 * owned by a shared_ptr, because the code relies on shared_from_this.
 */
#include "game/online/OnlineService.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/online/Matchmaker.h"
#include "game/online/MatchmakerBehaviour.h"
#include "game/online/SpawnSlots.h"

namespace game {

using engine::net::NetPlayer;
using engine::net::NetValue;
using engine::net::Properties;

namespace {

// Services every live online service once per frame, before Update, so matchmaker callbacks
// come on the main thread at a known point of the frame.
class OnlineFrameSystem final : public engine::System {
public:
    void PreUpdate() override {
        // The live services are held for the pass (a service may drop the last other reference
        // to itself); the buffer is kept between frames, so a frame allocates nothing.
        live.clear();
        for (auto& w : services)
            if (auto s = w.lock()) live.push_back(std::move(s));
        services.erase(
            std::remove_if(services.begin(), services.end(), [](auto& w) { return w.expired(); }),
            services.end());
        // Callbacks run in here and may call Add, which changes `services` but not `live`, so the
        // loop stays valid and a newly added service gets its first turn next frame.
        for (auto& s : live) s->Service();
        live.clear();
    }
    void Add(const std::shared_ptr<OnlineService>& s) {
        // Connect may attach the same service many times; a second entry would service it twice
        // per frame.
        for (auto& w : services)
            if (w.lock() == s) return;
        services.push_back(s);
    }
    std::vector<std::weak_ptr<OnlineService>> services;
    std::vector<std::shared_ptr<OnlineService>> live;
};

constexpr int kOnlineSystemOrder = 20;  // after input sampling, long before the UI pass

OnlineFrameSystem& TheSystem() {
    static auto* system =
        new OnlineFrameSystem();  // never freed: a World may still list it at exit
    return *system;
}

OnlineSettings& DefaultSettings() {
    static OnlineSettings settings;
    return settings;
}
// Returned by reference so that Default can fill the pointer and ResetDefault can empty it.
std::shared_ptr<OnlineService>& DefaultService() {
    static std::shared_ptr<OnlineService> service;
    return service;
}

std::string PlayerName(const NetPlayer& p) {
    return p.nickname.empty() ? "#" + std::to_string(p.id) : p.nickname;
}

}  // namespace

std::shared_ptr<OnlineService> OnlineService::Create(OnlineSettings settings) {
    // The constructor is private, so std::make_shared cannot reach it; the shared_ptr made here is
    // what lets shared_from_this work.
    return std::shared_ptr<OnlineService>(new OnlineService(std::move(settings)));
}

std::shared_ptr<OnlineService> OnlineService::Default() {
    auto& s = DefaultService();
    if (!s) s = Create(DefaultSettings());
    return s;
}

void OnlineService::ConfigureDefault(OnlineSettings settings) {
    // Settings are stored first and the old service dropped after; the next call of Default builds
    // a service from the new ones. Code still holding the old pointer keeps the old settings.
    DefaultSettings() = std::move(settings);
    ResetDefault();
}

void OnlineService::ResetDefault() {
    // Disconnects explicitly, since other owners may keep the service alive after the reset.
    if (auto& s = DefaultService()) s->Disconnect();
    DefaultService().reset();
}

// The client must exist before the views, which receive this half-built service. Nothing here may
// call shared_from_this, as no shared_ptr owns the object yet.
OnlineService::OnlineService(OnlineSettings settings) : settings_(std::move(settings)) {
    engine::net::NetClientSettings cs;
    cs.appId = settings_.appId;
    cs.appVersion = settings_.appVersion;
    cs.connectTimeoutSeconds = settings_.connectTimeoutSeconds;
    cs.peerTimeoutMs = settings_.peerTimeoutMs;
    client_ = std::make_unique<engine::net::NetClient>(cs);
    client_->AddListener(this);
    views_ = std::make_unique<NetworkScene>(*this);
    client_->AddListener(views_.get());
    client_->SetSendRate(10);
    client_->SetSerializationRate(5);
}

OnlineService::~OnlineService() {
    // Both listeners go before the connection is dropped: a callback arriving now would reach
    // ForEachMatchmaker, where shared_from_this throws once the last owner is gone.
    client_->RemoveListener(this);
    client_->RemoveListener(views_.get());
    client_->DropWithoutGoodbye();
}

void OnlineService::AttachToWorld() {
    auto& world = engine::World::Get();
    const auto& list = world.systems();
    // The frame system outlives any one World, so the current World's list is searched rather than
    // a flag kept; a new World gets it added again.
    if (std::find(list.begin(), list.end(), &TheSystem()) == list.end())
        world.AddSystem(&TheSystem(), kOnlineSystemOrder);
    TheSystem().Add(shared_from_this());
}

bool OnlineService::Connect() {
    AttachToWorld();
    return client_->Connect(settings_.host, settings_.port);
}

void OnlineService::Disconnect() {
    client_->Disconnect();
}

void OnlineService::Service() {
    client_->Service();
}

NetPlayerHolder& OnlineService::LocalPlayerHolder() {
    // Made on first use because shared_from_this is not available in the constructor.
    if (!localPlayer_) localPlayer_ = NetPlayerHolder::WithLocal(shared_from_this());
    return *localPlayer_;
}

Properties OnlineService::LocalPlayerProperties() const {
    Properties p = client_->LocalPlayerProperties();
    // Pending changes are merged last, so they win over the published values until the server
    // echoes them.
    engine::net::MergeProperties(p, unconfirmed_);
    return p;
}

bool OnlineService::SetLocalPlayerProperties(const Properties& changes) {
    if (client_->InRoom()) {
        // A change the client refuses is not recorded as pending, since no echo would come to
        // clear it.
        if (!client_->SetLocalPlayerProperties(changes)) return false;
        for (auto& [k, v] : changes) unconfirmed_[k] = v;
        return true;
    }
    return client_->SetLocalPlayerProperties(changes);
}

const Properties* OnlineService::RoomProperties() const {
    // The pointer refers to the live member, so its contents change with later updates and are
    // cleared on leaving; copy what must last.
    return client_->InRoom() ? &roomProperties_ : nullptr;
}

bool OnlineService::StartLocalServer(uint16_t port, std::string* error, bool localNetwork) {
    if (!localServer_.Start(port, error, localNetwork)) return false;
    settings_.host = "127.0.0.1";
    // Read back from the server because port 0 asks for a free one. The settings change only after
    // a successful start, and a connection already open is not moved.
    settings_.port = localServer_.Port();
    return true;
}

void OnlineService::StopLocalServer() {
    localServer_.Stop();
}

void OnlineService::Register(MatchmakerBehaviour* m) {
    if (std::find(matchmakers_.begin(), matchmakers_.end(), m) == matchmakers_.end())
        matchmakers_.emplace_back(m);
}

void OnlineService::Unregister(MatchmakerBehaviour* m) {
    // Also sweeps out references whose component has been destroyed.
    std::erase_if(matchmakers_, [&](const auto& r) { return !r || r == m; });
}

// A matchmaker registered during the pass first hears the next event; one unregistered during it
// is still called if it is alive and enabled.
template <typename F>
void OnlineService::ForEachMatchmaker(F&& f) {
    // A handler may enable, disable or destroy matchmakers: walk a copy and re-check each.
    const auto snapshot = matchmakers_;
    auto self = shared_from_this();  // a handler may drop the last other owner
    for (const auto& r : snapshot)
        if (MatchmakerBehaviour* m = r.Get(); m && m->isActiveAndEnabled()) f(*m);
}

void OnlineService::PublishSpawn() {
    // The slot is chosen from the players known now, so two clients joining together can pick the
    // same one; OnPlayerPropertiesChanged settles that.
    const int slot = PickSpawnSlot(client_->Players(), client_->LocalPlayerId());
    SetLocalPlayerProperties({{NetPlayerHolder::PLAYER_SPAWN_PROPERTY, NetValue(int32_t{slot})}});
}

// --- callbacks

void OnlineService::OnConnectedToMaster() {
    ForEachMatchmaker([](MatchmakerBehaviour& m) { m.HandleConnectedToMaster(); });
}

void OnlineService::OnConnectionFailed(engine::net::DisconnectCause cause) {
    ForEachMatchmaker([&](MatchmakerBehaviour& m) { m.HandleConnectionFailed(cause); });
}

void OnlineService::OnDisconnected(engine::net::DisconnectCause) {
    unconfirmed_.clear();
    roomProperties_.clear();
    ForEachMatchmaker([](MatchmakerBehaviour& m) { m.HandleDisconnected(); });
}

void OnlineService::OnJoinedRoom() {
    // Order matters: clearing after PublishSpawn would wipe the pending slot, and publishing after
    // the handlers would leave them without a slot to read.
    unconfirmed_.clear();
    roomProperties_ = client_->CurrentRoom()->properties;
    PublishSpawn();
    ForEachMatchmaker([](MatchmakerBehaviour& m) { m.HandleJoinedRoom(); });
}

void OnlineService::OnLeftRoom() {
    unconfirmed_.clear();
    roomProperties_.clear();
    // A slot means something only in its room; the next join must not carry this one.
    client_->SetLocalPlayerProperties({{NetPlayerHolder::PLAYER_SPAWN_PROPERTY, NetValue()}});
    ForEachMatchmaker([](MatchmakerBehaviour& m) { m.HandleLeftRoom(); });
}

void OnlineService::OnCreateRoomFailed(engine::net::ErrorCode code, const std::string& message) {
    engine::Log::Info(std::string("Create room refused: ") + engine::net::ErrorCodeName(code) +
                      " " + message);
    ForEachMatchmaker([](MatchmakerBehaviour& m) { m.HandleCreateRoomFailed(); });
}

void OnlineService::OnJoinRandomFailed(engine::net::ErrorCode code, const std::string& message) {
    engine::Log::Info(std::string("Random join refused: ") + engine::net::ErrorCodeName(code) +
                      " " + message);
    ForEachMatchmaker([](MatchmakerBehaviour& m) { m.HandleJoinRandomFailed(); });
}

void OnlineService::OnPlayerEntered(const NetPlayer& player) {
    ForEachMatchmaker([&](MatchmakerBehaviour& m) { m.HandlePlayerEntered(player); });
}

void OnlineService::OnPlayerLeft(const NetPlayer& player) {
    ForEachMatchmaker([&](MatchmakerBehaviour& m) { m.HandlePlayerLeft(player); });
}

void OnlineService::OnMasterClientSwitched(const NetPlayer& player) {
    engine::Log::Info("Master client switched to " + PlayerName(player));
    ForEachMatchmaker([&](MatchmakerBehaviour& m) { m.OnMasterClientSwitched(player); });
}

// Only the master client changes the room; our server refuses anyone else, but the receiver
// does not rely on that.
const NetPlayer* OnlineService::MasterSender(uint32_t by, const std::string& what) const {
    // Null means the sender is unknown or is not the master client at this moment, so a former
    // master's late change is dropped too. The result points at the client's own player record,
    // which is why callers copy it before running handlers.
    const NetPlayer* from = client_->FindPlayer(by);
    if (from && by == client_->MasterClientId()) return from;
    engine::Log::Warning("Ignored " + what + " from " +
                         (from ? PlayerName(*from) : "player " + std::to_string(by)) +
                         ", not the master client");
    return nullptr;
}

void OnlineService::OnRoomPropertiesChanged(uint32_t by, const Properties& changes) {
    const NetPlayer* from = MasterSender(by, "room properties change");
    if (!from) return;
    // Merged before the handlers run, so RoomProperties already shows the new values while
    // `changes` tells them what differs.
    engine::net::MergeProperties(roomProperties_, changes);
    const NetPlayer copy = *from;
    ForEachMatchmaker([&](MatchmakerBehaviour& m) { m.OnRoomPropertiesChanged(copy, changes); });
}

void OnlineService::OnRoomStateChanged(uint32_t by, bool open, bool visible) {
    const NetPlayer* from =
        MasterSender(by, std::string("room state change (") + (open ? "open, " : "closed, ") +
                             (visible ? "visible)" : "hidden)"));
    if (!from) return;
    // A handler may leave the room, after which the client's record could be gone.
    const NetPlayer copy = *from;
    ForEachMatchmaker([&](MatchmakerBehaviour& m) { m.OnRoomStateChanged(copy, open, visible); });
}

void OnlineService::OnPlayerPropertiesChanged(const NetPlayer& player, const Properties& changes) {
    if (player.isLocal) {
        // An entry is cleared only by an echo of the same value: if 2 and then 3 were sent, the
        // echo of 2 leaves 3 pending until its own echo arrives.
        for (auto& [k, v] : changes)
            if (auto it = unconfirmed_.find(k); it != unconfirmed_.end() && it->second == v)
                unconfirmed_.erase(it);
    } else if (auto it = changes.find(NetPlayerHolder::PLAYER_SPAWN_PROPERTY);
               it != changes.end()) {
        // If players 3 and 5 both hold slot 1 and 5 joined later, 5 moves on seeing 3's slot while
        // 3 stays put. The test for `mine >= 0` keeps asInt's fallback of -1 from counting as a
        // clash.
        const int mine = LocalPlayerHolder().Spawn();
        // Two joins crossed: the one who came in later moves to the next free slot.
        if (mine >= 0 && it->second.asInt(-1) == mine &&
            SpawnSlotTakenByEarlier(client_->Players(), client_->LocalPlayerId(), mine)) {
            engine::Log::Info("Spawn slot " + std::to_string(mine) + " taken by " +
                              PlayerName(player) + ", moving");
            PublishSpawn();
        }
    }
    ForEachMatchmaker(
        [&](MatchmakerBehaviour& m) { m.OnPlayerPropertiesChanged(player, changes); });
}

void OnlineService::OnRemoteCall(const engine::net::ViewId& view, uint32_t sender,
                                 const std::string& method, const engine::net::Values& args) {
    const NetPlayer* from = client_->FindPlayer(sender);
    if (!from) {
        engine::Log::Warning("Ignored call \"" + method + "\" from player " +
                             std::to_string(sender) + ", not in the room");
        return;
    }
    // Judged by who is master when the call arrives, not when it was sent.
    if (Matchmaker::IsMasterOnlyCall(method) && sender != client_->MasterClientId()) {
        engine::Log::Warning("Ignored call \"" + method + "\" from " + PlayerName(*from) +
                             ", not the master client");
        return;
    }
    const NetPlayer copy = *from;
    ForEachMatchmaker([&](MatchmakerBehaviour& m) { m.OnRemoteCall(view, copy, method, args); });
}

}  // namespace game
