/*
 * Turns protocol messages into bytes and back, and counts their size, from one set of field
 * schemas. Each Serialize template takes its stream type as a parameter, so reading, writing and
 * measuring follow the same field order. Encode and Measure visit the variant, emit the type byte,
 * then run the schema. The decoders take that byte off, find the alternative with the same kType
 * and run its schema on the rest. A schema is mostly a chain of && calls, so its order is the wire
 * order and the first field to fail abandons the message.
 */
#include "engine/net/Codec.h"

#include "engine/net/WireStream.h"

namespace engine::net {

// The limit counts bytes, not characters. The loop reads each char as unsigned so that bytes from
// 0x80 up, as in UTF-8 text, pass; as signed chars they would be negative, fall below 0x20 and be
// refused. Whether the bytes form valid UTF-8 is not checked.
bool IsValidName(const std::string& name, bool allowEmpty) {
    if (name.empty()) return allowEmpty;
    if (name.size() > limits::kMaxNameBytes) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

namespace {

template <class S>
bool Lobby(S& s, LobbyRef& l) {
    return SerializeName(s, l.name, true) && s.U8(l.type);
}
template <class S>
bool View(S& s, ViewId& v) {
    return s.U32(v.owner) && s.U32(v.object) && s.U8(v.index);
}
template <class S>
bool Player(S& s, PlayerInit& p) {
    return SerializeName(s, p.nickname, true) && SerializeProperties(s, p.properties, false);
}
// Chosen by overload for a player who already has an id, which goes ahead of the fields PlayerInit
// carries.
template <class S>
bool Player(S& s, PlayerInfo& p) {
    return s.U32(p.id) && SerializeName(s, p.nickname, true) &&
           SerializeProperties(s, p.properties, false);
}
template <class S>
bool Options(S& s, RoomOptions& o) {
    return SerializeName(s, o.name, true) && s.U8(o.maxPlayers) && s.Bool(o.open) &&
           s.Bool(o.visible) && SerializeProperties(s, o.properties, false) &&
           SerializeNameList(s, o.lobbyProperties, limits::kMaxLobbyProperties);
}
template <class S>
bool Room(S& s, RoomInfo& r) {
    return SerializeName(s, r.name) && s.U8(r.maxPlayers) && s.Bool(r.open) && s.Bool(r.visible) &&
           s.U8(r.playerCount) && SerializeProperties(s, r.properties, false) &&
           SerializeNameList(s, r.lobbyProperties, limits::kMaxLobbyProperties);
}
template <class S>
bool Object(S& s, ObjectInfo& o) {
    if (!(s.U32(o.owner) && s.U32(o.object) && SerializeName(s, o.templateName) && s.U8(o.group) &&
          SerializeVector3(s, o.position) && SerializeQuaternion(s, o.rotation) &&
          s.U8(o.viewCount) && SerializeValues(s, o.data)))
        return false;
    // This test runs in both directions: an object with 0 views is refused when decoded, and also
    // makes Encode return nothing.
    return o.viewCount >= 1 && o.viewCount <= limits::kMaxViewsPerObject;
}
template <class S, class T, class Fn>
bool List(S& s, std::vector<T>& items, size_t maxCount, Fn each) {
    uint16_t count = 0;
    if constexpr (!S::kReading) {
        // Must come before the cast: 65537 items would narrow to a count of 1 while the loop below
        // still wrote them all.
        if (items.size() > maxCount) return false;
        count = static_cast<uint16_t>(items.size());
    }
    if (!s.U16(count)) return false;
    if constexpr (S::kReading) {
        // Tested before the resize, so a short packet cannot demand a large allocation: a count of
        // 5000 with 12 bytes left stops here.
        if (count > maxCount || count > s.remaining()) return false;  // every item takes a byte
        items.resize(count);
    }
    for (auto& item : items)
        if (!each(s, item)) return false;
    return true;
}
// Carries an enum as one byte through a local, which a reading stream overwrites and other streams
// take as input. The range check precedes the cast back, so a refused byte leaves e as it was.
// With RpcTarget's maximum of 2, a byte of 3 fails the whole message.
template <class S, class E>
bool Enum8(S& s, E& e, uint8_t maxValue) {
    uint8_t v = static_cast<uint8_t>(e);
    if (!s.U8(v) || v > maxValue) return false;
    e = static_cast<E>(v);
    return true;
}

// client to server
template <class S>
bool Serialize(S& s, msg::Hello& m) {
    return s.U16(m.protocol) && SerializeName(s, m.appId, true) &&
           SerializeName(s, m.appVersion, true);
}
template <class S>
bool Serialize(S& s, msg::JoinLobby& m) {
    return Lobby(s, m.lobby);
}
template <class S>
bool Serialize(S& s, msg::JoinRandomRoom& m) {
    return Lobby(s, m.lobby) && SerializeProperties(s, m.expected, false) &&
           s.U8(m.expectedMaxPlayers) && Player(s, m.player);
}
template <class S>
bool Serialize(S& s, msg::CreateRoom& m) {
    return Lobby(s, m.lobby) && Options(s, m.options) && Player(s, m.player);
}
template <class S>
bool Serialize(S& s, msg::JoinRoom& m) {
    return SerializeName(s, m.name) && Player(s, m.player);
}
// There are no fields, so the type byte is the whole message: a single byte of value 6.
template <class S>
bool Serialize(S&, msg::LeaveRoom&) {
    return true;
}
template <class S>
bool Serialize(S& s, msg::SetRoomProperties& m) {
    return SerializeProperties(s, m.changes, true);
}
template <class S>
bool Serialize(S& s, msg::SetRoomState& m) {
    return s.Bool(m.open) && s.Bool(m.visible);
}
template <class S>
bool Serialize(S& s, msg::SetPlayerProperties& m) {
    return s.U32(m.player) && SerializeProperties(s, m.changes, true);
}
template <class S>
bool Serialize(S& s, msg::Instantiate& m) {
    return Object(s, m.object);
}
template <class S>
bool Serialize(S& s, msg::Destroy& m) {
    return s.U32(m.object);
}
template <class S>
bool Serialize(S& s, msg::Stream& m) {
    return View(s, m.view) && SerializeValues(s, m.values);
}
template <class S>
bool Serialize(S& s, msg::Call& m) {
    return View(s, m.view) && Enum8(s, m.target, 2) && SerializeName(s, m.method) &&
           SerializeValues(s, m.args);
}
template <class S>
bool Serialize(S& s, msg::Ping& m) {
    return s.U32(m.token);
}
template <class S>
bool Serialize(S& s, msg::GetRoomList& m) {
    return Lobby(s, m.lobby);
}

// server to client
template <class S>
bool Serialize(S& s, msg::Welcome& m) {
    return s.U16(m.protocol) && s.U32(m.player);
}
template <class S>
bool Serialize(S& s, msg::LobbyJoined& m) {
    return Lobby(s, m.lobby);
}
template <class S>
bool Serialize(S& s, msg::RoomJoined& m) {
    return Room(s, m.room) && s.U32(m.localPlayer) && s.U32(m.master) &&
           List(s, m.players, limits::kMaxPlayersListed,
                [](S& st, PlayerInfo& p) { return Player(st, p); });
}
// A maximum of 255 excludes nothing, so operation may decode to a value MsgType does not list. The
// code is held to BadRequest, 14, the highest ErrorCode; a new code above it needs this bound
// raised, or messages using it will neither encode nor decode.
template <class S>
bool Serialize(S& s, msg::OperationFailed& m) {
    return Enum8(s, m.operation, 255) &&
           Enum8(s, m.code, static_cast<uint8_t>(ErrorCode::BadRequest)) &&
           SerializeBuffer(s, m.message, 256);
}
template <class S>
bool Serialize(S&, msg::LeftRoom&) {
    return true;
}
template <class S>
bool Serialize(S& s, msg::PlayerEntered& m) {
    return Player(s, m.player);
}
template <class S>
bool Serialize(S& s, msg::PlayerLeft& m) {
    return s.U32(m.player);
}
template <class S>
bool Serialize(S& s, msg::RoomPropertiesChanged& m) {
    return s.U32(m.by) && SerializeProperties(s, m.changes, true);
}
// The sender goes first on the wire although the struct declares it last. Reordering these calls
// to match the struct would change the protocol.
template <class S>
bool Serialize(S& s, msg::RoomStateChanged& m) {
    return s.U32(m.by) && s.Bool(m.open) && s.Bool(m.visible);
}
template <class S>
bool Serialize(S& s, msg::PlayerPropertiesChanged& m) {
    return s.U32(m.player) && SerializeProperties(s, m.changes, true);
}
template <class S>
bool Serialize(S& s, msg::MasterChanged& m) {
    return s.U32(m.master);
}
template <class S>
bool Serialize(S& s, msg::Instantiated& m) {
    return Object(s, m.object);
}
template <class S>
bool Serialize(S& s, msg::Destroyed& m) {
    return s.U32(m.owner) && s.U32(m.object);
}
template <class S>
bool Serialize(S& s, msg::StreamRelay& m) {
    return View(s, m.view) && s.U32(m.sender) && SerializeValues(s, m.values);
}
template <class S>
bool Serialize(S& s, msg::CallRelay& m) {
    return View(s, m.view) && s.U32(m.sender) && SerializeName(s, m.method) &&
           SerializeValues(s, m.args);
}
template <class S>
bool Serialize(S& s, msg::Pong& m) {
    return s.U32(m.token);
}
template <class S>
bool Serialize(S& s, msg::RoomList& m) {
    return Lobby(s, m.lobby) && List(s, m.rooms, limits::kMaxRoomsListed,
                                     [](S& st, RoomInfo& r) { return Room(st, r); });
}

// Serves writing and measuring, where the variant already holds its alternative. Decoding learns
// the type only from the first byte, so it goes through DecodeAny instead.
template <class S, class Variant>
bool SerializeAny(S& s, Variant& message) {
    return std::visit(
        [&](auto& m) {
            uint8_t type = static_cast<uint8_t>(m.kType);
            return s.U8(type) && Serialize(s, m);
        },
        message);
}

template <class Variant>
Bytes EncodeAny(const Variant& message, size_t maxBytes) {
    Bytes out;
    WriteStream s(out);
    // The cast is needed because the schemas also read and so take mutable references. The size
    // limit is tested once everything is written; on failure the partial output is dropped and the
    // caller gets an empty buffer.
    if (!SerializeAny(s, const_cast<Variant&>(message)) || out.size() > maxBytes) return {};
    return out;
}

// Runs the same schema and limit as EncodeAny without building the bytes. Zero can stand for
// failure because an encoded message has at least its type byte.
template <class Variant>
size_t MeasureAny(const Variant& message, size_t maxBytes) {
    MeasureStream s;
    if (!SerializeAny(s, const_cast<Variant&>(message)) || s.size() > maxBytes) return 0;
    return s.size();
}

// Builds the alternative whose type byte matches, then reads it; trailing bytes are an error.
template <class Variant, size_t I = 0>
std::optional<Variant> DecodeAny(uint8_t type, ReadStream& s) {
    // Ends the compile-time walk over the alternatives when none matched. A server type such as 64
    // given to the client decoder ends here, since ClientMessage has no alternative with that
    // value.
    if constexpr (I == std::variant_size_v<Variant>) {
        return std::nullopt;
    } else {
        using T = std::variant_alternative_t<I, Variant>;
        if (static_cast<uint8_t>(T::kType) != type) return DecodeAny<Variant, I + 1>(type, s);
        T m;
        if (!Serialize(s, m) || s.remaining() != 0) return std::nullopt;
        return Variant(std::move(m));
    }
}

template <class Variant>
std::optional<Variant> DecodeTop(const uint8_t* data, size_t size, size_t maxBytes) {
    // The empty case must go first: without it, size - 1 would wrap to a huge length and data[0]
    // would read past the end. A size of 1 is fine and leaves an empty stream, which suits
    // messages without fields.
    if (data == nullptr || size == 0 || size > maxBytes) return std::nullopt;
    ReadStream s(data + 1, size - 1);
    return DecodeAny<Variant>(data[0], s);
}

}  // namespace

Bytes Encode(const ClientMessage& m) {
    return EncodeAny(m, limits::kMaxClientMessageBytes);
}
Bytes Encode(const ServerMessage& m) {
    return EncodeAny(m, limits::kMaxServerMessageBytes);
}
size_t Measure(const ClientMessage& m) {
    return MeasureAny(m, limits::kMaxClientMessageBytes);
}
size_t Measure(const ServerMessage& m) {
    return MeasureAny(m, limits::kMaxServerMessageBytes);
}

// Counts the table alone, with no type byte and no whole-message limit, so the result is not the
// size of a message that carries it.
size_t MeasureProperties(const Properties& properties) {
    MeasureStream s;
    return SerializeProperties(s, const_cast<Properties&>(properties), false) ? s.size() : 0;
}

std::optional<ClientMessage> DecodeClientMessage(const uint8_t* data, size_t size) {
    return DecodeTop<ClientMessage>(data, size, limits::kMaxClientMessageBytes);
}
std::optional<ServerMessage> DecodeServerMessage(const uint8_t* data, size_t size) {
    return DecodeTop<ServerMessage>(data, size, limits::kMaxServerMessageBytes);
}

}  // namespace engine::net
