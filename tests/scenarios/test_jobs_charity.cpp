// The cash machine and the homeless man as a new player meets them, through the real game: the
// machine pays more with the charity bonus, a donation needs the money, raises the bonus up to
// its cap, and the money in a struck man's hat can be taken once.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

#ifdef CD_TOOL_BINARY

using nlohmann::json;
using scenario::FieldOf;

namespace {

// Stores the charity bonus (a hashed float) and the money in a fresh save.
void Prepare(const std::string& dir, const std::string& bonus, const std::string& money) {
    // The bonus is stored under a hashed name, so the tool itself is asked for the key. A fatal
    // assertion here returns from this helper only; the calling test goes on.
    auto hash =
        scenario::Run(CD_TOOL_BINARY, {"--data-dir", dir, "prefs", "hash", "charity_bonus"});
    ASSERT_EQ(hash.exitCode, 0) << hash.err;
    // Cuts the line end off the printed key, which must match exactly as an argument. If the
    // output is all whitespace, the search gives npos, and npos + 1 wraps to 0, so the key is
    // empty.
    std::string key = hash.out.substr(0, hash.out.find_last_not_of("\n\r ") + 1);
    ASSERT_EQ(scenario::Run(CD_TOOL_BINARY, {"--data-dir", dir, "prefs", "set-float", key, bonus})
                  .exitCode,
              0);
    ASSERT_EQ(scenario::Run(CD_TOOL_BINARY, {"--data-dir", dir, "prefs", "money", "--set", money})
                  .exitCode,
              0);
}
// Reads the bonus back from the save through the same hashed key as Prepare. It returns a value,
// so it can't use fatal assertions: a key the tool can't get reads as 0, and text that is no
// number makes std::stof throw.
float Bonus(const std::string& dir) {
    auto hash =
        scenario::Run(CD_TOOL_BINARY, {"--data-dir", dir, "prefs", "hash", "charity_bonus"});
    std::string key = hash.out.substr(0, hash.out.find_last_not_of("\n\r ") + 1);
    auto got = scenario::Run(CD_TOOL_BINARY, {"--data-dir", dir, "prefs", "get", key});
    return got.exitCode == 0 ? std::stof(got.out) : 0.0f;
}

// Each of these script pieces ends with a newline, so they can be joined in any order. The wait
// after a teleport gives the game time to notice the player and open the dialog before a button is
// pressed.
const char* kAtTheMachine = "teleport player 131 0 82.6 0\nwait 1.5\n";
const char* kUseTheMachine = "press Mission Canvas/Enter Dialog/Start/Start Button\nwait 0.5\n";
const char* kAtTheMan = "teleport player 81.8 0 113 180\nwait 1.5\n";
const char* kAway = "teleport player 90 0 100 0\nwait 0.5\n";
const char* kDonate = "press Charity Canvas/Enter Dialog/Start/Start Button\nwait 0.5\n";

}  // namespace

// The pay is a base of 100 plus the bonus and the spread: 100 + 50 + 3 = 153. The spread is set
// before the player reaches the machine, so that the offer already includes it.
TEST(JobsCharity, WithABonusOf50AndASpreadOf3TheMachinePays153) {
    scenario::TempDir data;
    Prepare(data.path(), "50", "1000");
    auto r = scenario::RunScript(
        data.path(),
        std::string("wait 0.5\ncall Traffic/Traffic Controller TrafficController SetPopulated "
                    "false\nset Cash Machine Bankomat generatedRewardSpread 3\n") +
            kAtTheMachine + "ui\ndump\n" + kUseTheMachine + "dump\nquit\n",
        {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("money");
    ASSERT_EQ(dumps.size(), 2u);
    // The first dump comes before the button and the second after it, so the difference is the pay
    // alone, whatever the starting money.
    EXPECT_EQ(dumps[1]["money"].get<int>() - dumps[0]["money"].get<int>(), 153);
    bool offered = false;
    // The ui line was taken before the start, so this checks the reward offered, which must equal
    // the one paid.
    const json ui = r.Lines("ui").at(0);
    for (const json& e : ui["ui"]["elements"])
        offered = offered || e.value("text", "") == "Reward: 153";
    EXPECT_TRUE(offered);
}

TEST(JobsCharity, ADonationNeedsTheMoneyAndRaisesTheBonusUpToItsCap) {
    scenario::TempDir data;
    // Both values sit just at a limit: 99 is one short of the donation, and 195 + 10 = 205 goes
    // past the cap of 200.
    Prepare(data.path(), "195", "99");
    // 99: the donation is refused and nothing starts. 100: taken, the bonus +10 (capped at
    // 200); half an hour later a second one leaves it at 200.
    const std::string script =
        std::string(
            "wait 0.5\ncall Traffic/Traffic Controller TrafficController SetPopulated false\n") +
        kAtTheMan + kDonate + "dump\ninspect Homeless Guy\n" + kAway + "quit\n";
    auto refused = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(refused.exitCode, 0) << refused.err;
    EXPECT_EQ(refused.Lines("money").at(0)["money"], 99);
    EXPECT_FALSE(
        FieldOf(refused.Lines("inspect").at(0), "HomelessGuyMission", "Finished").get<bool>());
    // Read after the game has quit, so it shows what was saved: a refused donation leaves the
    // bonus alone.
    EXPECT_FLOAT_EQ(Bonus(data.path()), 195.0f);

    // The same save is used again, so the bonus is still 195 and only the money changes. 300
    // covers two donations and leaves 100.
    ASSERT_EQ(
        scenario::Run(CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "money", "--set", "300"})
            .exitCode,
        0);
    // The player walks away, the clock jumps 1801 s, one second past the half hour, and he comes
    // back to a fresh dialog. Without the jump the man would still be resting and the second press
    // would pay nothing.
    auto given = scenario::RunScript(
        data.path(),
        std::string(
            "wait 0.5\ncall Traffic/Traffic Controller TrafficController SetPopulated false\n") +
            kAtTheMan + kDonate + "dump\n" + kAway + "clock +1801\n" + kAtTheMan + kDonate +
            "dump\nquit\n",
        {"--scene", "city"});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    auto dumps = given.Lines("money");
    ASSERT_EQ(dumps.size(), 2u);
    // 300 - 100 = 200 after the first donation, 200 - 100 = 100 after the second: the capped bonus
    // doesn't stop the money being taken.
    EXPECT_EQ(dumps[0]["money"], 200);
    EXPECT_EQ(dumps[1]["money"], 100);
    EXPECT_FLOAT_EQ(Bonus(data.path()), 200.0f);
}

TEST(JobsCharity, AStruckMansHatPays500Once) {
    scenario::TempDir data;
    const std::string swing = "press Weapon Canvas/Fire Button\nwait 0.7\n";
    // The bat is picked up first, then the view is turned down for 3.5 s and released so the swing
    // meets the man. The first dump comes before the blow, the second after the hat is emptied,
    // the third after another blow.
    auto r =
        scenario::RunScript(data.path(),
                            std::string(R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
teleport player 105 0 88 0
wait 1
interact Take Thumb
teleport player 84.4 0 111 270
hold look-y -1
wait 3.5
hold look-y 0
wait 1
dump
)") + swing + "wait 1\ninspect Homeless Guy/Man\ninteract Take Hat Thumb\nwait 0.5\ndump\n" +
                                "wait 0.5\n" + swing +
                                "wait 1\ninspect Homeless Guy/Hat/Take Hat Thumb\ndump\nquit\n",
                            {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("money");
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(dumps.size(), 3u);
    ASSERT_EQ(inspects.size(), 2u);
    EXPECT_TRUE(FieldOf(inspects[0], "Homeless", "IsDead").get<bool>());
    // Measured against the dump before the blow, so the 500 covers the strike and the hat
    // together.
    EXPECT_EQ(dumps[1]["money"].get<int>(), dumps[0]["money"].get<int>() + 500);
    // Struck again: the hat is empty now and its button stays away.
    EXPECT_FALSE(inspects[1]["active"].get<bool>());
    EXPECT_EQ(dumps[2]["money"], dumps[1]["money"]);
}

#endif
