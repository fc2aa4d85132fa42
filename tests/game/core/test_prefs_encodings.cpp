// The stored forms of hashed keys, booleans, longs, vectors and arrays, byte for byte.
#include "PrefsFixture.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/HashedPrefsTag.h"

using engine::PlayerPrefs;
using game::ExtendedPrefs;

// Pins the exact keys, integers and text that the prefs helpers produce, then checks that the
// getters turn them back into the same values. Hashed tags are tested on their own; the other
// tests write through the setters and compare either the raw stored text or the getter's result.
// An array is stored as base64 of a tag byte for its kind followed by the data, and a string array
// adds a '|' and its characters. Getters choose between value, fallback and empty result by
// whether the key is present and what it holds.
TEST(HashedPrefsTag, IsTheDecimalHashOfTheUtf16CodeUnits) {
    struct Case {
        const char* name;
        // The length is given because one name contains a zero byte, at which a plain C string
        // would end before the hash could see the rest.
        size_t length;
        const char* key;
    } cases[] = {
        {"abc", 3, "1099313834"},
        {"", 0, "371857150"},
        {"player_money", 12, "929481820"},
        {"charity_bonus", 13, "-2080627186"},    // negative: leading minus sign
        {"\xc3\xa9", 2, "372029253"},            // U+00E9: one code unit, not two bytes
        {"\xf0\x9f\x98\x80x", 5, "1131360249"},  // U+1F600: a surrogate pair, then 'x'
        {"a\0b", 3, "372029373"},                // the walk stops at code unit 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::HashedPrefsTag(std::string_view(c.name, c.length)), c.key) << c.key;
    EXPECT_EQ(game::HashedPrefsTag("a"), game::HashedPrefsTag(std::string_view("a\0b", 3)));
}

class ScalarEncodings : public PrefsFixture {};

TEST_F(ScalarEncodings, LongIsTwoIntegerHalves) {
    ExtendedPrefs::SetLong("k", -2);
    // -2 is FFFFFFFF FFFFFFFE in 64 bits: the low half reads as the int -2, the high half as -1.
    EXPECT_EQ(PlayerPrefs::GetInt("k_lowBits"), -2);
    EXPECT_EQ(PlayerPrefs::GetInt("k_highBits"), -1);
    EXPECT_EQ(ExtendedPrefs::GetLong("k"), -2);
    EXPECT_EQ(ExtendedPrefs::GetLong("absent", -1), -1);
    EXPECT_EQ(ExtendedPrefs::GetLong("absent"), 0);

    // The low half is unsigned: all 32 bits set under a zero high half is not -1.
    PlayerPrefs::SetInt("u_lowBits", -1);
    PlayerPrefs::SetInt("u_highBits", 0);
    // Widening the low half with its sign would fill the high half with ones and give -1 instead.
    EXPECT_EQ(ExtendedPrefs::GetLong("u"), 4294967295LL);

    // Both ends of the range, zero, and 1 << 32, where the low half is 0 and the high half is 1.
    for (int64_t v :
         {INT64_MIN, INT64_MAX, int64_t{0}, int64_t{1} << 32, int64_t{638'000'000'000'000'000}}) {
        ExtendedPrefs::SetLong("r", v);
        EXPECT_EQ(ExtendedPrefs::GetLong("r"), v);
    }
    // A default splits into per-half defaults: only the missing half takes the default's.
    PlayerPrefs::SetInt("half_lowBits", 5);
    // The high half comes from the default -1 and the low half is the stored 5: -4294967296 + 5 =
    // -4294967291.
    EXPECT_EQ(ExtendedPrefs::GetLong("half", -1), int64_t{-1} << 32 | 5);
}

TEST_F(ScalarEncodings, OnlyOneReadsAsTrue) {
    EXPECT_TRUE(ExtendedPrefs::SetBool("b", true));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    EXPECT_TRUE(ExtendedPrefs::GetBool("b"));
    ExtendedPrefs::SetBool("b", false);
    // The fallback 9 shows that a 0 was really written; an absent key would have given 9.
    EXPECT_EQ(PlayerPrefs::GetInt("b", 9), 0);
    PlayerPrefs::SetInt("two", 2);
    // The key is present, so the default true does not apply, and 2 is not 1.
    EXPECT_FALSE(ExtendedPrefs::GetBool("two", true));
    EXPECT_TRUE(ExtendedPrefs::GetBool("absent", true));
    EXPECT_FALSE(ExtendedPrefs::GetBool("absent"));
}

class ArrayEncodings : public PrefsFixture {};

TEST_F(ArrayEncodings, StoredTextIsByteExact) {
    ExtendedPrefs::SetFloatArray("empty_floats", {});
    // The vector type is spelled out because SetStringArray also takes vectors of optional
    // strings, and bare braces would not say which is meant.
    ExtendedPrefs::SetStringArray("empty_strings", std::vector<std::string>{});
    ExtendedPrefs::SetIntArray("ints", {1, -1});
    ExtendedPrefs::SetFloatArray("floats", {1.5f, -2.0f});
    ExtendedPrefs::SetVector3Array("v3", {{1, 2, 3}});
    ExtendedPrefs::SetStringArray("strings", std::vector<std::string>{"ab", "c|d"});
    ExtendedPrefs::SetBoolArray("bools",
                                {true, false, true, false, false, false, false, true, true});
    ExtendedPrefs::SetColor("colour", {1, 0.5f, 0, 1});
    ExtendedPrefs::SetQuaternion("rotation", engine::Quaternion::identity());
    ExtendedPrefs::SetVector2("v2", {1, 2});

    EXPECT_EQ(Stored("empty_floats"), "AA==");
    EXPECT_EQ(Stored("empty_strings"), "Aw==|");
    // Tag 1, then 1 as 01 00 00 00 and -1 as four bytes of FF: 9 bytes, which make 12 characters
    // without padding.
    EXPECT_EQ(Stored("ints"), "AQEAAAD/////");
    EXPECT_EQ(Stored("floats"), "AAAAwD8AAADA");
    EXPECT_EQ(Stored("v3"), "BQAAgD8AAABAAABAQA==");
    // The header bytes are 3, 2, 3: the tag, then the lengths of "ab" and "c|d". The characters
    // follow without separators and are cut by length, so a '|' inside a string needs no escaping.
    EXPECT_EQ(Stored("strings"), "AwID|abc|d");
    // Tag 2, the count 9 in four bytes, then the bits, lowest first: 0x85 is 1 + 4 + 128 for
    // positions 0, 2 and 7, and 0x01 is position 8.
    EXPECT_EQ(Stored("bools"), "AgkAAACFAQ==");  // 9 values: 7 bytes
    // Single values are Float arrays (tag 0), not their own array kinds.
    EXPECT_EQ(Stored("colour"), "AAAAgD8AAAA/AAAAAAAAgD8=");
    EXPECT_EQ(Stored("rotation"), "AAAAAAAAAAAAAAAAAAAAgD8=");
    EXPECT_EQ(Stored("v2"), "AAAAgD8AAABA");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ArrayEncodings, EveryKindReadsBackWhatWasWritten) {
    ExtendedPrefs::SetIntArray("i", {0, INT32_MIN, INT32_MAX});
    ExtendedPrefs::SetFloatArray("f", {0.1f, -0.0f, 1e30f});
    ExtendedPrefs::SetVector2Array("v2", {{1, 2}, {-3, 4.5f}});
    ExtendedPrefs::SetVector3Array("v3", {{1, 2, 3}, {4, 5, 6}});
    ExtendedPrefs::SetQuaternionArray("q", {{0, 0.7071f, 0, 0.7071f}});
    ExtendedPrefs::SetColorArray("c", {{0.25f, 0.5f, 0.75f, 1}, engine::Color::clear()});
    std::vector<bool> bits(17);
    // 17 values need three bytes of bits, and these are the first bit of each, so a slip at a byte
    // boundary shows.
    bits[0] = bits[8] = bits[16] = true;
    ExtendedPrefs::SetBoolArray("b", bits);
    // UTF-16 lengths: U+00E9 is one unit, U+1F600 two.
    std::vector<std::string> strings{"", "plain", "\xc3\xa9t\xc3\xa9", "\xf0\x9f\x98\x80|"};
    ExtendedPrefs::SetStringArray("s", strings);

    EXPECT_EQ(ExtendedPrefs::GetIntArray("i"), (std::vector<int32_t>{0, INT32_MIN, INT32_MAX}));
    EXPECT_EQ(ExtendedPrefs::GetFloatArray("f"), (std::vector<float>{0.1f, -0.0f, 1e30f}));
    EXPECT_EQ(ExtendedPrefs::GetVector2Array("v2"),
              (std::vector<engine::Vector2>{{1, 2}, {-3, 4.5f}}));
    EXPECT_EQ(ExtendedPrefs::GetVector3Array("v3"),
              (std::vector<engine::Vector3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(ExtendedPrefs::GetQuaternionArray("q"),
              (std::vector<engine::Quaternion>{{0, 0.7071f, 0, 0.7071f}}));
    EXPECT_EQ(ExtendedPrefs::GetColorArray("c"),
              (std::vector<engine::Color>{{0.25f, 0.5f, 0.75f, 1}, engine::Color::clear()}));
    EXPECT_EQ(ExtendedPrefs::GetBoolArray("b"), bits);
    EXPECT_EQ(ExtendedPrefs::GetStringArray("s"), strings);
    // Bytes 3, 0, 5, 3, 3: the tag and the lengths in code units. The last string is two units for
    // the emoji and one for '|'. Base64 has no '|', so the first one found ends the header.
    EXPECT_EQ(Stored("s").substr(0, Stored("s").find('|')), "AwAFAwM=");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ArrayEncodings, SingleValuesAndTheirFallbacks) {
    ExtendedPrefs::SetVector3("pos", {1, 2, 3});
    EXPECT_EQ(ExtendedPrefs::GetVector3("pos"), engine::Vector3(1, 2, 3));
    ExtendedPrefs::SetVector2("flat", {4, 5});
    EXPECT_EQ(ExtendedPrefs::GetVector2("flat"), engine::Vector2(4, 5));
    // Two floats are stored under this key, one short of a Vector3.
    EXPECT_EQ(ExtendedPrefs::GetVector3("flat"), engine::Vector3::zero());  // too few values
    EXPECT_EQ(ExtendedPrefs::GetQuaternion("flat"), engine::Quaternion::identity());
    EXPECT_EQ(ExtendedPrefs::GetColor("flat"), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(ExtendedPrefs::GetQuaternion("absent"), engine::Quaternion::identity());
    EXPECT_EQ(ExtendedPrefs::GetVector2("absent", {7, 8}), engine::Vector2(7, 8));
    // The passed default is for absent keys only; a present value that is too short gives zero.
    EXPECT_EQ(ExtendedPrefs::GetVector3("flat", {7, 8, 9}), engine::Vector3::zero());
    EXPECT_EQ(ExtendedPrefs::GetColor("absent", engine::Color::red()), engine::Color::red());
    // Neither an absent key nor too few values counts as an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ArrayEncodings, DefaultSizedGettersFillOnlyAbsentKeys) {
    EXPECT_EQ(ExtendedPrefs::GetIntArray("absent", 7, 3), (std::vector<int32_t>{7, 7, 7}));
    EXPECT_EQ(ExtendedPrefs::GetBoolArray("absent", true, 2), (std::vector<bool>{true, true}));
    EXPECT_EQ(ExtendedPrefs::GetStringArray("absent", "x", 1), std::vector<std::string>{"x"});
    // A negative size gives an empty array.
    EXPECT_TRUE(ExtendedPrefs::GetFloatArray("absent", 1.0f, -4).empty());
    ExtendedPrefs::SetFloatArray("floats", {1.0f});
    // Present but of another kind: rejected, and still empty rather than the default.
    EXPECT_TRUE(ExtendedPrefs::GetIntArray("floats", 7, 3).empty());
    ExtendedPrefs::SetIntArray("ints", {});
    // An empty array that was stored is a value, so it is not filled with three sevens.
    EXPECT_TRUE(ExtendedPrefs::GetIntArray("ints", 7, 3).empty());
}

TEST_F(ArrayEncodings, ShowArrayTypeNamesTheStoredTag) {
    ExtendedPrefs::SetVector3Array("v", {});
    ExtendedPrefs::SetStringArray("s", std::vector<std::string>{"a|b"});
    Store("empty", "");
    ExtendedPrefs::ShowArrayType("v");
    ExtendedPrefs::ShowArrayType("s");
    ExtendedPrefs::ShowArrayType("empty");
    ExtendedPrefs::ShowArrayType("absent");
    auto entries = log.Entries();
    // Four calls but two entries: empty text and an absent key log nothing.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "v is a Vector3 array");
    EXPECT_EQ(entries[1].text, "s is a String array");
}
