#pragma once
// The game's connection to the room service: one client, its settings, the local player's
// holder, and the fan-out of the client's callbacks to every enabled matchmaker component.
// The client is serviced once per frame by a system the service installs in the World (before
// Update), so every callback arrives on the main thread. The game has one default service;
// tests make several to play several clients in one process.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/NetClient.h"
#include "engine/runtime/Object.h"
#include "game/online/LocalServer.h"
#include "game/online/NetPlayerHolder.h"
#include "game/online/NetworkView.h"
#include "game/online/OnlineSettings.h"

namespace game {

class MatchmakerBehaviour;

class OnlineService : public engine::net::NetListener,
                      public std::enable_shared_from_this<OnlineService> {
public:
    static std::shared_ptr<OnlineService> Create(OnlineSettings settings = {});
    // The game's service, created on first use with the settings given to ConfigureDefault.
    static std::shared_ptr<OnlineService> Default();
    // Replaces the default service's settings; a connected default service is disconnected.
    static void ConfigureDefault(OnlineSettings settings);
    static void ResetDefault();  // tests

    ~OnlineService() override;

    const OnlineSettings& settings() const { return settings_; }
    engine::net::NetClient& client() { return *client_; }
    const engine::net::NetClient& client() const { return *client_; }

    bool Connect();
    void Disconnect();
    void Service();  // the frame system calls this; tests without a World may call it too
    // Installs the frame system in the current World (done on connect and by matchmakers).
    void AttachToWorld();

    // The local player: its shared holder, and its properties as published plus changes still
    // on their way to the server (so ROOM_JOINED handlers already read their "spawn"). The
    // client keeps what is set while a join is in flight and sends it once the join lands.
    NetPlayerHolder& LocalPlayerHolder();
    engine::net::Properties LocalPlayerProperties() const;
    bool SetLocalPlayerProperties(const engine::net::Properties& changes);

    // The room's properties as the master client made them (null when not in a room). A change
    // from anyone else is logged and ignored, even if a server that does not check relays it.
    const engine::net::Properties* RoomProperties() const;

    // Starts a room server in this process and points the settings at it (port 0: a free one).
    bool StartLocalServer(uint16_t port, std::string* error = nullptr, bool localNetwork = false);
    void StopLocalServer();
    const LocalServer& localServer() const { return localServer_; }

    // The room's replicated views and network-created cars.
    NetworkScene& Views() { return *views_; }

    void Register(MatchmakerBehaviour* matchmaker);
    void Unregister(MatchmakerBehaviour* matchmaker);

    // --- NetListener: each callback is handled here first, then passed to the matchmakers.
    void OnConnectedToMaster() override;
    void OnConnectionFailed(engine::net::DisconnectCause cause) override;
    void OnDisconnected(engine::net::DisconnectCause cause) override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnCreateRoomFailed(engine::net::ErrorCode code, const std::string& message) override;
    void OnJoinRandomFailed(engine::net::ErrorCode code, const std::string& message) override;
    void OnPlayerEntered(const engine::net::NetPlayer& player) override;
    void OnPlayerLeft(const engine::net::NetPlayer& player) override;
    void OnMasterClientSwitched(const engine::net::NetPlayer& player) override;
    void OnRoomPropertiesChanged(uint32_t by, const engine::net::Properties& changes) override;
    void OnRoomStateChanged(uint32_t by, bool open, bool visible) override;
    void OnPlayerPropertiesChanged(const engine::net::NetPlayer& player,
                                   const engine::net::Properties& changes) override;
    void OnRemoteCall(const engine::net::ViewId& view, uint32_t sender, const std::string& method,
                      const engine::net::Values& args) override;

private:
    explicit OnlineService(OnlineSettings settings);
    template <typename F>
    void ForEachMatchmaker(F&& f);
    void PublishSpawn();
    const engine::net::NetPlayer* MasterSender(uint32_t by, const std::string& what) const;

    OnlineSettings settings_;
    std::unique_ptr<engine::net::NetClient> client_;
    std::unique_ptr<NetworkScene> views_;
    std::optional<NetPlayerHolder> localPlayer_;
    engine::net::Properties unconfirmed_;     // sent while in a room, not yet echoed back
    engine::net::Properties roomProperties_;  // as the master client made them
    std::vector<engine::Ref<MatchmakerBehaviour>> matchmakers_;
    LocalServer localServer_;
};

}  // namespace game
