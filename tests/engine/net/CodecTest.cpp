// Wire format of the room protocol: golden bytes for a few messages (docs/protocol.md shows the
// same ones), round trips, and a decoder that is total on any input.
#include <gtest/gtest.h>

#include <random>

#include "engine/net/Codec.h"

using namespace engine::net;

namespace {

// Spaces may stand between byte pairs but not inside one: "04 0101" gives 04, 01, 01. A single
// digit left at the end is dropped, so each byte needs both of its digits.
Bytes Hex(const std::string& text) {
    Bytes out;
    for (size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

Bytes Ascii(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One message with its exact encoding. fromClient has to agree with the variant's alternative,
// since it selects the decoder.
struct Golden {
    const char* name;
    bool fromClient;
    std::variant<ClientMessage, ServerMessage> message;
    Bytes bytes;
};

// Numbers are little-endian, so 1.0f (3F800000) appears as 0000803F. In the car stream, 0C is the
// message type, 02000000 01000000 00 the id {2, 1, 0} and 02 the number of values; then 05 0200
// AABB is a byte array of length 2, and 02 02000000 the int32 2. Names carry a one-byte length,
// string values a two-byte one. Field order on the wire can differ from the struct: "room closed
// by its master" writes its last field, 4, first.
std::vector<Golden> Goldens() {
    return {
        {"hello", true, ClientMessage(msg::Hello{2, "cd", "1.0"}),
         Cat({Hex("01 0200 02"), Ascii("cd"), Hex("03"), Ascii("1.0")})},
        {"car stream", true,
         ClientMessage(msg::Stream{{2, 1, 0}, {NetValue(Bytes{0xAA, 0xBB}), NetValue(int32_t{2})}}),
         Hex("0C 02000000 01000000 00 02 05 0200 AABB 02 02000000")},
        {"player properties with a deletion", true,
         ClientMessage(
             msg::SetPlayerProperties{7, {{"nickname", NetValue("Bo")}, {"spawn", NetValue()}}}),
         Cat({Hex("09 07000000 02 08"), Ascii("nickname"), Hex("04 0200"), Ascii("Bo"), Hex("05"),
              Ascii("spawn"), Hex("00")})},
        {"typed values", true,
         ClientMessage(
             msg::Call{{3, 9, 1},
                       RpcTarget::All,
                       "Lights",
                       {NetValue(true), NetValue(1.0f), NetValue(engine::Vector3{1, 0, -2}),
                        NetValue(engine::Quaternion{0, 0, 0, 1})}}),
         Cat({Hex("0D 03000000 09000000 01 01 06"), Ascii("Lights"),
              Hex("04 0101 030000803F 06 0000803F 00000000 000000C0 07 00000000 00000000 00000000 "
                  "0000803F")})},
        {"master call relayed", false,
         ServerMessage(msg::CallRelay{{0, 5, 0}, 3, "StartCountDown", {}}),
         Cat({Hex("4E 00000000 05000000 00 03000000 0E"), Ascii("StartCountDown"), Hex("00")})},
        {"master changed", false, ServerMessage(msg::MasterChanged{4}), Hex("4A 04000000")},
        {"room closed by its master", false, ServerMessage(msg::RoomStateChanged{false, true, 4}),
         Hex("48 04000000 00 01")},
        {"room property set by player 4", false,
         ServerMessage(msg::RoomPropertiesChanged{4, {{"room_map", NetValue("m2")}}}),
         Cat({Hex("47 04000000 01 08"), Ascii("room_map"), Hex("04 0200"), Ascii("m2")})},
    };
}

// The visit reaches the client or server variant held inside, and overload resolution then picks
// the matching Encode.
Bytes EncodeAny(const Golden& g) {
    return std::visit([](const auto& m) { return Encode(m); }, g.message);
}

// Each direction has its own decoder, and a server message given to the client decoder is refused,
// so the flag decides which one is asked.
bool Decodes(const Golden& g, const Bytes& b) {
    return g.fromClient ? DecodeClientMessage(b.data(), b.size()).has_value()
                        : DecodeServerMessage(b.data(), b.size()).has_value();
}

// Returns an empty buffer when decoding fails, which no golden message can equal.
Bytes Reencode(const Golden& g, const Bytes& b) {
    if (g.fromClient) {
        auto m = DecodeClientMessage(b.data(), b.size());
        return m ? Encode(*m) : Bytes{};
    }
    auto m = DecodeServerMessage(b.data(), b.size());
    return m ? Encode(*m) : Bytes{};
}

}  // namespace

TEST(Codec, GoldenBytes) {
    for (const auto& g : Goldens()) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(EncodeAny(g), g.bytes);
        // Measure must predict the encoded size exactly, byte for byte.
        EXPECT_EQ(std::visit([](const auto& m) { return Measure(m); }, g.message), g.bytes.size());
        EXPECT_EQ(Reencode(g, g.bytes), g.bytes) << "decoding gives back the same message";
    }
}

TEST(Codec, DecodedFieldsMatch) {
    // Neighbouring numbers differ (3 for the lobby type, 4 for the player limit), so two fields
    // swapped in the decoder would show, which a round trip alone could hide.
    auto b = Encode(ClientMessage(
        msg::JoinRandomRoom{{"", 3},
                            {{"room_type", NetValue(int32_t{6})}, {"room_map", NetValue("m1")}},
                            4,
                            {"Ann", {{"player_car", NetValue("c1")}}}}));
    auto m = DecodeClientMessage(b.data(), b.size());
    // Must be an assertion that stops the test, because the next line dereferences the result.
    ASSERT_TRUE(m);
    const auto& j = std::get<msg::JoinRandomRoom>(*m);
    EXPECT_EQ(j.lobby.type, 3);
    EXPECT_EQ(j.expectedMaxPlayers, 4);
    EXPECT_EQ(j.expected.at("room_type").asInt(), 6);
    EXPECT_EQ(j.expected.at("room_map").asString(), "m1");
    EXPECT_EQ(j.player.nickname, "Ann");
    EXPECT_EQ(j.player.properties.at("player_car").asString(), "c1");
}

// Tries each proper prefix, the empty one included, so a decoder that reads a field without
// checking what is left fails at that length.
TEST(Codec, EveryTruncationIsRefused) {
    for (const auto& g : Goldens()) {
        SCOPED_TRACE(g.name);
        for (size_t n = 0; n < g.bytes.size(); ++n)
            EXPECT_FALSE(Decodes(g, Bytes(g.bytes.begin(), g.bytes.begin() + n))) << "length " << n;
        // The decoder must also use up its input: a complete message with one more byte after it
        // is not a message.
        Bytes longer = g.bytes;
        longer.push_back(0);
        EXPECT_FALSE(Decodes(g, longer)) << "trailing byte";
    }
}

// Refusing other spellings of a message leaves it one encoding, which the comparison in
// RandomMutationsNeverBreakTheDecoder relies on.
TEST(Codec, NonCanonicalAndOverLimitInputIsRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Each case breaks one rule. In "string longer than the packet" the length FFFF promises 65535
    // bytes but only 41 follows, so the length has to be checked against the rest of the input
    // before it is used. In "property keys out of order" b precedes a; keys must rise strictly,
    // which rules out duplicates as well.
    const std::vector<Case> cases = {
        {"bool other than 0 or 1", Hex("08 02 01")},
        {"unknown message type", Hex("3F")},
        {"server message sent to the server", Hex("4A 04000000")},
        {"value count over the limit", Cat({Hex("0C 02000000 01000000 00 FF"), Bytes(255, 0x02)})},
        {"null value in a stream", Hex("0C 02000000 01000000 00 01 00")},
        {"unknown value type", Hex("0C 02000000 01000000 00 01 08")},
        {"string longer than the packet", Hex("0C 02000000 01000000 00 01 04 FFFF 41")},
        {"property keys out of order",
         Cat({Hex("07 02 01"), Ascii("b"), Hex("02 01000000 01"), Ascii("a"), Hex("02 01000000")})},
        {"duplicate property key",
         Cat({Hex("07 02 01"), Ascii("a"), Hex("02 01000000 01"), Ascii("a"), Hex("02 01000000")})},
        {"control character in a name", Cat({Hex("05 02"), Ascii("a\n"), Hex("00 00")})},
        {"empty room name", Hex("05 00 00 00")},
        {"object with no views", Cat({Hex("0A 00000000 01000000 03"), Ascii("car"), Hex("00"),
                                      Bytes(28, 0), Hex("00 00")})},
        {"call target out of range",
         Cat({Hex("0D 00000000 01000000 00 03 01"), Ascii("a"), Hex("00")})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeClientMessage(c.bytes.data(), c.bytes.size()).has_value()) << c.name;
}

// An encoder that let these through would produce packets the other side drops. It reports a
// refusal with an empty buffer, and Measure reports it with 0, so callers have to check before
// sending.
TEST(Codec, WriterRefusesWhatTheReaderWouldRefuse) {
    EXPECT_TRUE(Encode(ClientMessage(msg::JoinRoom{std::string(65, 'r'), {}})).empty());
    EXPECT_TRUE(
        Encode(ClientMessage(msg::Stream{{1, 1, 0}, Values(33, NetValue(int32_t{1}))})).empty());
    EXPECT_TRUE(Encode(ClientMessage(msg::Stream{{1, 1, 0}, {NetValue(Bytes(4097, 0))}})).empty());
    EXPECT_TRUE(Encode(ClientMessage(msg::Stream{{1, 1, 0}, {NetValue()}})).empty());
    EXPECT_EQ(Measure(ClientMessage(msg::JoinRoom{"", {}})), 0u);
}

TEST(Codec, RandomMutationsNeverBreakTheDecoder) {
    // A fixed seed makes mt19937 give the same sequence in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (const auto& g : Goldens()) {
        for (int i = 0; i < 2000; ++i) {
            Bytes b = g.bytes;
            const int edits = 1 + static_cast<int>(rng() % 4);
            // Edits overwrite bytes and never change the length. Two may hit the same place or
            // write the value already there, so some inputs stay valid, and the check below needs
            // those.
            for (int e = 0; e < edits; ++e) b[rng() % b.size()] = static_cast<uint8_t>(rng());
            // Whatever decodes must encode back to the very same bytes.
            Bytes again = Reencode(g, b);
            // Most of the value lies in getting here without a crash; refused input gives an empty
            // buffer and needs no further check.
            if (Decodes(g, b)) {
                EXPECT_EQ(again, b);
            }
        }
    }
}

// A null value in the changes means "delete": a is removed, b is overwritten and c is added, all
// in one merge.
TEST(Properties, MergeDeletesNullKeysAndMatchChecksEveryExpectedKey) {
    Properties p{{"a", NetValue(int32_t{1})}, {"b", NetValue("x")}};
    MergeProperties(p, {{"a", NetValue()}, {"c", NetValue(2.5f)}, {"b", NetValue("y")}});
    EXPECT_EQ(p.count("a"), 0u);
    EXPECT_EQ(p.at("b").asString(), "y");
    EXPECT_FLOAT_EQ(p.at("c").asFloat(), 2.5f);
    EXPECT_TRUE(PropertiesMatch(p, {{"b", NetValue("y")}}));
    // b matches but a was deleted above, and one missing key is enough to fail the match.
    EXPECT_FALSE(PropertiesMatch(p, {{"b", NetValue("y")}, {"a", NetValue(int32_t{1})}}));
    EXPECT_FALSE(PropertiesMatch(p, {{"c", NetValue(int32_t{2})}})) << "types must agree";
    // Reading a value as the wrong type gives the caller's fallback, with no conversion of 3 to
    // text.
    EXPECT_EQ(NetValue(int32_t{3}).asString("none"), "none");
}
