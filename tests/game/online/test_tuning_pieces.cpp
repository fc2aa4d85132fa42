// Tuning text in 255-unit pieces: piece counts at the edges, surrogate pairs kept whole,
// re-assembly up to the first gap, and deletion of a longer text's leftover pieces.
#include <gtest/gtest.h>

#include "game/core/Utf16.h"
#include "game/online/TuningPieces.h"

using engine::net::NetValue;
using engine::net::Properties;

namespace {
// Turns the split pieces into the property map that joining reads. Joining therefore has to find
// the pieces by key and cannot rely on the order in which they were split.
Properties Published(const std::vector<std::pair<std::string, std::string>>& pieces) {
    Properties p;
    for (auto& [k, v] : pieces) p[k] = NetValue(v);
    return p;
}
}  // namespace

TEST(TuningPieces, CountsAndLengthsAtTheEdges) {
    struct Case {
        size_t length;
        std::vector<size_t> pieceLengths;
    };
    // The count is the length divided by 255, rounded up: 256 needs a second piece of one unit,
    // while 510 fills two exactly with no empty third. An empty text has no pieces at all.
    const Case cases[] = {{0, {}},         {1, {1}},          {255, {255}},
                          {256, {255, 1}}, {510, {255, 255}}, {511, {255, 255, 1}}};
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        const auto pieces = game::SplitTuningState(text);
        // This has to be an ASSERT, since the loop below indexes the expected lengths by the
        // actual pieces.
        ASSERT_EQ(pieces.size(), c.pieceLengths.size()) << c.length;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].first, "tuning_state_part" + std::to_string(i));
            EXPECT_EQ(pieces[i].second.size(), c.pieceLengths[i]);
        }
        EXPECT_EQ(game::JoinTuningState(Published(pieces)), text);
    }
}

TEST(TuningPieces, NeverSplitsASurrogatePairAndCountsUtf16Units) {
    // 254 units, then a pair that would straddle the 255 boundary.
    const std::string text =
        std::string(254, 'a') + "\xF0\x9F\x98\x80" + "b" + std::string(300, 'c');
    const auto pieces = game::SplitTuningState(text);
    // The first piece stops at 254 because the pair would end at 256. The second takes the pair,
    // the b and 252 of the c's, 2 + 1 + 252 = 255 units, and the last 48 c's make the third.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].second, std::string(254, 'a'));
    // Five bytes are four for the pair plus the b. The literal is in two parts because b is a hex
    // digit and would otherwise be read into the escape before it.
    EXPECT_EQ(pieces[1].second.substr(0, 5),
              "\xF0\x9F\x98\x80"
              "b");
    for (auto& [k, piece] : pieces) {
        // The limit is on UTF-16 units, not bytes: the second piece is 255 units but 257 bytes
        // long, so checking size() here would fail.
        EXPECT_LE(game::Utf16Length(piece), 255u) << k;
        // A piece holding only part of a character would not come back unchanged from the trip
        // through UTF-16.
        EXPECT_EQ(game::Utf16ToUtf8(game::Utf8ToUtf16(piece)), piece) << k << " is not whole text";
    }
    EXPECT_EQ(game::JoinTuningState(Published(pieces)), text);
    // Two-byte characters: 255 of them are 510 bytes but one piece.
    const std::string accents = [] {
        std::string s;
        for (int i = 0; i < 255; ++i) s += "\xC3\xA9";
        return s;
    }();
    EXPECT_EQ(game::SplitTuningState(accents).size(), 1u);
}

TEST(TuningPieces, ReadingStopsAtTheFirstGapOrNonText) {
    Properties p{{"tuning_state_part0", NetValue("ab")},
                 {"tuning_state_part1", NetValue("cd")},
                 {"tuning_state_part3", NetValue("zz")}};
    // Part 2 is missing, so part 3 is not read even though it is present. Skipping the gap would
    // join text that does not belong together.
    EXPECT_EQ(game::JoinTuningState(p), "abcd");
    p["tuning_state_part1"] = NetValue(int32_t{7});  // a hostile peer's wrong type
    // A value that is not text ends the reading just as a missing piece does, and what came before
    // it is kept.
    EXPECT_EQ(game::JoinTuningState(p), "ab");
    EXPECT_EQ(game::JoinTuningState({}), "");
}

TEST(TuningPieces, StalePiecesBeyondTheNewCountAreDeleted) {
    const Properties published{{"tuning_state_part0", NetValue("a")},
                               {"tuning_state_part1", NetValue("b")},
                               {"tuning_state_part2", NetValue("c")},
                               {"tuning_state_part5", NetValue("f")},
                               {"tuning_state_part07", NetValue("x")},
                               {"tuning_state_partx", NetValue("x")},
                               {"nickname", NetValue("n")}};
    // The second argument is the new number of pieces, so indexes from 1 up are stale. Part 5 goes
    // too, although it lies beyond a gap. The names ending in 07 and x are not ones the splitter
    // writes, so they are left alone, as is the nickname.
    const Properties deletions = game::StaleTuningPieces(published, 1);
    EXPECT_EQ(deletions.size(), 3u);
    for (const char* k : {"tuning_state_part1", "tuning_state_part2", "tuning_state_part5"}) {
        ASSERT_TRUE(deletions.count(k)) << k;
        // A deletion is expressed as a key with a null value, so the result can be published like
        // any other change of properties.
        EXPECT_TRUE(deletions.at(k).isNull());
    }
    // With a new count of 0, the case of an empty text, even the first piece is removed.
    EXPECT_TRUE(game::StaleTuningPieces(published, 0).count("tuning_state_part0"));
}
