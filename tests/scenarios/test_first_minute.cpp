// What a new player meets in the first minute, through the real executable: the driver's door
// shutting behind him and from inside, getting out after a restart in the car with presses
// alone, walking and driving with the on-screen controls alone, the manual gearbox's reverse, and
// no exit in mid-air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "ScriptPlay.h"

using nlohmann::json;
using scenario::Distance;
using scenario::Play;
using scenario::ScriptRun;
using scenario::TempDir;

namespace {

// From the start beside the car: two steps to the driver's door, F opens it, E gets in.
const char* kGetIn = R"(wait 0.5
key W down
wait 0.4
key W up
wait 0.6
key F down
key F up
wait 2
key E down
key E up
wait 1
)";

// The match is on the whole string, so `control` must be the full canvas path as the dump lists
// it; a button's name alone gives false.
bool Has(const json& dump, const std::string& control) {
    auto controls = dump["controls"].get<std::vector<std::string>>();
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

bool DriversDoorOpen(const json& dump) {
    return dump["car"]["doors"]["DOOR_FL"].get<bool>();
}

// How far the car went along its own heading (negative: backward).
float AlongHeading(const json& from, const json& to) {
    const float yaw = from["car"]["yaw"].get<float>() * 3.14159265f / 180.0f;
    // Index 0 is x and index 2 is z; the height at index 1 is left out. Yaw 0 points along +z and
    // 90 along +x, so at yaw 90 a move in x from -74 to -80 gives -6 * 1 + 0 = -6, a reverse. Only
    // the yaw of `from` counts, so a turn on the way is not followed.
    const json& a = from["car"]["position"];
    const json& b = to["car"]["position"];
    return (b[0].get<float>() - a[0].get<float>()) * std::sin(yaw) +
           (b[2].get<float>() - a[2].get<float>()) * std::cos(yaw);
}

// Both paths serve the checks through Has; the scripts spell the same paths out in their press
// lines, so a renamed button has to be changed in both places.
const char* kExit = "Car Canvas/Exit Car Button";
const char* kDoor = "Car Canvas/Door Button";

}  // namespace

TEST(FirstMinute, TheDoorButtonsShowWhenThePlayerStandsAtTheCar) {
    TempDir data;
    ScriptRun run =
        Play(data.path(), "wait 0.5\nkey W down\nwait 0.4\nkey W up\nwait 0.6\ndump\nui\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The sizes are asserted before the references below are bound, because indexing an empty
    // vector would be undefined.
    ASSERT_EQ(run.dumps.size(), 1u) << run.err;
    ASSERT_EQ(run.uis.size(), 1u) << run.err;
    const json &dump = run.dumps[0], &ui = run.uis[0];
    auto names = dump["buttons"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(names.begin(), names.end(), "Door FL"), names.end())
        << "at the driver's door";
    const float w = ui["ui"]["screen"][0].get<float>(), h = ui["ui"]["screen"][1].get<float>();
    int shown = 0, onScreen = 0;
    int labelled = 0;
    for (const json& e : ui["ui"]["elements"]) {
        const std::string path = e["path"].get<std::string>();
        // rfind with start 0 can only match at the very beginning, which makes this a "starts
        // with" test.
        if (path.rfind("Interaction Canvas/Container/", 0) != 0) continue;
        // The length check comes first because the sizes are unsigned: for a path shorter than the
        // tail, the subtraction would wrap round to a huge position and compare would throw.
        auto endsWith = [&](const std::string& tail) {
            return path.size() > tail.size() &&
                   path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
        };
        // Labels have to be handled ahead of the "/Button" filter below, which would skip them
        // since their paths end in "/Label".
        if (endsWith("/Button/Label")) {
            labelled += e["text"] == "Open";  // says what a press does
            continue;
        }
        if (!endsWith("/Button")) continue;  // the radio's toggle and its parts
        ++shown;
        EXPECT_GE(e["alpha"].get<float>(), 0.5f) << e.dump() << ": faded in, not a ghost";
        EXPECT_TRUE(e["pressable"].get<bool>()) << e.dump();
        const json& rect = e["rect"];
        const float x = rect[0].get<float>(), y = rect[1].get<float>();
        // The rect is x, y, width, height, and a button counts only when it lies wholly inside the
        // screen: at a width of 1280, one at x 1200 that is 100 wide ends at 1300 and is not
        // counted.
        onScreen +=
            x >= 0 && y >= 0 && x + rect[2].get<float>() <= w && y + rect[3].get<float>() <= h;
    }
    // Every shown button needs a label reading "Open": three buttons with one reading otherwise
    // would give 2 against 3. With no buttons at all 0 equals 0, so the next check is needed too.
    EXPECT_EQ(labelled, shown);
    EXPECT_GE(shown, 1);
    EXPECT_GE(onScreen, 1) << "the buttons of the car in front are on the screen";
}

// The four dumps follow one door through its states: shut after getting in, opened by the screen
// button, closed by F, still shut after driving. The waits of 1.5 s give the door time to finish
// moving before each dump.
TEST(FirstMinute, TheDriversDoorShutsBehindTheDriverAndOpensAndClosesFromInside) {
    TempDir data;
    ScriptRun run = Play(data.path(), std::string(kGetIn) + R"(wait 1
dump
ui
press Car Canvas/Door Button
wait 1.5
dump
key F down
key F up
wait 1.5
dump
hold throttle 1
wait 3
hold throttle 0
dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 4u) << run.err;
    const json &in = run.dumps[0], &opened = run.dumps[1], &closed = run.dumps[2],
               &driven = run.dumps[3];
    ASSERT_TRUE(in["player"]["inCar"].get<bool>());
    EXPECT_FALSE(DriversDoorOpen(in)) << "the door shut behind the driver";
    EXPECT_TRUE(Has(in, kDoor));
    EXPECT_FALSE(Has(in, kExit)) << "the exit button follows the driver's door";
    ASSERT_EQ(run.uis.size(), 1u);
    int doorButtons = 0;
    for (const json& e : run.uis[0]["ui"]["elements"]) {
        const std::string path = e["path"].get<std::string>();
        // Anything pressable below the container counts, without the "/Button" ending asked for in
        // the first test, so another pressable element there would also push the sum past 3.
        doorButtons +=
            path.rfind("Interaction Canvas/Container/", 0) == 0 && e["pressable"].get<bool>();
    }
    EXPECT_EQ(doorButtons, 3) << "at a standstill the car's other three doors have their buttons";
    EXPECT_TRUE(DriversDoorOpen(opened)) << "the on-screen door button opened it";
    EXPECT_TRUE(Has(opened, kExit));
    EXPECT_FALSE(DriversDoorOpen(closed)) << "F closed it again from inside";
    EXPECT_FALSE(Has(closed, kExit));
    EXPECT_FALSE(DriversDoorOpen(driven));
    EXPECT_TRUE(driven["player"]["inCar"].get<bool>());
    EXPECT_GT(Distance(driven["car"]["position"], closed["car"]["position"]), 5.0f)
        << "driving with the door shut";
}

TEST(FirstMinute, ARestartInTheCarThenOutWithPressesAlone) {
    TempDir data;
    // The true at the end of this call goes with reading run.events below; the walk, drive and
    // leave test of the first city passes it for the same purpose.
    ScriptRun run = Play(data.path(), std::string(kGetIn) + R"(hold throttle 1
wait 2
hold throttle 0
hold brake 1
wait 2
hold brake 0
press Pause Canvas/Pause Button
press Pause Canvas/Pause Screen/Restart Button
wait 3
dump
press Car Canvas/Door Button
wait 1.5
press Car Canvas/Exit Car Button
wait 1
dump
)",
                         true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u) << run.err;
    const json &restarted = run.dumps[0], &out = run.dumps[1];
    EXPECT_TRUE(restarted["player"]["inCar"].get<bool>()) << "the restart comes back in the car";
    EXPECT_FALSE(DriversDoorOpen(restarted)) << "with every door shut";
    EXPECT_FALSE(Has(restarted, kExit));
    EXPECT_TRUE(Has(restarted, kDoor)) << "but the door button is there";
    EXPECT_FALSE(out["player"]["inCar"].get<bool>()) << "door, then exit: out with presses alone";
    EXPECT_TRUE(out["player"]["visible"].get<bool>());
    // One event of this name anywhere in the run is enough; neither its place nor the number of
    // times it was raised is checked.
    const bool restartRaised = std::any_of(run.events.begin(), run.events.end(), [](const json& e) {
        return e["event"] == "onRestartPressed";
    });
    EXPECT_TRUE(restartRaised) << "the pause menu's restart goes through the bus";
}

// The first drag of 150 is dumped and then undone by one of -150, so that the stick walks in the
// starting direction, to the car, and the door can be used. The number after "touch" tells the
// fingers apart, which lets finger 2 steer while finger 1 stays on the throttle.
TEST(FirstMinute, WalkAndDriveWithTheOnScreenControlsAlone) {
    TempDir data;
    // No traffic car in the way of the measured drive.
    ScriptRun run =
        Play(data.path(), R"(call Traffic/Traffic Controller TrafficController SetPopulated false
wait 0.5
dump
touch 2 down 640 600
touch 2 move 150 0
touch 2 up
dump
touch 2 down 640 600
touch 2 move -150 0
touch 2 up
touch 1 down FPS Canvas/Joystick
touch 1 move 0 100
wait 0.4
touch 1 up
wait 0.6
dump
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
dump
touch 1 down Car Canvas/Driving Controls/Throttle Pedal
wait 5
dump
touch 1 up
touch 3 down Car Canvas/Driving Controls/Brake Pedal
wait 1.5
touch 3 up
dump
touch 1 down Car Canvas/Driving Controls/Throttle Pedal
touch 2 down Car Canvas/Driving Controls/Steer Right
wait 2
touch 2 up
touch 1 up
dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 7u) << run.err;
    const json &start = run.dumps[0], &looked = run.dumps[1], &walked = run.dumps[2];
    const json &in = run.dumps[3], &driven = run.dumps[4], &braked = run.dumps[5],
               &steered = run.dumps[6];
    // The plain difference is enough here: a yaw that wraps, say from 359 to 4, gives 355 and
    // still passes, and a turn either way counts.
    EXPECT_GT(std::fabs(looked["player"]["yaw"].get<float>() - start["player"]["yaw"].get<float>()),
              2.0f)
        << "dragging the screen turns the view";
    EXPECT_GT(Distance(walked["player"]["position"], start["player"]["position"]), 1.0f)
        << "the on-screen stick walks";
    ASSERT_TRUE(in["player"]["inCar"].get<bool>());
    EXPECT_GT(Distance(driven["car"]["position"], in["car"]["position"]), 20.0f)
        << "the Gas pedal drives";
    // (Held on at a standstill it would reverse, as the automatic does.)
    EXPECT_LT(braked["car"]["speed"].get<float>(), driven["car"]["speed"].get<float>() * 0.6f)
        << "the brake pedal slows the car";
    // The turn is measured from the braked dump, and the throttle is held along with the arrow
    // because a standing car would not change its heading.
    float turned =
        std::fabs(steered["car"]["yaw"].get<float>() - braked["car"]["yaw"].get<float>());
    // Takes the shorter way round the circle: from 350 to 20 the raw difference is 330, and
    // min(330, 30) gives 30.
    turned = std::min(turned, 360.0f - turned);
    EXPECT_GT(turned, 10.0f) << "the right arrow steers";
}

TEST(FirstMinute, TheManualGearboxReversesFromKeysPadAndScreen) {
    // Left Ctrl / Left Shift on the keyboard, LB / RB on a pad (PageDown / PageUp), the
    // on-screen "-" / "+".
    struct Lever {
        std::string down, up;
    };
    const std::vector<Lever> levers = {
        {"key LeftControl down\nkey LeftControl up\n", "key LeftShift down\nkey LeftShift up\n"},
        {"key PageDown down\nkey PageDown up\n", "key PageUp down\nkey PageUp up\n"},
        {"press Car Canvas/Driving Controls/Gear Down\n",
         "press Car Canvas/Driving Controls/Gear Up\n"}};
    // This runs twice, after the lever goes down and again after it goes up. It ends with the
    // brake so that the second gear change does not start at full speed, and its dump is the
    // starting point of the next measurement.
    const std::string drive =
        "wait 0.5\nhold throttle 1\nwait 3\nhold throttle 0\nhold brake 1\nwait 3\nhold brake "
        "0\ndump\n";
    for (const Lever& lever : levers) {
        // Each lever needs its own data directory: a second process on the same one would start in
        // the car, and kGetIn expects to begin on foot beside it.
        TempDir data;
        ScriptRun run = Play(data.path(), std::string(kGetIn) + R"(press Car Canvas/Settings Button
press Settings Canvas/Window/Transmission
press Settings Canvas/Window/Close Button
wait 0.5
dump
hold brake 1
wait 2
hold brake 0
dump
)" + lever.down + drive + lever.up + drive);
        ASSERT_EQ(run.exitCode, 0) << lever.down << run.err;
        ASSERT_EQ(run.dumps.size(), 4u) << run.err;
        EXPECT_LT(std::fabs(AlongHeading(run.dumps[0], run.dumps[1])), 0.5f)
            << "with the manual gearbox braking at a standstill does not reverse";
        // AlongHeading is used instead of Distance because the sign matters: it must come out
        // below -3 here and above 3 after shifting up. Each stretch is measured from the dump
        // before it.
        EXPECT_LT(AlongHeading(run.dumps[1], run.dumps[2]), -3.0f)
            << lever.down << ": reverse, then throttle";
        EXPECT_GT(AlongHeading(run.dumps[2], run.dumps[3]), 3.0f)
            << lever.up << ": first again, forward";
    }
}

// E is pressed just once, in the air. Falling 14 m at 9.81 m/s² would take about 1.7 s, so the
// dump after 0.3 s finds the car still high up and the one 3 s later finds it landed.
TEST(FirstMinute, NobodyGetsOutInMidAirButTheKeyIsKeptTillTheCarLands) {
    TempDir data;
    ScriptRun run = Play(data.path(), std::string(kGetIn) + R"(dump
teleport car -69.2 14 -30
key E down
key E up
wait 0.3
dump
wait 3
dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u) << run.err;
    EXPECT_TRUE(run.dumps[1]["player"]["inCar"].get<bool>()) << "E in mid-air: still in the car";
    const json& landed = run.dumps[2];
    EXPECT_FALSE(landed["player"]["inCar"].get<bool>()) << "the E was kept and taken once landed";
    EXPECT_LT(landed["player"]["position"][1].get<float>(), 2.0f) << "standing on the ground";
}

TEST(FirstMinute, EIsKeptWhileTheDoorSwingsAndOpensAShutDoor) {
    // F then E at once (E during the swing), and E alone at a shut door: both end in the car.
    for (const char* opening :
         {"key F down\nkey F up\nkey E down\nkey E up\n", "key E down\nkey E up\n"}) {
        // Both openings end with the player in the car, and that state is kept in the data
        // directory, so each one starts from a fresh directory.
        TempDir data;
        ScriptRun run =
            Play(data.path(), std::string("wait 0.5\nkey W down\nwait 0.4\nkey W up\nwait 0.6\n") +
                                  opening + "wait 0.2\ndump\nwait 2.5\ndump\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.dumps.size(), 2u) << run.err;
        EXPECT_FALSE(run.dumps[0]["player"]["inCar"].get<bool>())
            << opening << "the door is still swinging";
        EXPECT_TRUE(run.dumps[1]["player"]["inCar"].get<bool>()) << opening << "E was not lost";
    }
}

TEST(FirstMinute, ShiftSprints) {
    // Half a second of W from the same spot, walking and with Left Shift held.
    std::vector<float> walked;
    for (const char* sprint : {"", "key LeftShift down\n"}) {
        TempDir data;
        ScriptRun run =
            Play(data.path(),
                 std::string("wait 0.5\ndump\n") + sprint +
                     "teleport player -80 0.2 -20 0\nkey W down\nwait 0.5\nkey W up\ndump\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.dumps.size(), 2u) << run.err;
        // The walk is measured from the teleport's target, not from the first dump, which was
        // written before the teleport.
        json from = json::array({-80, 0, -20});
        walked.push_back(Distance(run.dumps[1]["player"]["position"], from));
    }
    EXPECT_GT(walked[0], 0.5f);
    // A ratio rather than a fixed length, so a new walking speed does not break the test: a walk
    // of 2 m asks for a sprint of more than 2.5 m.
    EXPECT_GT(walked[1], walked[0] * 1.25f)
        << "walked " << walked[0] << " m, sprinted " << walked[1] << " m";
}

TEST(FirstMinute, ACrashShowsOnTheHudWithTheEnginePowerLeft) {
    TempDir data;
    // Full throttle up the street, then hard right into the buildings.
    ScriptRun run = Play(data.path(), std::string(kGetIn) + R"(ui
hold throttle 1
wait 4
hold steer 1
wait 1.5
hold steer 0
wait 2
hold throttle 0
ui
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.uis.size(), 2u) << run.err;
    // A missing element and one without text both come back as an empty string, so the first check
    // accepts either.
    auto damageText = [](const json& ui) -> std::string {
        for (const json& e : ui["ui"]["elements"])
            if (e["path"] == "Car Canvas/Damage/Value") return e["text"].get<std::string>();
        return "";
    };
    EXPECT_EQ(damageText(run.uis[0]), "") << "a sound car shows no damage";
    const std::string after = damageText(run.uis[1]);
    EXPECT_NE(after.find("Damage "), std::string::npos) << after;
    const size_t power = after.find("engine power ");
    ASSERT_NE(power, std::string::npos) << after;
    // 13 is the length of "engine power ", so stoi starts at the number and stops at the first
    // character that is not a digit: "engine power 85%" would give 85. The assert above keeps npos
    // out of this sum.
    EXPECT_LT(std::stoi(after.substr(power + 13)), 100) << "the power lost is said: " << after;
}

TEST(FirstMinute, TheCityHoldsItsClockMoneyAndBusRelayAndRecordsTheFirstLaunch) {
    TempDir data;
    scenario::RunResult r =
        scenario::Run(CD_GAME_BINARY,
                      {"--headless", "--data-dir", data.path(), "--scene", "city", "--script", [&] {
                           std::string path = data.path() + "/s.txt";
                           // The stream is a temporary that is closed at the end of this
                           // statement, so the script is fully on disk before the lambda returns
                           // its path and the game starts.
                           std::ofstream(path) << "wait 0.1\nfind GameTimer\nfind PlayerMoney\n"
                                                  "find GlobalEventsBehaviour\n";
                           return path;
                       }()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int found = 0;
    for (const std::string& line : r.OutLines()) {
        // With exceptions turned off, a line that is not JSON parses to a discarded value, which
        // is no object, so other output is skipped instead of ending the test.
        json j = json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("find")) continue;
        // Exactly one path per name: a missing object and a second copy both fail.
        EXPECT_EQ(j["paths"].size(), 1u) << line;
        ++found;
    }
    EXPECT_EQ(found, 3);
    // The first launch was stored although nothing asked for the date.
    auto key = scenario::Run(CD_TOOL_BINARY,
                             {"--data-dir", data.path(), "prefs", "hash", "first_launch_date"});
    ASSERT_EQ(key.exitCode, 0) << key.err;
    auto lines = key.OutLines();
    ASSERT_FALSE(lines.empty());
    // The first line printed by "prefs hash" serves as the key for "prefs long", which is why the
    // output is checked for being empty before lines[0] is used.
    auto stored =
        scenario::Run(CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "long", lines[0]});
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    ASSERT_FALSE(stored.OutLines().empty());
    // Two thousand years are over 60 billion even when counted in seconds, too many for a 32-bit
    // int, hence stoll.
    EXPECT_GT(std::stoll(stored.OutLines()[0]), 0) << "ticks since year 1";
}

TEST(FirstMinute, TheWorldButtonsFadeInAsThePlayerComesNear) {
    TempDir data;
    ScriptRun run = Play(data.path(), R"(wait 0.5
teleport player -80 0.2 -20 0
wait 1
ui
teleport player -71.5 0.2 -37 90
wait 0.34
ui
wait 1
ui
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.uis.size(), 3u) << run.err;
    // The least alpha among the shown world buttons (2 when none is shown).
    auto alpha = [](const json& ui) {
        // 2 lies above any real alpha, so it marks "none shown" and also fails the "below 0.5"
        // check, which therefore needs a button that is really there.
        float least = 2;
        for (const json& e : ui["ui"]["elements"]) {
            const std::string path = e["path"].get<std::string>();
            if (path.rfind("Interaction Canvas/Container/", 0) == 0 && e["pressable"].get<bool>())
                least = std::min(least, e["alpha"].get<float>());
        }
        return least;
    };
    EXPECT_EQ(alpha(run.uis[0]), 2.0f) << "far from every car: no buttons";
    EXPECT_LT(alpha(run.uis[1]), 0.5f) << "just come near: fading in";
    EXPECT_GE(alpha(run.uis[2]), 0.5f) << "a second later: shown";
    // This upper bound also rules out the 2 for "none shown", which would pass the check above.
    EXPECT_LE(alpha(run.uis[2]), 1.0f);
}
