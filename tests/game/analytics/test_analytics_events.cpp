// What the analytics manager sends for each notification of the event bus, what buttons and
// remote switches do, and how the desktop service writes and reads its files.
#include <gtest/gtest.h>

#include <functional>

#include "AnalyticsFixture.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Selectable.h"
#include "game/analytics/AnalyticsComponents.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/CarState.h"

namespace analytics_test {
namespace {

using game::GlobalEvents;

class AnalyticsEventsTest : public AnalyticsFixture {
protected:
    // Call this before raising events, as the manager hears only what is raised while it exists
    // and is enabled. The world owns it, so tests need not delete it.
    game::AnalyticsManager* Manager() {
        return engine::GameObject::Create("Analytics")->AddComponent<game::AnalyticsManager>();
    }
};

// Raises every case in turn against one manager, then compares the whole file at once. That
// catches a missing, doubled or misplaced line as well as a wrong one.
TEST_F(AnalyticsEventsTest, EachBusNotificationSendsItsEvent) {
    Manager();
    game::CarState bought;
    bought.id = "sports";
    struct Case {
        std::function<void()> raise;
        std::string line;
    };
    // Null arguments are deliberate: a horn or music event without a car reports "-", and a chat
    // message without its second argument reports "False" and "UNDEFINED". The chat text itself
    // does not appear in the line.
    const Case cases[] = {
        {[] { GlobalEvents::OnCivilianDead(nullptr, nullptr); }, R"("event":"civilian_dead"})"},
        {[] { GlobalEvents::OnTrafficCarDestroyed(nullptr, nullptr); },
         R"("event":"traffic_destroyed"})"},
        {[] { GlobalEvents::OnRestartPressed(); }, R"("event":"restart_pressed"})"},
        {[] { GlobalEvents::OnWatchedRefuelReward(); }, R"("event":"refuel_video"})"},
        {[] { GlobalEvents::OnRefuelCarInGasStation(); }, R"("event":"refuel_gas_station"})"},
        {[] { GlobalEvents::OnPlayerDrowned(); }, R"("event":"player_drowned"})"},
        {[] { GlobalEvents::OnPlayerArrested("speeding"); },
         R"("event":"player_arrested","params":{"reason":"speeding"}})"},
        {[&bought] { GlobalEvents::OnCarBought(&bought); },
         R"("event":"car_bought","params":{"car":"sports"}})"},
        {[&bought] { GlobalEvents::OnWatchedSpeedUpDeliveryReward(&bought); },
         R"("event":"delivering_speeded_up","params":{"car":"sports"}})"},
        {[] { GlobalEvents::OnCarHorn(nullptr); }, R"("event":"car_horn","params":{"car":"-"}})"},
        {[] { GlobalEvents::OnCarMusic(nullptr, true); },
         R"("event":"car_music","params":{"car":"-","playing":true}})"},
        {[] { GlobalEvents::OnChatMessageSent("hello", nullptr); },
         R"("event":"send_chat_message","params":{"is owner":"False","language":"UNDEFINED"}})"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        c.raise();
        expected.push_back(Line(c.line));
    }
    EXPECT_EQ(Lines(), expected);
}

TEST_F(AnalyticsEventsTest, DisabledManagerSendsNothingAndReEnablingSendsOnce) {
    auto* manager = Manager();
    manager->SetEnabled(false);
    GlobalEvents::OnPlayerDrowned();
    EXPECT_TRUE(Lines().empty());
    manager->SetEnabled(true);
    // Enabling twice must not subscribe twice, or the next notification would write two lines
    // instead of one.
    manager->SetEnabled(true);
    GlobalEvents::OnPlayerDrowned();
    EXPECT_EQ(Lines().size(), 1u);
    // Destroying the object has to end the subscription; otherwise the bus would call into a
    // component that no longer exists. The count therefore stays at 1.
    engine::DestroyImmediate(manager->gameObject());
    GlobalEvents::OnPlayerDrowned();
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsEventsTest, CarEventsNameTheCatalogueCarTheyComeFrom) {
    Manager();
    auto* car = engine::GameObject::Create("Car");
    car->AddComponent<game::CarStateHolder>()->state.id = "hatchback";
    auto* radio = engine::GameObject::Create("Radio");
    // The radio holds no car state of its own, so its id can only come from the parent. An object
    // with no such parent, or a null one, gives "-".
    radio->transform()->SetParent(car->transform());
    EXPECT_EQ(game::AnalyticsManager::CarIdOf(radio), "hatchback");
    EXPECT_EQ(game::AnalyticsManager::CarIdOf(engine::GameObject::Create("Loose")), "-");
    EXPECT_EQ(game::AnalyticsManager::CarIdOf(nullptr), "-");
}

TEST_F(AnalyticsEventsTest, ButtonsReportClicksWithTheirArgumentOnlyWhenSet) {
    auto make = [](const char* event, const char* arg) {
        auto* go = engine::GameObject::Create(event);
        auto* button = go->AddComponent<engine::Button>();
        auto* report = go->AddComponent<game::GUIAnalyticsButton>();
        // Both fields are set after AddComponent, so the component has to read them at the click
        // and not when it is added.
        report->eventName = event;
        report->arg = arg;
        return button;
    };
    make("pause_resume", "")->Press();
    auto* share = make("pause_share", "city");
    share->Press();
    // Disabling the report leaves the button itself working: the second press still clicks but
    // writes no line, which is why pause_share is expected once.
    share->GetComponent<game::GUIAnalyticsButton>()->SetEnabled(false);
    share->Press();
    // A click whose scene binding hides the button (Resume, Close) still counts.
    auto* resume = make("pause_close", "");
    // This listener deactivates the object while the click is still being delivered. The report
    // must not lose the click when its object goes inactive halfway through.
    resume->onClick.AddPersistentListener(resume,
                                          [resume] { resume->gameObject()->SetActive(false); });
    resume->Press();
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{Line(R"("event":"pause_resume"})"),
                                        Line(R"("event":"pause_share","params":{"arg":"city"}})"),
                                        Line(R"("event":"pause_close"})")}));
}

TEST_F(AnalyticsEventsTest, RemoteSwitchesReadTheLocalFilesOverTheShippedDefaults) {
    auto& service = game::AnalyticsService::Get();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the service reads it.
    std::ofstream(dir / "defaults.json") << R"({"share_enabled": true, "night": false, "n": 3})";
    service.SetDefaultsFile(dir / "defaults.json");
    service.ReloadRemoteSettings();

    auto* go = engine::GameObject::Create("Switch");
    auto* remote = go->AddComponent<game::RemoteSettingsEvent>();
    std::vector<bool> seen;
    remote->onSettingsActive.AddListener([&seen](bool v) { seen.push_back(v); });
    remote->key = "share_enabled";
    // The key was set after the component had been added. Switching it off and on makes it apply
    // the value under that key.
    remote->SetEnabled(false);
    remote->SetEnabled(true);  // applies at once
    EXPECT_EQ(seen, std::vector<bool>{true});

    // The player's own file wins key by key; a key that is no boolean reads as the default.
    std::ofstream(dir / "remote-settings.json") << R"({"share_enabled": false})";
    service.ReloadRemoteSettings();
    // A reload notifies enabled switches by itself: the player's file turns share_enabled from
    // true to false, which adds the second entry.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // "night" is absent from the player's file, so the false in the defaults file wins over the
    // fallback passed here. "n" holds the number 3, so the caller's fallback is returned.
    EXPECT_FALSE(service.GetRemoteBool("night", true));
    EXPECT_TRUE(service.GetRemoteBool("n", true));
    EXPECT_TRUE(service.GetRemoteBool("missing", true));

    // A broken file is reported and left out; disabled switches hear nothing.
    engine::LogCapture log;
    std::ofstream(dir / "remote-settings.json") << "{broken";
    remote->SetEnabled(false);
    service.ReloadRemoteSettings();
    EXPECT_TRUE(log.Contains("remote-settings.json", engine::LogLevel::Warning));
    // With the broken file left out, the true from the defaults file shows again. Neither the
    // earlier override nor the fallback passed here, both false, may come through.
    EXPECT_TRUE(service.GetRemoteBool("share_enabled", false));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AnalyticsEventsTest, LinesAreValidJsonWhateverAParameterHolds) {
    game::AnalyticsService::Get().SendCustomEvent(
        "player_arrested",
        game::AnalyticsParameterBuilder().Add("reason", std::string("\"quoted\"\n\xff")).Build());
    auto lines = Lines();
    // The line break in the parameter must be written as an escape. A raw one would split the
    // event into two lines and break the one-object-per-line format.
    ASSERT_EQ(lines.size(), 1u);
    // The byte FF is never valid in UTF-8 and is replaced by U+FFFD, encoded as EF BF BD. Those
    // bytes stand in an ordinary literal because raw strings do not process escapes; in the raw
    // parts, \" and \n are the two characters found in the file.
    EXPECT_EQ(lines[0], Line(R"("event":"player_arrested","params":{"reason":"\"quoted\"\n)"
                             "\xEF\xBF\xBD"
                             R"("}})"));
}

TEST_F(AnalyticsEventsTest, AnUnwritableFileDropsEventsWithOneWarning) {
    engine::LogCapture log;
    // The parent directories do not exist and are not created on sending, so opening the file
    // fails.
    game::AnalyticsService::Get().SetDirectory(dir / "no" / "such" / "dir");
    game::AnalyticsService::Get().SendCustomEvent("a");
    game::AnalyticsService::Get().SendCustomEvent("b");
    // The counter covers events handed to the service, not lines that reached the disk, so both
    // count here.
    EXPECT_EQ(game::AnalyticsService::Get().sentCount(), 2);
    EXPECT_TRUE(log.Contains("analytics: cannot write", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace analytics_test
