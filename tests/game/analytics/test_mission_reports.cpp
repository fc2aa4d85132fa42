// Mission and pickup events as analytics lines, and the achievements and scores the end of a
// mission brings: exact mission types, the best lap as the score.
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "engine/runtime/GameObject.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/GameServices.h"
#include "game/analytics/GameServicesAchievements.h"
#include "game/core/GlobalEvents.h"
#include "game/missions/Mission.h"
#include "game/world/WorldPickupItem.h"

namespace analytics_test {
namespace {

// A mission reporting whatever type name the test gives it.
class NamedMission : public game::Mission {
public:
    // The type is plain data here, so a test can pose as any mission kind without building the
    // real class.
    std::string typeName = "NamedMission";
    std::string TypeName() const override { return typeName; }
    // The hooks are left empty so that a mission does nothing by itself; what the tests observe
    // comes from the global events they raise by hand.
    void OnMissionStart() override {}
    void OnMissionEnd(bool) override {}
    void OnReward() override {}
    void OnMissionReset() override {}
    void OnMissionDisable() override {}
};

class MissionReportsTest : public AnalyticsFixture {
protected:
    // Type and id are set independently, because the code under test looks at both and a test may
    // need to vary just one of them.
    NamedMission* MakeMission(const std::string& type, const std::string& id) {
        auto* m = engine::GameObject::Create(id)->AddComponent<NamedMission>();
        m->typeName = type;
        m->missionID = id;
        return m;
    }
};

TEST_F(MissionReportsTest, MissionsAndPickupsAreReportedByIdAndKind) {
    // The manager has to exist before the first event is raised, or that event would have no one
    // to turn it into a line.
    engine::GameObject::Create("Analytics")->AddComponent<game::AnalyticsManager>();
    auto* mission = MakeMission("InstantRewardMission", "cash_bonus");
    auto* pickup = engine::GameObject::Create("Coin")->AddComponent<game::MoneyPickup>();
    game::GlobalEvents::OnMissionStart(mission);
    // The flag alone decides the line: the same mission gives mission_complete for true and
    // mission_fail for false.
    game::GlobalEvents::OnMissionEnd(mission, true);
    game::GlobalEvents::OnMissionEnd(mission, false);
    // The pickup is named by its kind, so the line says MoneyPickup although the object is called
    // Coin.
    game::GlobalEvents::OnWorldItemPickedUp(pickup);
    // Comparing the whole list also fixes the order of the lines and rules out extra ones.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  Line(R"("event":"mission_start","params":{"mission":"cash_bonus"}})"),
                  Line(R"("event":"mission_complete","params":{"mission":"cash_bonus"}})"),
                  Line(R"("event":"mission_fail","params":{"mission":"cash_bonus"}})"),
                  Line(R"("event":"world_item_pickup","params":{"item":"MoneyPickup"}})")}));
}

TEST_F(MissionReportsTest, RaceAndGirlMissionEndsUnlockByExactTypeAndScoreTheBestLap) {
    auto* go = engine::GameObject::Create("Game Services");
    // Kept inactive until the component is in place, so the service wakes with the whole object
    // set up.
    go->SetActive(false);
    go->AddComponent<game::GameServicesInstance>();
    go->SetActive(true);
    engine::GameObject::Create("Achievements")->AddComponent<game::GameServicesAchievements>();
    const auto& ids = game::GameServicesIds::Get();
    // The end-of-mission event carries no lap time; the score is taken from this stored best lap,
    // whose key is the mission id followed by "_best_time". It must be in place before the race is
    // won. 83.4567 s becomes 83456, cut to whole milliseconds.
    engine::PlayerPrefs::SetFloat("race_desert_best_time", 83.4567f);

    auto* desert = MakeMission("MultiplayerRace", "race_desert");
    game::GlobalEvents::OnMissionEnd(desert, false);  // lost: nothing
    int64_t best = 0;
    EXPECT_FALSE(game::GameServicesClient::BestScore(ids.leaderboard_desert, best));
    game::GlobalEvents::OnMissionEnd(desert, true);
    // An assertion, not an expectation, since the value of best means nothing when no score was
    // found.
    ASSERT_TRUE(game::GameServicesClient::BestScore(ids.leaderboard_desert, best));
    EXPECT_EQ(best, 83456);
    EXPECT_EQ(game::GameServicesClient::Progress(ids.achievement_king_of_the_desert), 100.0);

    // A race of another kind with the same id counts for nothing.
    auto* offline = MakeMission("SinglePlayerRace", "race_waterfront");
    game::GlobalEvents::OnMissionEnd(offline, true);
    EXPECT_EQ(game::GameServicesClient::Progress(ids.achievement_best_nimble_lucky), 0.0);

    // The name begins with "GirlMission", so a prefix or substring match would wrongly unlock the
    // achievement here; the whole type name has to be equal, as it is in the last call.
    game::GlobalEvents::OnMissionEnd(MakeMission("GirlMissionVariant", "girl2"), true);
    EXPECT_EQ(game::GameServicesClient::Progress(ids.achievement_macho), 0.0);
    game::GlobalEvents::OnMissionEnd(MakeMission("GirlMission", "girl"), true);
    EXPECT_EQ(game::GameServicesClient::Progress(ids.achievement_macho), 100.0);
}

}  // namespace
}  // namespace analytics_test
