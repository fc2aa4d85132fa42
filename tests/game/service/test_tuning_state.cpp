// The tuning text form: exact writing, tolerant but total reading, and per-car storage.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/HashedPrefsTag.h"
#include "game/service/TuningController.h"
#include "game/service/TuningState.h"

namespace {

using game::TuningState;

// The key order, the lack of spaces and the short number forms (0.35, and 0 for a whole float) are
// all part of the format, so a change in any of them fails the exact comparison.
constexpr const char* kDefaultText =
    "{\"ChasisColor\":0,\"Wheel\":0,\"WheelColor\":0,\"EngineTear\":0,\"SuspensionTear\":0,"
    "\"BrakesTear\":0,\"NitroTear\":0,\"ClirrensFront\":0.35,\"ClirrensRear\":0.35,"
    "\"GlassTint\":0.5,\"Number\":\"PLAYER\",\"WheelCamber\":0,\"Spoiler\":0,\"Hood\":0,\"Door\":"
    "0}";

// Stricter than ==, which treats 0 and -0 as equal. The text form has to give back the very same
// float.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(TuningText, DefaultStateHasTheExactTextForm) {
    EXPECT_EQ(TuningState{}.Serialize(), kDefaultText);
    EXPECT_EQ(TuningState{}.ToString(), kDefaultText);
    EXPECT_EQ(TuningState::Create(kDefaultText), TuningState{});
}

TEST(TuningText, RoundTripsExactlyFloatsIncluded) {
    TuningState s;
    s.ChasisColor = 3;
    s.Wheel = -1;
    // The ends of the 32-bit range, where a reader that went through a narrower or less exact type
    // would lose the value.
    s.WheelColor = std::numeric_limits<int32_t>::max();
    s.EngineTear = std::numeric_limits<int32_t>::min();
    s.SuspensionTear = 2;
    s.BrakesTear = 1;
    s.NitroTear = 4;
    s.ClirrensFront = 0.1f + 0.2f;  // not the float nearest 0.3
    s.ClirrensRear = 1.0f / 3.0f;
    // The smallest positive float: writing too few digits, or flushing tiny values to zero, would
    // lose it.
    s.GlassTint = std::numeric_limits<float>::denorm_min();
    // Covers what needs escaping (quote, backslash, newline, tab, a control byte), UTF-8
    // characters of two and four bytes, and markup that must pass through unchanged.
    s.Number = "A\"b\\c\n\t\x01 \xC3\xA9 \xF0\x9F\x9A\x97 <b>x</b>";
    s.WheelCamber = -std::numeric_limits<float>::max();
    s.Spoiler = 7;
    s.Hood = 8;
    s.Door = 9;

    std::string text = s.Serialize();
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // text begins with the prefix.
    EXPECT_EQ(text.rfind("{\"ChasisColor\":3,\"Wheel\":-1,\"WheelColor\":2147483647,"
                         "\"EngineTear\":-2147483648,\"SuspensionTear\":2,",
                         0),
              0u)
        << text;
    // Line breaks and tabs may appear only in escaped form, which keeps the stored text on one
    // line.
    EXPECT_EQ(text.find_first_of("\n\t"), std::string::npos) << text;
    TuningState back = TuningState::Create(text);
    EXPECT_EQ(back, s);
    for (auto f : {&TuningState::ClirrensFront, &TuningState::ClirrensRear, &TuningState::GlassTint,
                   &TuningState::WheelCamber})
        EXPECT_TRUE(SameBits(back.*f, s.*f)) << text;
    EXPECT_EQ(back.Serialize(), text);
    EXPECT_EQ(s.Clone(), s);
}

TEST(TuningText, ReadsKeysInAnyOrderIgnoresUnknownKeysAndKeepsDefaults) {
    // Wheel 9 sits inside an unknown object and must not count; only the top-level 5 does. The
    // number too big for any integer is harmless here because its key is unknown and it is never
    // turned into a field.
    TuningState s = TuningState::Create(
        "{ \"Door\": 2, \"future\": {\"Wheel\": 9, \"deep\": [1, {\"x\": null}]}, \"GlassTint\": 1,"
        "  \"Number\": \"ABC\", \"extra\": 1e30, \"big\": 99999999999999999999, \"Wheel\": 5 }");
    TuningState expected;
    expected.Door = 2;
    expected.GlassTint = 1.0f;
    expected.Number = "ABC";
    expected.Wheel = 5;
    EXPECT_EQ(s, expected);
}

TEST(TuningText, UnreadableTextGivesTheDefaultState) {
    // The plate alone is as long as the cap, so the key and quotes around it push the text over.
    std::string longText = "{\"Number\":\"" + std::string(TuningState::kMaxTextSize, 'x') + "\"}";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "PLAYER"},
        {"broken", "{\"Wheel\":1"},
        {"trailing text", "{\"Wheel\":1} x"},
        {"a list", "[{\"Wheel\":1}]"},
        {"a number", "3"},
        {"int above 32 bits", "{\"Wheel\":1,\"Door\":2147483648}"},
        {"int below 32 bits", "{\"Wheel\":1,\"Door\":-2147483649}"},
        {"huge int", "{\"Wheel\":1,\"Door\":123456789012345678901234567890}"},
        {"fraction for an int", "{\"Wheel\":1.5}"},
        {"string for an int", "{\"Wheel\":\"1\"}"},
        {"null for an int", "{\"Wheel\":null}"},
        {"number for the plate", "{\"Number\":5}"},
        {"object for a float", "{\"GlassTint\":{}}"},
        {"float out of range", "{\"GlassTint\":1e39}"},
        {"number beyond any double, even under another key", "{\"x\":1e999}"},
        {"longer than the cap", longText},
    };
    // One bad value rejects the whole text. For {"Wheel":1,"Door":2147483648} the result is the
    // default with Wheel 0, not a half-read state that keeps Wheel 1.
    for (const auto& c : cases) {
        TuningState out;
        std::string error;
        EXPECT_FALSE(TuningState::TryRead(c.text, out, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(TuningState::Create(c.text), TuningState{}) << c.name;
    }
    // The accepted side of the limits above: an empty object is valid and leaves the defaults, and
    // 2147483647 is the largest int that is taken, one below the rejected case.
    EXPECT_EQ(TuningState::Create("{}"), TuningState{});
    EXPECT_EQ(TuningState::Create("{\"Door\":2147483647}").Door, 2147483647);
    EXPECT_EQ(TuningState::Create("{\"GlassTint\":1}").GlassTint,
              1.0f);  // an integer is a float too
}

TEST(TuningText, PlateTextIsBoundedSoEveryWrittenStateReadsBack) {
    TuningState s;
    s.Number = std::string(5000, '\x01') + "\xFF";  // worst case for escaping, and not UTF-8
    std::string text = s.Serialize();
    EXPECT_LE(text.size(), TuningState::kMaxTextSize);
    TuningState back;
    std::string error;
    ASSERT_TRUE(TuningState::TryRead(text, back, error)) << error;
    // Cut to the limit, which also drops the invalid last byte, as it lay far beyond the cut.
    EXPECT_EQ(back.Number, std::string(TuningState::kMaxNumberLength, '\x01'));
    // A pair of UTF-16 units is never split.
    std::string car = "\xF0\x9F\x9A\x97";
    // The emoji counts as two units, so the plate is one over the limit: (max - 1) + 2 = max + 1.
    // Half a character cannot be kept, so all of it goes and max - 1 letters remain.
    std::string plate = std::string(TuningState::kMaxNumberLength - 1, 'a') + car;
    EXPECT_EQ(TuningState::LimitNumber(plate), std::string(TuningState::kMaxNumberLength - 1, 'a'));
    // The lone lead byte has no continuation, so it is replaced by U+FFFD, whose UTF-8 form is EF
    // BF BD.
    EXPECT_EQ(TuningState::LimitNumber("bad\xC3"), "bad\xEF\xBF\xBD");
}

// The preference store is shared by the whole process, so it is closed on both sides of a test to
// keep keys from leaking into the next one.
class TuningStorage : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::Close(); }
    void TearDown() override { engine::PlayerPrefs::Close(); }
};

TEST_F(TuningStorage, StoredUnderTheHashedCarIdAndDefaultWhenAbsentOrBroken) {
    using game::TuningController;
    EXPECT_EQ(TuningController::GetTuningState("car_1"), TuningState{});
    EXPECT_FALSE(
        engine::PlayerPrefs::HasKey(game::HashedPrefsTag("car_1")));  // reading stores nothing

    TuningState s;
    s.ChasisColor = 2;
    engine::PlayerPrefs::SetString(game::HashedPrefsTag("car_1"), s.Serialize());
    EXPECT_EQ(TuningController::GetTuningState("car_1"), s);
    // A catalogue entry can be passed in place of the id. This local type shows that an id member
    // is all that the call needs.
    struct Entry {
        std::string id;
    };
    EXPECT_EQ(TuningController::GetTuningState(Entry{"car_1"}), s);

    // Overwrites a good state, so getting the default back shows that nothing of the earlier value
    // is remembered.
    engine::PlayerPrefs::SetString(game::HashedPrefsTag("car_1"), "{broken");
    EXPECT_EQ(TuningController::GetTuningState("car_1"), TuningState{});
}

}  // namespace
