// How the client applies what the server sends and which callbacks that raises.
#include <algorithm>
#include <utility>

#include "engine/net/NetClient.h"
#include "engine/runtime/Log.h"

namespace engine::net {

namespace {
// Joins several lambdas into one visitor for std::visit, which picks the overload by message type.
// A message type that no lambda accepts fails to compile.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Lets the template arguments be deduced from the lambdas in the braces.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

NetPlayer ToPlayer(const PlayerInfo& info, uint32_t localId) {
    return {info.id, info.nickname, info.properties, info.id == localId};
}
}  // namespace

// Replaces the whole room view with the server's snapshot and enters the room. Objects start empty
// and are filled by Instantiated messages. The callback comes last, so listeners see the finished
// state.
void NetClient::OnRoomJoined(const msg::RoomJoined& m) {
    room_.name = m.room.name;
    room_.maxPlayers = m.room.maxPlayers;
    room_.open = m.room.open;
    room_.visible = m.room.visible;
    room_.properties = m.room.properties;
    room_.lobbyProperties = m.room.lobbyProperties;
    players_.clear();
    // isLocal is worked out by comparing ids, so localId_ must already be set, which Welcome does.
    for (const auto& p : m.players) players_.push_back(ToPlayer(p, localId_));
    room_.playerCount = players_.size();
    master_ = m.master;
    objects_.clear();
    // The server's copy of this player predates what was set while joining: merge that on top
    // and send it, so neither the local view nor the room loses it.
    Properties pending = std::exchange(joinPending_, {});
    // The lookup gives null if the snapshot does not list this player; the local table then stays
    // as it was.
    if (NetPlayer* me = MutablePlayer(localId_)) {
        MergeProperties(me->properties, pending);
        // From here the local table equals the server's copy plus the pending changes, including
        // anything the server altered.
        localProperties_ = me->properties;
    }
    // Must come before SetPlayerProperties, which refuses to send unless the state is InRoom.
    state_ = State::InRoom;
    // Makes the first OnSerialize due on the next send tick, whatever schedule an earlier room
    // left behind.
    nextSerializeAt_ = Now();
    if (!pending.empty()) SetPlayerProperties(localId_, pending);
    Emit([](NetListener& l) { l.OnJoinedRoom(); });
}

void NetClient::OnFailed(const msg::OperationFailed& m) {
    // Counts as the answer to a join only while one is in flight and the operation is one of the
    // three join kinds. Any other refusal is just reported and leaves the state alone.
    const bool joinAnswer = state_ == State::Joining && (m.operation == MsgType::JoinRandomRoom ||
                                                         m.operation == MsgType::CreateRoom ||
                                                         m.operation == MsgType::JoinRoom);
    if (!joinAnswer) {
        Emit([&](NetListener& l) { l.OnOperationRefused(m.operation, m.code, m.message); });
        return;
    }
    // Set before the callbacks so a listener can try again at once, for instance call CreateRoom
    // from OnJoinRandomFailed.
    state_ = State::Ready;
    joinPending_.clear();  // already in the local table, which the next join carries
    switch (m.operation) {
        case MsgType::JoinRandomRoom:
            Emit([&](NetListener& l) { l.OnJoinRandomFailed(m.code, m.message); });
            break;
        case MsgType::CreateRoom:
            Emit([&](NetListener& l) { l.OnCreateRoomFailed(m.code, m.message); });
            break;
        // Only JoinRoom gets here, since joinAnswer admits just three operations.
        default:
            Emit([&](NetListener& l) { l.OnJoinRoomFailed(m.code, m.message); });
            break;
    }
}

// Applies one decoded message: each handler checks that the state allows it, updates the data,
// then calls the listeners. Messages that do not fit the state are mostly dropped silently.
void NetClient::HandleMessage(const ServerMessage& message) {
    // Leaving counts as in the room, because relays keep arriving until LeftRoom. The value is
    // taken before the handler runs and does not follow later state changes.
    const bool inRoom = state_ == State::InRoom || state_ == State::Leaving;
    std::visit(Overloaded{
                   [&](const msg::Welcome& m) {
                       // A Welcome outside the handshake is ignored, so it cannot change the
                       // player id in the middle of a session.
                       if (state_ != State::Handshaking) return;
                       localId_ = m.player;
                       state_ = State::Ready;
                       // Opens the send schedule at once, so requests made in OnConnectedToMaster
                       // can leave in the same Service call.
                       nextSendAt_ = Now();
                       Emit([](NetListener& l) { l.OnConnectedToMaster(); });
                   },
                   [&](const msg::LobbyJoined& m) {
                       // The server's answer replaces the lobby that JoinLobby stored in advance.
                       lobby_ = m.lobby;
                       inLobby_ = true;
                       Emit([](NetListener& l) { l.OnJoinedLobby(); });
                   },
                   [&](const msg::RoomJoined& m) {
                       // Without a join in flight the snapshot is dropped and the current room
                       // stays as it is.
                       if (state_ == State::Joining) OnRoomJoined(m);
                   },
                   [&](const msg::OperationFailed& m) { OnFailed(m); },
                   [&](const msg::LeftRoom&) {
                       // InRoom is accepted too, so the server can end the stay without a
                       // LeaveRoom request.
                       if (state_ != State::Leaving && state_ != State::InRoom) return;
                       ResetRoom();
                       // Ready before both callbacks, so a listener may join another room from
                       // either. If one does so in OnLeftRoom, OnConnectedToMaster is still raised
                       // afterwards, with the state already Joining.
                       state_ = State::Ready;
                       Emit([](NetListener& l) { l.OnLeftRoom(); });
                       Emit([](NetListener& l) { l.OnConnectedToMaster(); });
                   },
                   [&](const msg::PlayerEntered& m) {
                       // A player already in the list is not added twice, which keeps ids unique
                       // and playerCount right.
                       if (!inRoom || FindPlayer(m.player.id)) return;
                       players_.push_back(ToPlayer(m.player, localId_));
                       room_.playerCount = players_.size();
                       // Listeners get a copy because a callback may call Disconnect, which clears
                       // players_ and would leave a reference dangling.
                       const NetPlayer copy = players_.back();
                       Emit([&](NetListener& l) { l.OnPlayerEntered(copy); });
                   },
                   [&](const msg::PlayerLeft& m) {
                       auto it = std::find_if(players_.begin(), players_.end(),
                                              [&](const NetPlayer& p) { return p.id == m.player; });
                       if (!inRoom || it == players_.end()) return;
                       // Copied before the erase, which destroys or overwrites the entry the
                       // iterator points to.
                       const NetPlayer gone = *it;
                       players_.erase(it);
                       room_.playerCount = players_.size();
                       Emit([&](NetListener& l) { l.OnPlayerLeft(gone); });
                   },
                   [&](const msg::RoomPropertiesChanged& m) {
                       if (!inRoom) return;
                       MergeProperties(room_.properties, m.changes);
                       // Listeners receive the raw changes with nulls kept, so they can tell a
                       // deleted key from an untouched one.
                       Emit([&](NetListener& l) { l.OnRoomPropertiesChanged(m.by, m.changes); });
                   },
                   [&](const msg::RoomStateChanged& m) {
                       if (!inRoom) return;
                       room_.open = m.open;
                       room_.visible = m.visible;
                       Emit([&](NetListener& l) { l.OnRoomStateChanged(m.by, m.open, m.visible); });
                   },
                   [&](const msg::PlayerPropertiesChanged& m) {
                       NetPlayer* p = inRoom ? MutablePlayer(m.player) : nullptr;
                       // Changes for a player who is not listed are dropped, so a late message
                       // cannot create an entry.
                       if (!p) return;
                       MergeProperties(p->properties, m.changes);
                       // Merged, not copied: while leaving, the local table may already
                       // hold changes meant for the next room.
                       if (p->isLocal) MergeProperties(localProperties_, m.changes);
                       const NetPlayer copy = *p;
                       Emit([&](NetListener& l) { l.OnPlayerPropertiesChanged(copy, m.changes); });
                   },
                   [&](const msg::MasterChanged& m) {
                       if (!inRoom) return;
                       master_ = m.master;
                       // master_ is updated even when the new master is not in the list, but the
                       // callback needs a player to pass and is skipped then.
                       if (const NetPlayer* p = FindPlayer(m.master)) {
                           const NetPlayer copy = *p;
                           Emit([&](NetListener& l) { l.OnMasterClientSwitched(copy); });
                       }
                   },
                   [&](const msg::Instantiated& m) {
                       if (!inRoom) return;
                       // Objects created by this client arrive here as well, since Instantiate
                       // only sends the request.
                       objects_.push_back(m.object);
                       Emit([&](NetListener& l) { l.OnInstantiated(m.object); });
                   },
                   [&](const msg::Destroyed& m) {
                       auto it =
                           std::find_if(objects_.begin(), objects_.end(), [&](const NetObject& o) {
                               // An object is identified by owner and id together. Each client
                               // counts its own ids from 1, so players 3 and 5 can both own an
                               // object 1.
                               return o.owner == m.owner && o.object == m.object;
                           });
                       if (!inRoom || it == objects_.end()) return;
                       const NetObject gone = *it;
                       objects_.erase(it);
                       Emit([&](NetListener& l) { l.OnDestroyed(gone); });
                   },
                   [&](const msg::StreamRelay& m) {
                       // Stream values are passed straight on and not stored. The view is not
                       // checked against objects_, so listeners must cope with a view they do not
                       // know.
                       if (inRoom)
                           Emit([&](NetListener& l) { l.OnStream(m.view, m.sender, m.values); });
                   },
                   [&](const msg::CallRelay& m) {
                       if (inRoom)
                           Emit([&](NetListener& l) {
                               l.OnRemoteCall(m.view, m.sender, m.method, m.args);
                           });
                   },
                   [&](const msg::Pong& m) { Emit([&](NetListener& l) { l.OnPong(m.token); }); },
                   [&](const msg::RoomList& m) {
                       // Each list replaces the previous one completely; rooms missing from it are
                       // gone.
                       roomList_ = m.rooms;
                       Emit([&](NetListener& l) { l.OnRoomListUpdate(roomList_); });
                   },
               },
               message);
}

}  // namespace engine::net
