/*
 * Maps the protocol's enums to fixed text, one switch per enum. Each function returns a string
 * literal, so the pointer stays valid for the life of the program and must not be freed. A value
 * outside the enum gets a fallback text, not a null pointer, so results can go straight into a
 * message.
 */
#include "engine/net/Messages.h"

namespace engine::net {

// Returns the enumerator's own spelling, unlike the two functions below, which return lower-case
// phrases. The switch has no default label, so a compiler that warns about unhandled enumerators
// can point out a message type added without a name.
const char* MsgTypeName(MsgType type) {
    switch (type) {
        case MsgType::Hello:
            return "Hello";
        case MsgType::JoinLobby:
            return "JoinLobby";
        case MsgType::JoinRandomRoom:
            return "JoinRandomRoom";
        case MsgType::CreateRoom:
            return "CreateRoom";
        case MsgType::JoinRoom:
            return "JoinRoom";
        case MsgType::LeaveRoom:
            return "LeaveRoom";
        case MsgType::SetRoomProperties:
            return "SetRoomProperties";
        case MsgType::SetRoomState:
            return "SetRoomState";
        case MsgType::SetPlayerProperties:
            return "SetPlayerProperties";
        case MsgType::Instantiate:
            return "Instantiate";
        case MsgType::Destroy:
            return "Destroy";
        case MsgType::Stream:
            return "Stream";
        case MsgType::Call:
            return "Call";
        case MsgType::Ping:
            return "Ping";
        case MsgType::GetRoomList:
            return "GetRoomList";
        case MsgType::Welcome:
            return "Welcome";
        case MsgType::LobbyJoined:
            return "LobbyJoined";
        case MsgType::RoomJoined:
            return "RoomJoined";
        case MsgType::OperationFailed:
            return "OperationFailed";
        case MsgType::LeftRoom:
            return "LeftRoom";
        case MsgType::PlayerEntered:
            return "PlayerEntered";
        case MsgType::PlayerLeft:
            return "PlayerLeft";
        case MsgType::RoomPropertiesChanged:
            return "RoomPropertiesChanged";
        case MsgType::RoomStateChanged:
            return "RoomStateChanged";
        case MsgType::PlayerPropertiesChanged:
            return "PlayerPropertiesChanged";
        case MsgType::MasterChanged:
            return "MasterChanged";
        case MsgType::Instantiated:
            return "Instantiated";
        case MsgType::Destroyed:
            return "Destroyed";
        case MsgType::StreamRelay:
            return "StreamRelay";
        case MsgType::CallRelay:
            return "CallRelay";
        case MsgType::Pong:
            return "Pong";
        case MsgType::RoomList:
            return "RoomList";
    }
    // Reachable with decoded data: the codec accepts any byte as the operation of OperationFailed,
    // so a byte of 200 becomes a MsgType that matches no case and ends here.
    return "Unknown";
}

// The phrases are worded for reading and do not always mirror the enumerator: NotMaster gives "not
// the master client". Code that must tell errors apart should compare the ErrorCode, not this
// text.
const char* ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::Ok:
            return "ok";
        case ErrorCode::NoMatchingRoom:
            return "no matching room";
        case ErrorCode::RoomExists:
            return "room exists";
        case ErrorCode::RoomNotFound:
            return "room not found";
        case ErrorCode::RoomFull:
            return "room full";
        case ErrorCode::RoomClosed:
            return "room closed";
        case ErrorCode::AlreadyInRoom:
            return "already in a room";
        case ErrorCode::NotInRoom:
            return "not in a room";
        case ErrorCode::NotMaster:
            return "not the master client";
        case ErrorCode::NotOwner:
            return "not the owner";
        case ErrorCode::NoSuchObject:
            return "no such object";
        case ErrorCode::LimitExceeded:
            return "limit exceeded";
        case ErrorCode::NotAllowed:
            return "not allowed";
        case ErrorCode::VersionMismatch:
            return "version mismatch";
        case ErrorCode::BadRequest:
            return "bad request";
    }
    // The codec refuses error codes above BadRequest, so a decoded OperationFailed does not end
    // here; a number cast to ErrorCode elsewhere still can.
    return "unknown";
}

// Covers both the causes that travel as ENet disconnect data and the local ones, such as Timeout
// and ConnectFailed, so a caller can describe either kind in the same way.
const char* DisconnectCauseName(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None:
            return "none";
        case DisconnectCause::ServerShutdown:
            return "server shutdown";
        case DisconnectCause::ProtocolMismatch:
            return "protocol mismatch";
        case DisconnectCause::AppRejected:
            return "application rejected";
        case DisconnectCause::MalformedPackets:
            return "malformed packets";
        case DisconnectCause::Flooding:
            return "flooding";
        case DisconnectCause::ServerFull:
            return "server full";
        case DisconnectCause::Timeout:
            return "timeout";
        case DisconnectCause::ConnectFailed:
            return "connect failed";
        case DisconnectCause::AddressLimit:
            return "too many connections from this address";
        case DisconnectCause::HelloTimeout:
            return "no greeting in time";
        case DisconnectCause::OutputOverflow:
            return "too far behind the server's output";
    }
    // The cause is a 32-bit number that can come from the other end of the connection, so a value
    // with no enumerator, such as 12, must still give a printable text.
    return "unknown";
}

}  // namespace engine::net
