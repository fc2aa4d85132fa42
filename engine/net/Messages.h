#pragma once
// The messages of the room protocol (docs/protocol.md). Each struct names its wire type; the
// schema that reads, writes and measures it lives in Codec.cpp.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/net/NetValue.h"

namespace engine::net {

inline constexpr uint16_t kProtocolVersion = 2;  // 2: RoomStateChanged names its sender

// ENet channels: control is reliable and ordered, streams unreliable and sequenced.
inline constexpr uint8_t kControlChannel = 0;
inline constexpr uint8_t kStreamChannel = 1;
inline constexpr uint8_t kChannelCount = 2;

enum class MsgType : uint8_t {
    // client to server
    Hello = 1,
    JoinLobby = 2,
    JoinRandomRoom = 3,
    CreateRoom = 4,
    JoinRoom = 5,
    LeaveRoom = 6,
    SetRoomProperties = 7,
    SetRoomState = 8,
    SetPlayerProperties = 9,
    Instantiate = 10,
    Destroy = 11,
    Stream = 12,
    Call = 13,
    Ping = 14,
    GetRoomList = 15,
    // server to client
    Welcome = 64,
    LobbyJoined = 65,
    RoomJoined = 66,
    OperationFailed = 67,
    LeftRoom = 68,
    PlayerEntered = 69,
    PlayerLeft = 70,
    RoomPropertiesChanged = 71,
    RoomStateChanged = 72,
    PlayerPropertiesChanged = 73,
    MasterChanged = 74,
    Instantiated = 75,
    Destroyed = 76,
    StreamRelay = 77,
    CallRelay = 78,
    Pong = 79,
    RoomList = 80,
};
const char* MsgTypeName(MsgType type);

enum class ErrorCode : uint8_t {
    Ok = 0,
    NoMatchingRoom = 1,
    RoomExists = 2,
    RoomNotFound = 3,
    RoomFull = 4,
    RoomClosed = 5,
    AlreadyInRoom = 6,
    NotInRoom = 7,
    NotMaster = 8,
    NotOwner = 9,
    NoSuchObject = 10,
    LimitExceeded = 11,
    NotAllowed = 12,
    VersionMismatch = 13,
    BadRequest = 14,
};
const char* ErrorCodeName(ErrorCode code);

// Sent as the ENet disconnect data, so a client learns why it was dropped.
enum class DisconnectCause : uint32_t {
    None = 0,  // the client asked
    ServerShutdown = 1,
    ProtocolMismatch = 2,
    AppRejected = 3,
    MalformedPackets = 4,
    Flooding = 5,
    ServerFull = 6,
    Timeout = 7,          // local: the connection went silent
    ConnectFailed = 8,    // local: no answer to the connect
    AddressLimit = 9,     // too many connections from the client's address
    HelloTimeout = 10,    // connected but never greeted
    OutputOverflow = 11,  // let too much of the server's output pile up unread
};
const char* DisconnectCauseName(DisconnectCause cause);

enum class RpcTarget : uint8_t { Others = 0, All = 1, MasterClient = 2 };

struct LobbyRef {
    std::string name;  // empty: the default lobby
    uint8_t type = 0;  // the lobby type code the game uses (3: asynchronous random lobby)
    bool operator==(const LobbyRef&) const = default;
};

// A replicated view: (owner, object) names a network-created object, index its view. Owner 0
// names a scene view, which belongs to the room's master client.
struct ViewId {
    uint32_t owner = 0;
    uint32_t object = 0;
    uint8_t index = 0;
    bool operator==(const ViewId&) const = default;
};

struct PlayerInit {
    std::string nickname;
    Properties properties;
};

struct PlayerInfo {
    uint32_t id = 0;
    std::string nickname;
    Properties properties;
};

struct RoomOptions {
    std::string name;        // empty: the server names the room
    uint8_t maxPlayers = 0;  // 0: no limit (the server's cap)
    bool open = true;
    bool visible = true;
    Properties properties;
    std::vector<std::string>
        lobbyProperties;  // keys listed in the lobby and matched by random join
};

struct RoomInfo {
    std::string name;
    uint8_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    uint8_t playerCount = 0;
    Properties properties;
    std::vector<std::string> lobbyProperties;
};

struct ObjectInfo {
    uint32_t owner = 0;
    uint32_t object = 0;
    std::string templateName;
    uint8_t group = 0;
    engine::Vector3 position;
    engine::Quaternion rotation;
    uint8_t viewCount = 1;
    Values data;
};

namespace msg {
// client to server
struct Hello {
    static constexpr MsgType kType = MsgType::Hello;
    uint16_t protocol = kProtocolVersion;
    std::string appId;
    std::string appVersion;
};
struct JoinLobby {
    static constexpr MsgType kType = MsgType::JoinLobby;
    LobbyRef lobby;
};
struct JoinRandomRoom {
    static constexpr MsgType kType = MsgType::JoinRandomRoom;
    LobbyRef lobby;
    Properties expected;
    uint8_t expectedMaxPlayers = 0;
    PlayerInit player;
};
struct CreateRoom {
    static constexpr MsgType kType = MsgType::CreateRoom;
    LobbyRef lobby;
    RoomOptions options;
    PlayerInit player;
};
struct JoinRoom {
    static constexpr MsgType kType = MsgType::JoinRoom;
    std::string name;
    PlayerInit player;
};
struct LeaveRoom {
    static constexpr MsgType kType = MsgType::LeaveRoom;
};
struct SetRoomProperties {
    static constexpr MsgType kType = MsgType::SetRoomProperties;
    Properties changes;
};
struct SetRoomState {
    static constexpr MsgType kType = MsgType::SetRoomState;
    bool open = true;
    bool visible = true;
};
struct SetPlayerProperties {
    static constexpr MsgType kType = MsgType::SetPlayerProperties;
    uint32_t player = 0;
    Properties changes;
};
struct Instantiate {
    static constexpr MsgType kType = MsgType::Instantiate;
    ObjectInfo object;
};  // owner is ignored: the server stamps it
struct Destroy {
    static constexpr MsgType kType = MsgType::Destroy;
    uint32_t object = 0;
};
struct Stream {
    static constexpr MsgType kType = MsgType::Stream;
    ViewId view;
    Values values;
};
struct Call {
    static constexpr MsgType kType = MsgType::Call;
    ViewId view;
    RpcTarget target = RpcTarget::Others;
    std::string method;
    Values args;
};
struct Ping {
    static constexpr MsgType kType = MsgType::Ping;
    uint32_t token = 0;
};
struct GetRoomList {
    static constexpr MsgType kType = MsgType::GetRoomList;
    LobbyRef lobby;
};

// server to client
struct Welcome {
    static constexpr MsgType kType = MsgType::Welcome;
    uint16_t protocol = kProtocolVersion;
    uint32_t player = 0;
};
struct LobbyJoined {
    static constexpr MsgType kType = MsgType::LobbyJoined;
    LobbyRef lobby;
};
struct RoomJoined {
    static constexpr MsgType kType = MsgType::RoomJoined;
    RoomInfo room;
    uint32_t localPlayer = 0;
    uint32_t master = 0;
    std::vector<PlayerInfo> players;
};
struct OperationFailed {
    static constexpr MsgType kType = MsgType::OperationFailed;
    MsgType operation = MsgType::Hello;
    ErrorCode code = ErrorCode::Ok;
    std::string message;
};
struct LeftRoom {
    static constexpr MsgType kType = MsgType::LeftRoom;
};
struct PlayerEntered {
    static constexpr MsgType kType = MsgType::PlayerEntered;
    PlayerInfo player;
};
struct PlayerLeft {
    static constexpr MsgType kType = MsgType::PlayerLeft;
    uint32_t player = 0;
};
struct RoomPropertiesChanged {
    static constexpr MsgType kType = MsgType::RoomPropertiesChanged;
    uint32_t by = 0;
    Properties changes;
};
struct RoomStateChanged {
    static constexpr MsgType kType = MsgType::RoomStateChanged;
    bool open = true;
    bool visible = true;
    uint32_t by = 0;  // the player whose request made the change (first on the wire)
};
struct PlayerPropertiesChanged {
    static constexpr MsgType kType = MsgType::PlayerPropertiesChanged;
    uint32_t player = 0;
    Properties changes;
};
struct MasterChanged {
    static constexpr MsgType kType = MsgType::MasterChanged;
    uint32_t master = 0;
};
struct Instantiated {
    static constexpr MsgType kType = MsgType::Instantiated;
    ObjectInfo object;
};
struct Destroyed {
    static constexpr MsgType kType = MsgType::Destroyed;
    uint32_t owner = 0;
    uint32_t object = 0;
};
struct StreamRelay {
    static constexpr MsgType kType = MsgType::StreamRelay;
    ViewId view;
    uint32_t sender = 0;
    Values values;
};
struct CallRelay {
    static constexpr MsgType kType = MsgType::CallRelay;
    ViewId view;
    uint32_t sender = 0;
    std::string method;
    Values args;
};
struct Pong {
    static constexpr MsgType kType = MsgType::Pong;
    uint32_t token = 0;
};
struct RoomList {
    static constexpr MsgType kType = MsgType::RoomList;
    LobbyRef lobby;
    std::vector<RoomInfo> rooms;
};
}  // namespace msg

using ClientMessage =
    std::variant<msg::Hello, msg::JoinLobby, msg::JoinRandomRoom, msg::CreateRoom, msg::JoinRoom,
                 msg::LeaveRoom, msg::SetRoomProperties, msg::SetRoomState,
                 msg::SetPlayerProperties, msg::Instantiate, msg::Destroy, msg::Stream, msg::Call,
                 msg::Ping, msg::GetRoomList>;
using ServerMessage =
    std::variant<msg::Welcome, msg::LobbyJoined, msg::RoomJoined, msg::OperationFailed,
                 msg::LeftRoom, msg::PlayerEntered, msg::PlayerLeft, msg::RoomPropertiesChanged,
                 msg::RoomStateChanged, msg::PlayerPropertiesChanged, msg::MasterChanged,
                 msg::Instantiated, msg::Destroyed, msg::StreamRelay, msg::CallRelay, msg::Pong,
                 msg::RoomList>;

inline MsgType TypeOf(const ClientMessage& m) {
    return std::visit([](const auto& v) { return v.kType; }, m);
}
inline MsgType TypeOf(const ServerMessage& m) {
    return std::visit([](const auto& v) { return v.kType; }, m);
}

}  // namespace engine::net
