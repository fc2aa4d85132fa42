// A single-player race through the real game: the player drives into the start circle of the
// waterfront circuit, starts, three AI drivers in random catalogue cars line up with him, the
// countdown runs 3-2-1-GO, everyone drives the lap and finishes (the player's own car on the AI's
// route, as a stand-in for his hands), the race pays by place and stores the best lap, and leaving
// puts him back in his own car where the race copy stopped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

namespace {

const nlohmann::json* Component(const nlohmann::json& inspect, const std::string& type) {
    for (const auto& c : inspect["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

std::string Text(const nlohmann::json& inspect) {
    const nlohmann::json* t = Component(inspect, "Text");
    return t ? (*t)["text"].get<std::string>() : std::string();
}

TEST(Races, AgainstThreeAIDriversFromTheStartCircleToTheFlagAndBack) {
    scenario::TempDir data;
    std::string script = scenario::kGetIntoTheCar;
    script += R"(teleport car 2 0.7 -200 0
wait 1
dump
press Race Canvas/Enter Dialog/Start/Start Button
inspect Race Canvas/Countdown
wait 1
inspect Race Canvas/Countdown
wait 2
inspect Race Canvas/Countdown
find RaceCar
wait 8
set "Player Race Car" AICarController ControlCar true
find TrafficCar
wait 40
inspect Races/Waterfront circuit/Opponent 1
inspect Races/Waterfront circuit/Opponent 2
inspect Races/Waterfront circuit/Opponent 3
wait 40
inspect Races/Waterfront circuit
inspect Race Canvas/Race Panel/Best Millis
press Race Canvas/Finished Popup/Leave Button
wait 1
find RaceCar
dump
)";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(inspects.size(), 8u);
    EXPECT_EQ(Text(inspects[0]), "3");
    EXPECT_EQ(Text(inspects[1]), "2");
    EXPECT_EQ(Text(inspects[2]), "GO");

    auto finds = r.Lines("find");
    ASSERT_EQ(finds.size(), 3u);
    EXPECT_EQ(finds[0]["paths"].size(), 4u) << finds[0].dump();
    EXPECT_TRUE(finds[1]["paths"].empty()) << "the race has its streets to itself";
    // The player's copy sets off 8 s late (the race ends when he crosses the line). 48 s after
    // "GO" every AI driver has driven the whole circuit (about 440 m round two blocks, at over
    // 35 km/h on average) and crossed the line, each in its own lane off a grid whose rows left
    // in turn.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("Opponent " + std::to_string(k + 1));
        const nlohmann::json* car = Component(inspects[3 + k], "RaceCar");
        const nlohmann::json* ai = Component(inspects[3 + k], "AICarController");
        ASSERT_TRUE(car && ai) << inspects[3 + k].dump();
        EXPECT_GE((*ai)["lap"].get<int>(), 1) << "finished the lap";
        // Its race run, it has pulled up past the line and no longer drives on.
        EXPECT_TRUE((*car)["Finished"].get<bool>());
        EXPECT_FALSE((*ai)["ControlCar"].get<bool>());
        EXPECT_GT((*car)["totalWaypointsPassedDistance"].get<float>(), 400.0f);
    }

    const nlohmann::json* race = Component(inspects[6], "SinglePlayerRace");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ((*race)["CurrentStage"], "FINISHED");
    EXPECT_TRUE((*race)["Success"].get<bool>());
    const float best = (*race)["bestTime"].get<float>();
    EXPECT_GT(best, 20.0f);
    EXPECT_EQ(Text(inspects[7]).size(), 4u) << "the best lap's thousandths: " << Text(inspects[7]);

    EXPECT_TRUE(finds[2]["paths"].empty()) << "leaving removes every race car";
    auto dumps = r.Lines("t");
    ASSERT_FALSE(dumps.empty());
    const auto& last = dumps.back();
    const int paid = last["money"].get<int>() - dumps.front()["money"].get<int>();
    EXPECT_TRUE(paid == 500 || paid == 250 || paid == 125 || paid == 62)
        << "paid by place: " << paid;
    EXPECT_EQ(last["car"]["id"], "hatchback") << "back in his own car";
    EXPECT_NEAR(last["car"]["position"][2].get<float>(), -188.0f, 30.0f)
        << "where the race copy stopped, by the finish line";

    // The best lap is kept in the save for the next race.
    auto prefs = scenario::Run(
        CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "get", "race_waterfront_best_time"});
    EXPECT_NE(prefs.out.find(std::to_string(static_cast<int>(best))), std::string::npos)
        << prefs.out;
}

}  // namespace
