// The bus relay placed in the city: a control bound to its SwitchScene reloads through the
// loading screen, as the online screens' exit buttons will.
#include <gtest/gtest.h>

#include "GameScript.h"
#include "ProcessRunner.h"

#ifdef CD_GAME_BINARY

TEST(BusEvents, SwitchSceneOnTheRelayLoadsThatSceneThroughTheLoadingScreen) {
    scenario::TempDir dir;
    auto run = scenario::RunScript(
        dir.path(),
        "wait 0.5\ncall \"Global Events\" GlobalEventsBehaviour SwitchScene 1\nwait 6\n",
        {"--trace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> order;
    for (const auto& e : run.Lines("event")) {
        if (e["event"] == "onIntentToSwitchScene") order.push_back("intent " + e["args"][0].dump());
        if (e["event"] == "sceneLoaded") order.push_back(e["args"][0].get<std::string>());
    }
    const std::vector<std::string> expected = {"City", "intent 1", "Loading", "City"};
    EXPECT_EQ(order, expected);
}

#endif
