/*
 * Runs a one-room ENet server on a thread of its own. Run waits for events, numbers each new peer,
 * decodes packets and passes them to Handle, which updates the room and answers one peer through
 * Send or the whole room through SendAll. The room lives from CreateRoom until its last member
 * leaves, and the front of members_ is its master. The room state has no lock, because after Start
 * only the server thread touches it; Stop joins that thread before it frees the host.
 */
#include "RelayAllServer.h"

#include <algorithm>
#include <variant>

namespace onlinetest {

using namespace engine::net;

namespace {
// Merges the lambdas given to std::visit into one callable. For a message type with its own
// lambda, that non-template overload beats the generic one at the end, which takes the remaining
// types and does nothing.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// The id is stored in the pointer value itself. Nothing is allocated, so nothing has to be freed
// on a disconnect, and the pointer must not be followed.
uint32_t IdOf(ENetPeer* peer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data));
}
}  // namespace

// The thread starts last, so host_ is ready when Run uses it and Port is right once this returns
// true.
bool RelayAllServer::Start() {
    ENetAddress address{};
    if (!EnsureEnet() || !ResolveAddress("127.0.0.1", 0, address)) return false;
    host_ = enet_host_create(&address, 16, kChannelCount, 0, 0);
    if (!host_) return false;
    ENetAddress bound{};
    // Port 0 asked the system to choose a free port, so the real number has to be read back from
    // the socket.
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void RelayAllServer::Stop() {
    stop_ = true;
    // Run uses host_ until it ends, so the join must come before the destroy. With host_ set to
    // null, a second Stop, such as the one from the destructor, has nothing left to do.
    if (thread_.joinable()) thread_.join();
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
}

void RelayAllServer::Run() {
    ENetEvent event;
    while (!stop_) {
        // The wait of 2 ms bounds how long a quiet server takes to notice stop_. Zero means no
        // event and a negative result an error; both just loop again.
        if (enet_host_service(host_, &event, 2) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            // Ids begin at 1, which leaves 0 free to mean "leave nobody out" in SendAll.
            event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(nextId_++));
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            Leave(IdOf(event.peer));
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            auto message = DecodeClientMessage(event.packet->data, event.packet->dataLength);
            // The receiver owns the packet and must destroy it. The message is used afterwards, so
            // it must not point into the packet's data.
            enet_packet_destroy(event.packet);
            if (message) Handle(event.peer, *message);
        }
    }
}

void RelayAllServer::Send(ENetPeer* peer, const ServerMessage& message) {
    const Bytes bytes = Encode(message);
    // ENet copies the bytes into the packet, so the local buffer may go. The packet is only queued
    // here and leaves when Run services the host again.
    enet_peer_send(peer, kControlChannel,
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

void RelayAllServer::SendAll(const ServerMessage& message, uint32_t except) {
    for (const Member& m : members_)
        if (m.info.id != except) Send(m.peer, message);
}

// The result points into members_, so it must not be kept across a join or a leave.
RelayAllServer::Member* RelayAllServer::Find(uint32_t id) {
    auto it = std::find_if(members_.begin(), members_.end(),
                           [&](const Member& m) { return m.info.id == id; });
    return it == members_.end() ? nullptr : &*it;
}

void RelayAllServer::Join(ENetPeer* peer, const PlayerInit& player) {
    const uint32_t id = IdOf(peer);
    // Added before front() is read, so the first to join is named as its own master. If 1 is
    // inside and 2 joins, 2 gets master 1 and players 1 and 2, and only 1 gets PlayerEntered.
    members_.push_back({peer, {id, player.nickname, player.properties}});
    msg::RoomJoined joined{room_, id, members_.front().info.id, {}};
    for (const Member& m : members_) joined.players.push_back(m.info);
    Send(peer, joined);
    SendAll(msg::PlayerEntered{members_.back().info}, id);
}

void RelayAllServer::Leave(uint32_t id) {
    Member* gone = Find(id);
    if (!gone) return;
    // Must be worked out before the erase, which moves the later members down. If 1 leaves a room
    // of 1 and 2, then 2 is sent PlayerLeft for 1 and after it MasterChanged naming 2.
    const bool wasMaster = gone == &members_.front();
    members_.erase(members_.begin() + (gone - members_.data()));
    SendAll(msg::PlayerLeft{id});
    if (wasMaster && !members_.empty()) SendAll(msg::MasterChanged{members_.front().info.id});
    if (members_.empty()) roomExists_ = false;
}

void RelayAllServer::Handle(ENetPeer* peer, const ClientMessage& message) {
    const uint32_t id = IdOf(peer);
    const auto refuse = [&](MsgType op) {
        Send(peer, msg::OperationFailed{op, ErrorCode::NoMatchingRoom, ""});
    };
    std::visit(
        Overloaded{
            [&](const msg::Hello&) {
                Send(peer, msg::Welcome{kProtocolVersion, id});
            },
            [&](const msg::JoinRandomRoom& m) {
                if (!roomExists_) return refuse(m.kType);
                Join(peer, m.player);
            },
            [&](const msg::JoinRoom& m) {
                if (!roomExists_) return refuse(m.kType);
                Join(peer, m.player);
            },
            [&](const msg::CreateRoom& m) {
                if (roomExists_) return refuse(m.kType);
                roomExists_ = true;
                room_ = {"relay", m.options.maxPlayers, m.options.open,           m.options.visible,
                         0,       m.options.properties, m.options.lobbyProperties};
                Join(peer, m.player);
            },
            [&](const msg::LeaveRoom&) {
                Leave(id);
                Send(peer, msg::LeftRoom{});
            },
            [&](const msg::SetRoomProperties& m) {
                MergeProperties(room_.properties, m.changes);
                // No id is left out, so the sender hears of its own change too.
                SendAll(msg::RoomPropertiesChanged{id, m.changes});
            },
            [&](const msg::SetRoomState& m) {
                room_.open = m.open;
                room_.visible = m.visible;
                SendAll(msg::RoomStateChanged{m.open, m.visible, id});
            },
            [&](const msg::SetPlayerProperties& m) {
                // An unknown player id changes nothing stored here, but the message still goes out
                // to the room.
                if (Member* p = Find(m.player)) MergeProperties(p->info.properties, m.changes);
                SendAll(msg::PlayerPropertiesChanged{m.player, m.changes});
            },
            [&](const msg::Call& m) {
                SendAll(msg::CallRelay{m.view, id, m.method, m.args},
                        m.target == RpcTarget::All ? 0 : id);
            },
            [&](const msg::Ping& m) { Send(peer, msg::Pong{m.token}); },
            [](const auto&) {},
        },
        message);
}

}  // namespace onlinetest
