// Stored text that does not hold what a getter expects: the exact message, an empty result,
// nothing thrown, and the stored text left as it was.
#include <functional>

#include "PrefsFixture.h"
#include "game/core/ExtendedPrefs.h"

using game::ExtendedPrefs;

class RejectedBlobs : public PrefsFixture {};

TEST_F(RejectedBlobs, AreLoggedAndReadAsEmpty) {
    struct Case {
        const char* text;              // stored under "k"
        std::function<size_t()> read;  // elements the getter returned
        const char* message;
    };
    auto ints = [] { return ExtendedPrefs::GetIntArray("k").size(); };
    auto floats = [] { return ExtendedPrefs::GetFloatArray("k").size(); };
    auto vec2 = [] { return ExtendedPrefs::GetVector2Array("k").size(); };
    auto bools = [] { return ExtendedPrefs::GetBoolArray("k").size(); };
    auto strings = [] { return ExtendedPrefs::GetStringArray("k").size(); };
    const Case cases[] = {
        {"AAAAwD8AAADA", ints, "k is not a Int32 array"},    // a Float array
        {"AAAAwD8AAADA", vec2, "k is not a Vector2 array"},  // 2 floats fit one Vector2
        {"AAAAgD8AAABAAABAQA==", vec2, "Corrupt preference file for k"},  // 3 floats do not
        {"AAAAwD8AAA==", floats, "Corrupt preference file for k"},        // ragged: 1 + 7 bytes
        {"", floats, "Corrupt preference file for k"},                    // no tag byte at all
        {"not base64!", floats, "Corrupt preference file for k"},
        {"AAAAwD8AAADA", bools, "k is not a boolean array"},
        {"AgkA", bools, "Corrupt preference file for k"},      // under 5 bytes
        {"Av////8=", bools, "Corrupt preference file for k"},  // negative count
        {"@@@@", bools, "Corrupt preference file for k"},
        {"AwID", strings, "Corrupt preference file for k"},    // no '|'
        {"AwI|ab", strings, "Corrupt preference file for k"},  // '|' before 4 characters
        {"AAAAwD8AAADA|ab", strings, "k is not a string array"},
        {"AwID|abc", strings, "Corrupt preference file for k"},    // second string cut short
        {"A!ID|abc|d", strings, "Corrupt preference file for k"},  // header not base64
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " -> " + c.message);
        Store("k", c.text);
        log.Clear();
        size_t n = 99;
        EXPECT_NO_THROW(n = c.read());
        EXPECT_EQ(n, 0u);
        auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
        EXPECT_EQ(entries[0].text, c.message);
        EXPECT_EQ(Stored("k"), c.text);
    }
}

TEST_F(RejectedBlobs, AbsentKeysAndEmptyArraysSayNothing) {
    EXPECT_TRUE(ExtendedPrefs::GetFloatArray("absent").empty());
    EXPECT_TRUE(ExtendedPrefs::GetBoolArray("absent").empty());
    EXPECT_TRUE(ExtendedPrefs::GetStringArray("absent").empty());
    Store("floats", "AA==");
    Store("strings", "Aw==|");
    EXPECT_TRUE(ExtendedPrefs::GetFloatArray("floats").empty());
    EXPECT_TRUE(ExtendedPrefs::GetStringArray("strings").empty());
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(RejectedBlobs, BoolCountDecidesTheLength) {
    Store("short", "AgkAAACF");  // count 9 but one byte of bits: the rest are false
    Store("long", "AgIAAAD/");   // count 2, eight bits stored: extras dropped
    EXPECT_EQ(ExtendedPrefs::GetBoolArray("short"),
              (std::vector<bool>{true, false, true, false, false, false, false, true, false}));
    EXPECT_EQ(ExtendedPrefs::GetBoolArray("long"), (std::vector<bool>{true, true}));
}

TEST_F(RejectedBlobs, RefusedStringArraysWriteNothing) {
    ExtendedPrefs::SetStringArray("k", std::vector<std::string>{"before"});
    const std::string before = Stored("k");

    EXPECT_FALSE(
        ExtendedPrefs::SetStringArray("k", std::vector<std::string>{"ok", std::string(256, 'x')}));
    EXPECT_TRUE(log.Contains("Strings cannot be longer than 255 characters when setting k",
                             engine::LogLevel::Error));
    // 128 two-byte characters are 128 code units: accepted although 256 bytes long.
    EXPECT_TRUE(ExtendedPrefs::SetStringArray("wide", std::vector<std::string>{[] {
                                                  std::string s;
                                                  for (int i = 0; i < 128; ++i) s += "\xc3\xa9";
                                                  return s;
                                              }()}));
    EXPECT_FALSE(ExtendedPrefs::SetStringArray(
        "k", std::vector<std::optional<std::string>>{"a", std::nullopt}));
    EXPECT_TRUE(log.Contains("Can't save null entries in the string array when setting k",
                             engine::LogLevel::Error));
    EXPECT_EQ(Stored("k"), before);

    EXPECT_TRUE(
        ExtendedPrefs::SetStringArray("k", std::vector<std::string>{std::string(255, 'x')}));
    EXPECT_EQ(ExtendedPrefs::GetStringArray("k"), std::vector<std::string>{std::string(255, 'x')});
}

TEST_F(RejectedBlobs, AnotherKindUnderTheKeyIsRejectedQuietlyAsCorrupt) {
    engine::PlayerPrefs::SetInt("k", 5);  // not a string at all
    EXPECT_TRUE(ExtendedPrefs::GetIntArray("k").empty());
    EXPECT_TRUE(log.Contains("Corrupt preference file for k", engine::LogLevel::Error));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("k"), 5);
}
