// Room operations of the server: joining, leaving with master hand-over, properties, network
// objects and the relay of streams and remote calls, each with its checks.
#include <algorithm>

#include "engine/net/Codec.h"
#include "engine/net/WireStream.h"
#include "engine/runtime/Log.h"
#include "server/ServerCore.h"

namespace server {

using namespace engine::net;
using engine::Log;

namespace {
std::string Quoted(const std::string& name) {
    return "'" + name + "'";
}
std::string ViewText(const ViewId& v) {
    return std::to_string(v.owner) + ":" + std::to_string(v.object) + ":" + std::to_string(v.index);
}
}  // namespace

// Common gate of the three ways into a room, called before anything else is looked at. An attempt
// that passes has spent a join token, even if it then finds no room.
bool ServerCore::JoinChecks(Client& c, MsgType op) {
    if (!c.room.empty()) {
        Refuse(c, op, ErrorCode::AlreadyInRoom, "already in " + Quoted(c.room));
        return false;
    }
    // Each join replays the room's objects to the joiner: a client that joins and leaves in a
    // loop would make the server send a whole room's cache many times a second.
    if (!c.joins.Allow(now_, 0)) {
        ++stats_.joinsRefused;
        Refuse(c, op, ErrorCode::LimitExceeded, "joining too often");
        return false;
    }
    return true;
}

// Counts on until a name is free, because a client may have chosen such a name itself: with room-7
// taken, the next one is room-8.
std::string ServerCore::NewRoomName() {
    std::string name;
    do name = "room-" + std::to_string(++roomCounter_);
    while (rooms_.count(name));
    return name;
}

// Gathers the rooms that fit and enters one of them at random. The walk goes by roomOrder_, which
// must name only rooms held in rooms_, since at() throws on a missing name.
void ServerCore::OnJoinRandom(Client& c, const msg::JoinRandomRoom& m) {
    if (!JoinChecks(c, m.kType)) return;
    std::vector<Room*> matches;
    for (const auto& name : roomOrder_) {
        Room& r = rooms_.at(name);
        if (!(r.lobby == m.lobby) || r.appVersion != c.appVersion || !r.open || !r.visible)
            continue;
        if (!HasSpace(r)) continue;
        // Zero accepts any size. Otherwise the numbers must be equal: a request for 4 matches
        // neither a room for 8 nor one stored with 0.
        if (m.expectedMaxPlayers != 0 && r.maxPlayers != m.expectedMaxPlayers) continue;
        // Only properties the room lists in the lobby can be matched on.
        bool ok = true;
        // Each expected pair must be listed, present and equal; with no pairs expected, the room
        // fits as it is.
        for (const auto& [key, value] : m.expected) {
            auto listed = std::find(r.lobbyProperties.begin(), r.lobbyProperties.end(), key);
            auto have = r.properties.find(key);
            if (listed == r.lobbyProperties.end() || have == r.properties.end() ||
                !(have->second == value)) {
                ok = false;
                break;
            }
        }
        if (ok) matches.push_back(&r);
    }
    if (matches.empty()) {
        SendTo(c.id, msg::OperationFailed{m.kType, ErrorCode::NoMatchingRoom, "no matching room"});
        return;
    }
    // The distribution includes both ends, so the last index is size() - 1. For an empty list that
    // would wrap round to a huge number, which the return above rules out.
    Room* pick = matches[std::uniform_int_distribution<size_t>(0, matches.size() - 1)(random_)];
    Enter(c, *pick, m.player, m.kType);
}

void ServerCore::OnCreate(Client& c, const msg::CreateRoom& m) {
    if (!JoinChecks(c, m.kType)) return;
    const RoomOptions& o = m.options;
    // The checks come before the room is built, so a refusal here leaves no room behind. An empty
    // name cannot clash, as a free one is made for it below.
    if (!o.name.empty() && rooms_.count(o.name)) {
        Refuse(c, m.kType, ErrorCode::RoomExists, Quoted(o.name) + " exists");
        return;
    }
    if (rooms_.size() >= config_.maxRooms) {
        Refuse(c, m.kType, ErrorCode::LimitExceeded, "too many rooms");
        return;
    }
    if (MeasureProperties(o.properties) > config_.maxPropertyBytes ||
        MeasureProperties(m.player.properties) > config_.maxPropertyBytes) {
        Refuse(c, m.kType, ErrorCode::LimitExceeded, "properties too large");
        return;
    }
    Room r;
    r.name = o.name.empty() ? NewRoomName() : o.name;
    r.lobby = m.lobby;
    r.appVersion = c.appVersion;
    // The room keeps the number asked for, so later random joins that expect it find it.
    r.maxPlayers = o.maxPlayers;
    r.open = o.open;
    r.visible = o.visible;
    r.properties = o.properties;
    r.lobbyProperties = o.lobbyProperties;
    // Copied because r is moved into the map below and its name goes with it.
    const std::string name = r.name;
    Log::Info("server: player " + std::to_string(c.id) + " created room " + Quoted(name) + " " +
              ToString(r.properties) + " for " +
              (r.maxPlayers ? std::to_string(r.maxPlayers) : std::string("any number")));
    // rooms_ finds a room by name and roomOrder_ keeps the order of creation. The two must change
    // together, here and wherever a room is dropped.
    rooms_.emplace(name, std::move(r));
    roomOrder_.push_back(name);
    stats_.rooms = rooms_.size();
    Enter(c, rooms_.at(name), m.player, m.kType);
}

// Joins the one room of that name. Unlike the random join it looks at neither `visible` nor the
// lobby, so a hidden room can still be entered by name.
void ServerCore::OnJoinByName(Client& c, const msg::JoinRoom& m) {
    if (!JoinChecks(c, m.kType)) return;
    auto it = rooms_.find(m.name);
    // A room of another app version gets the same answer as a name that does not exist.
    if (it == rooms_.end() || it->second.appVersion != c.appVersion) {
        SendTo(c.id, msg::OperationFailed{m.kType, ErrorCode::RoomNotFound, "room not found"});
        return;
    }
    Room& r = it->second;
    if (!r.open) {
        SendTo(c.id, msg::OperationFailed{m.kType, ErrorCode::RoomClosed, "room closed"});
        return;
    }
    if (!HasSpace(r)) {
        SendTo(c.id, msg::OperationFailed{m.kType, ErrorCode::RoomFull, "room full"});
        return;
    }
    Enter(c, r, m.player, m.kType);
}

// Last step of every join. The callers have already settled that the room has space, so only the
// player's own properties are checked here. After a refusal the room may be gone, so callers must
// not use their reference to it afterwards.
void ServerCore::Enter(Client& c, Room& r, const PlayerInit& init, MsgType op) {
    if (MeasureProperties(init.properties) > config_.maxPropertyBytes) {
        Refuse(c, op, ErrorCode::LimitExceeded, "player properties too large");
        if (r.players.empty()) {  // a room created for this join stays empty: drop it
            // Copied because erasing the entry destroys r together with its name.
            const std::string name = r.name;
            roomOrder_.erase(std::remove(roomOrder_.begin(), roomOrder_.end(), name),
                             roomOrder_.end());
            rooms_.erase(name);
            stats_.rooms = rooms_.size();
        }
        return;
    }
    c.nickname = init.nickname;
    c.properties = init.properties;
    c.room = r.name;
    c.objects.clear();
    r.players.push_back(c.id);
    // Zero means no master yet: the first player to enter takes the role, and later ones leave it
    // as it is.
    if (r.master == 0) r.master = c.id;

    // The joiner is already in r.players, so the list sent to it includes itself. It goes out
    // before the objects, so their owners are named before the objects arrive. Each id in
    // r.players must have an entry in clients_, or at() throws.
    msg::RoomJoined joined{Info(r), c.id, r.master, {}};
    for (ConnectionId p : r.players) joined.players.push_back(PlayerOf(clients_.at(p)));
    SendTo(c.id, joined);
    for (const auto& object : r.objects) SendTo(c.id, msg::Instantiated{object});
    SendToRoom(r, msg::PlayerEntered{PlayerOf(c)}, c.id);
    Log::Info("server: player " + std::to_string(c.id) + " joined room " + Quoted(r.name) + " (" +
              std::to_string(r.players.size()) + "/" +
              (r.maxPlayers ? std::to_string(r.maxPlayers) : std::string("no limit")) + ")");
}

// Takes the player out of its room, passes on the master role if it held it, and drops the room
// once nobody is left. For a client without a room it changes nothing that matters, so it can be
// called twice.
void ServerCore::Leave(Client& c, bool notifyLeaver) {
    Room* rp = RoomOf(c);
    c.room.clear();
    if (!rp) return;
    Room& r = *rp;
    // Done first, so that the empty check and the choice of a new master below no longer count the
    // leaver.
    r.players.erase(std::remove(r.players.begin(), r.players.end(), c.id), r.players.end());
    // The leaver's objects go with it, for everyone, before the leave itself is announced.
    for (auto it = r.objects.begin(); it != r.objects.end();) {
        if (it->owner == c.id) {
            SendToRoom(r, msg::Destroyed{it->owner, it->object});
            // erase returns the element after the removed one, so the iterator is stepped by hand
            // only in the other branch.
            it = r.objects.erase(it);
        } else {
            ++it;
        }
    }
    c.objects.clear();
    Log::Info("server: player " + std::to_string(c.id) + " left room " + Quoted(r.name));
    if (notifyLeaver) SendTo(c.id, msg::LeftRoom{});
    // With nobody left there is no one to tell and no master to choose. The return also keeps r
    // from being used after the erase has destroyed it.
    if (r.players.empty()) {
        Log::Info("server: room " + Quoted(r.name) + " closed");
        const std::string name = r.name;
        roomOrder_.erase(std::remove(roomOrder_.begin(), roomOrder_.end(), name), roomOrder_.end());
        rooms_.erase(name);
        stats_.rooms = rooms_.size();
        return;
    }
    SendToRoom(r, msg::PlayerLeft{c.id});
    if (r.master == c.id) {
        // New players are added at the back, so with players 3, 5 and 9 and master 3 leaving,
        // player 5 takes over.
        r.master = r.players.front();  // the earliest joiner still here
        Log::Info("server: master of room " + Quoted(r.name) + " is now player " +
                  std::to_string(r.master));
        SendToRoom(r, msg::MasterChanged{r.master});
    }
}

void ServerCore::OnRoomList(Client& c, const msg::GetRoomList& m) {
    msg::RoomList list{m.lobby, {}};
    size_t bytes = 0;
    constexpr size_t kListBudget = 1024 * 1024;  // well inside what a client decodes
    for (const auto& name : roomOrder_) {
        const Room& r = rooms_.at(name);
        if (!(r.lobby == m.lobby) || !r.visible || r.appVersion != c.appVersion) continue;
        if (list.rooms.size() >= limits::kMaxRoomsListed) break;
        RoomInfo info = Info(r);
        // The lobby shows only the listed properties.
        Properties listed;
        for (const auto& key : r.lobbyProperties)
            if (auto it = r.properties.find(key); it != r.properties.end())
                listed.emplace(key, it->second);
        info.properties = std::move(listed);
        // Only the properties are measured; a fixed allowance of two longest names stands in for
        // the rest of the entry. A room that would pass the budget ends the list instead of being
        // skipped, so the client gets the earliest created matches without gaps.
        bytes += MeasureProperties(info.properties) + 2 * limits::kMaxNameBytes;
        if (bytes > kListBudget) break;
        list.rooms.push_back(std::move(info));
    }
    SendTo(c.id, list);
}

void ServerCore::OnSetRoomProperties(Client& c, Room& r, const msg::SetRoomProperties& m) {
    if (r.master != c.id) {
        Refuse(c, m.kType, ErrorCode::NotMaster, "room " + Quoted(r.name));
        return;
    }
    // Merged in a copy, so a refused change leaves the room as it was. The limits apply to the
    // merged result, because many small changes can add up to too much.
    Properties merged = r.properties;
    MergeProperties(merged, m.changes);
    if (merged.size() > limits::kMaxPropertyEntries ||
        MeasureProperties(merged) > config_.maxPropertyBytes) {
        Refuse(c, m.kType, ErrorCode::LimitExceeded, "room properties too large");
        return;
    }
    r.properties = std::move(merged);
    // Only the changes go out, not the whole merged set, along with the id of the player who made
    // them.
    SendToRoom(r, msg::RoomPropertiesChanged{c.id, m.changes});
}

void ServerCore::OnSetRoomState(Client& c, Room& r, const msg::SetRoomState& m) {
    if (r.master != c.id) {
        Refuse(c, m.kType, ErrorCode::NotMaster, "room " + Quoted(r.name));
        return;
    }
    // Closing a room stops joins by name and at random. Hiding it only keeps it out of random
    // joins and the room list. Players already inside stay in both cases.
    r.open = m.open;
    r.visible = m.visible;
    Log::Info("server: room " + Quoted(r.name) + (r.open ? " opened" : " closed to joins") +
              " by player " + std::to_string(c.id));
    SendToRoom(r, msg::RoomStateChanged{r.open, r.visible, c.id});
}

void ServerCore::OnSetPlayerProperties(Client& c, Room& r, const msg::SetPlayerProperties& m) {
    // Players change only their own properties; even the master is refused for somebody else's.
    if (m.player != c.id) {
        Refuse(c, m.kType, ErrorCode::NotAllowed,
               "properties of player " + std::to_string(m.player));
        return;
    }
    Properties merged = c.properties;
    MergeProperties(merged, m.changes);
    if (merged.size() > limits::kMaxPropertyEntries ||
        MeasureProperties(merged) > config_.maxPropertyBytes) {
        Refuse(c, m.kType, ErrorCode::LimitExceeded, "player properties too large");
        return;
    }
    c.properties = std::move(merged);
    SendToRoom(r, msg::PlayerPropertiesChanged{c.id, m.changes});
}

void ServerCore::OnInstantiate(Client& c, Room& r, const msg::Instantiate& m) {
    ObjectInfo object = m.object;
    object.owner = c.id;  // never the client's claim
    // Ids are unique per owner, not per room: players 3 and 4 may each have an object 1, and the
    // owner tells them apart. Zero is refused as an id.
    if (object.object == 0 || std::count(c.objects.begin(), c.objects.end(), object.object)) {
        Refuse(c, m.kType, ErrorCode::BadRequest,
               "object id " + std::to_string(object.object) + " in use");
        return;
    }
    if (c.objects.size() >= config_.maxObjectsPerPlayer ||
        r.objects.size() >= config_.maxObjectsPerRoom) {
        Refuse(c, m.kType, ErrorCode::LimitExceeded, "too many objects");
        return;
    }
    // The client keeps bare ids, for the duplicate check and its own limit; the room keeps the
    // full entries that are replayed to joiners. Both lists must be changed together.
    c.objects.push_back(object.object);
    r.objects.push_back(object);
    SendToRoom(r, msg::Instantiated{object});
}

void ServerCore::OnDestroy(Client& c, Room& r, const msg::Destroy& m) {
    // The search covers only the caller's objects, so an id that does not exist and one that
    // belongs to another player get the same answer.
    auto it = std::find_if(r.objects.begin(), r.objects.end(), [&](const ObjectInfo& o) {
        return o.owner == c.id && o.object == m.object;
    });
    if (it == r.objects.end()) {
        Refuse(c, m.kType, ErrorCode::NotOwner,
               "object " + std::to_string(m.object) + " is not its own");
        return;
    }
    r.objects.erase(it);
    c.objects.erase(std::remove(c.objects.begin(), c.objects.end(), m.object), c.objects.end());
    SendToRoom(r, msg::Destroyed{c.id, m.object});
}

bool ServerCore::HasSpace(const Room& r) const {
    const size_t cap = config_.maxPlayersPerRoom;
    // Zero leaves only the server's cap, and a larger number is cut to it: a room made for 8 under
    // a cap of 6 is full at 6, though r.maxPlayers still says 8.
    const size_t limit = r.maxPlayers == 0 ? cap : std::min<size_t>(r.maxPlayers, cap);
    return r.players.size() < limit;
}

bool ServerCore::IsSceneView(const ViewId& view) const {
    // Scene views have no owning player: owner 0, an object from 1 up to the configured maximum,
    // and index 0 only.
    return view.owner == 0 && view.object >= 1 && view.object <= config_.maxSceneViews &&
           view.index == 0;
}

// Checks the form, then the length, then the rate, so a malformed or overlong line is refused
// without using up a chat token.
bool ServerCore::ChatAllowed(Client& c, const msg::Call& m) {
    // The count is tested first, so the arguments are read only when there are exactly two. The id
    // arrives signed and is compared unsigned; it must be the sender's own, so nobody chats under
    // another player's id.
    const bool shaped = m.args.size() == 2 && m.args[0].type() == ValueType::String &&
                        m.args[1].type() == ValueType::Int32 &&
                        static_cast<uint32_t>(m.args[1].asInt(0)) == c.id;
    if (!shaped) {
        Refuse(c, m.kType, ErrorCode::BadRequest, "chat line not (text, own id)");
        return false;
    }
    if (m.args[0].asString().size() > config_.maxChatBytes) {
        Refuse(c, m.kType, ErrorCode::LimitExceeded, "chat line too long");
        return false;
    }
    if (!c.chat.Allow(now_, 0)) {
        Refuse(c, m.kType, ErrorCode::LimitExceeded, "chatting too fast");
        return false;
    }
    return true;
}

// Decides whether the client may act through a view. A scene view only has to be in range here, so
// a caller must check the master role itself; any other view must belong to the client and exist
// in the room.
bool ServerCore::MayUseView(Client& c, Room& r, const ViewId& view, MsgType op) {
    const bool reply = op != MsgType::Stream;
    if (view.owner == 0) {
        if (IsSceneView(view)) return true;  // callers checked who may use it
        Refuse(c, op, ErrorCode::NoSuchObject, "scene view " + ViewText(view), reply);
        return false;
    }
    if (view.owner != c.id) {
        Refuse(c, op, ErrorCode::NotOwner, "view " + ViewText(view), reply);
        return false;
    }
    auto it = std::find_if(r.objects.begin(), r.objects.end(), [&](const ObjectInfo& o) {
        return o.owner == view.owner && o.object == view.object;
    });
    // Indexes start at 0: an object with 3 views accepts 0, 1 and 2.
    if (it == r.objects.end() || view.index >= it->viewCount) {
        Refuse(c, op, ErrorCode::NoSuchObject, "view " + ViewText(view), reply);
        return false;
    }
    return true;
}

void ServerCore::OnStream(Client& c, Room& r, const msg::Stream& m) {
    // A scene view belongs to the master client; only it writes the scene's streams.
    if (m.view.owner == 0 && r.master != c.id) {
        Refuse(c, m.kType, ErrorCode::NotMaster, "scene view " + ViewText(m.view), false);
        return;
    }
    if (!MayUseView(c, r, m.view, m.kType)) return;
    // The sender is left out but is itself in the room, so the subtraction cannot go below zero: 4
    // players count as 3 relays, a lone player as none.
    stats_.messagesRelayed += r.players.size() - 1;
    SendToRoom(r, msg::StreamRelay{m.view, c.id, m.values}, c.id, kStreamChannel);
}

// Passes a remote call on after four checks: master-only methods, the view, scene views used by
// others than the master, and chat. Chat comes last, so a call refused for another reason uses up
// no chat token.
void ServerCore::OnCall(Client& c, Room& r, const msg::Call& m) {
    const auto& masterOnly = config_.masterOnlyCalls;
    if (r.master != c.id &&
        std::find(masterOnly.begin(), masterOnly.end(), m.method) != masterOnly.end()) {
        Refuse(c, m.kType, ErrorCode::NotMaster, "\"" + m.method + "\" in room " + Quoted(r.name));
        return;
    }
    if (!MayUseView(c, r, m.view, m.kType)) return;
    // On scene views a player who is not the master may call only the methods listed for everyone.
    // A method that is also on the master-only list was already refused above.
    if (m.view.owner == 0 && r.master != c.id) {
        const auto& open = config_.sceneCallsFromAnyone;
        if (std::find(open.begin(), open.end(), m.method) == open.end()) {
            Refuse(c, m.kType, ErrorCode::NotMaster,
                   "\"" + m.method + "\" on scene view " + ViewText(m.view));
            return;
        }
    }
    if (m.method == config_.chatMethod && !ChatAllowed(c, m)) return;
    // The sender's id comes from the server's own record of the client, not from the message.
    const msg::CallRelay relay{m.view, c.id, m.method, m.args};
    switch (m.target) {
        case RpcTarget::Others:
            stats_.messagesRelayed += r.players.size() - 1;
            SendToRoom(r, relay, c.id);
            break;
        case RpcTarget::All:
            stats_.messagesRelayed += r.players.size();
            SendToRoom(r, relay);
            break;
        case RpcTarget::MasterClient:
            ++stats_.messagesRelayed;
            // A master that targets the master gets its own call back.
            SendTo(r.master, relay);
            break;
    }
}

}  // namespace server
