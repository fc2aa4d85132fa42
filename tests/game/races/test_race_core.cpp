// The race core: places and rewards, the leaderboard's exchange pass, checkpoints in order, laps
// and the finish, the lap timer's text, the best lap of the single-player race.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleController.h"
#include "game/citylife/AICarController.h"
#include "game/citylife/AIWaypoints.h"
#include "game/core/PlayerMoney.h"
#include "game/races/BaseRace.h"
#include "game/races/RaceCar.h"
#include "game/races/RaceUI.h"
#include "game/races/RaceWaypoint.h"
#include "game/races/SinglePlayerRace.h"

namespace {

using game::BaseRace;
using game::RaceCar;

// Each test starts from an empty world and empty preferences. The tests then drive a race by
// setting the lap counter and firing checkpoint events, with no physics or driving involved.
class RaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        // Values stored by an earlier test would break the checks that start from nothing, such as
        // a best time of 0 or a wallet that holds exactly 500 after one win.
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        wallet = engine::GameObject::Create("Money")->AddComponent<game::PlayerMoney>();
        wallet->withSound = false;
    }
    void TearDown() override { engine::World::Reset(); }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest tick, because a division such as 4.1 / 0.02 may land
        // just under 205 and the cast would then drop a tick. Run(10) gives 500 ticks and Run(12)
        // gives 600.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i)
            engine::World::Get().Tick(0.02f);
    }
    // Gives a car just the fields the ordering test needs; it has no driver and is not entered in
    // any race until a test puts it into the leaderboard.
    RaceCar* Car(float distance, bool isPlayer = false) {
        auto* car = engine::GameObject::Create("Car")->AddComponent<RaceCar>();
        car->totalWaypointsPassedDistance = distance;
        car->isPlayerCar = isPlayer;
        return car;
    }
    // A race of `checkpoints` checkpoints, each with an arrow and a finish flag, and a player
    // car whose lap counter the test sets.
    template <typename Race>
    Race* MakeRace(int checkpoints, int laps) {
        auto* root = engine::GameObject::Create("Race");
        // The root stays inactive until the checkpoints, missionID and laps are in place, so
        // nothing that runs on activation can see a half-built race.
        root->SetActive(false);
        for (int i = 0; i < checkpoints; ++i) {
            auto* cp =
                engine::GameObject::Create("Checkpoint " + std::to_string(i), root->transform());
            auto* w = cp->AddComponent<game::RaceWaypoint>();
            w->arrow = engine::Ref<engine::GameObject>(
                engine::GameObject::Create("Arrow", cp->transform()));
            w->finish = engine::Ref<engine::GameObject>(
                engine::GameObject::Create("Flag", cp->transform()));
        }
        auto* race = root->AddComponent<Race>();
        race->missionID = "test_race";
        race->laps = laps;
        race->lockMinutesAfterComplete = 0;
        root->SetActive(true);
        auto* carObject = engine::GameObject::Create("Player Car");
        ai = carObject->AddComponent<game::AICarController>();
        ai->ControlCar = false;
        ai->SetEnabled(false);  // the test drives the lap counter
        auto* car = carObject->AddComponent<RaceCar>();
        car->isPlayerCar = true;
        race->playerCar = engine::Ref<RaceCar>(car);
        race->cars.push_back(race->playerCar);
        return race;
    }
    // Fires the checkpoint's event directly, as if a car had arrived, so the race's own listener
    // decides whether it counts. The index is not checked and must be below the number of
    // checkpoints given to MakeRace.
    void Reach(BaseRace* race, int index) {
        race->raceWaypoints[static_cast<size_t>(index)]->onWaypointReached.Invoke();
    }
    bool Shown(BaseRace* race, int index) {
        return race->raceWaypoints[static_cast<size_t>(index)]->gameObject()->activeSelf();
    }
    bool FlagShown(BaseRace* race, int index) {
        return race->raceWaypoints[static_cast<size_t>(index)]->finish->activeSelf();
    }

    // Both pointers refer to components owned by the world, so they are dead after World::Reset.
    // The second stays null until MakeRace has run.
    game::PlayerMoney* wallet = nullptr;
    game::AICarController* ai = nullptr;
};

// Entering this race goes straight to the countdown, and with both opponent hooks empty the player
// is the sole entrant and therefore takes first place.
struct TestRace : BaseRace {
    std::string TypeName() const override { return "TestRace"; }
    void OnRaceEnter() override {
        BaseRace::OnRaceEnter();
        StartCountDown();
    }
    void CreateOpponents() override {}
    void DestroyOpponenes() override {}
};

TEST(RaceRewards, HalveWithEachPlaceAndNothingOutsideTheBoard) {
    // Each place halves the reward and drops the fraction: 500, 250, 125, then 62 for 62.5 and 31
    // for 31.25. Place 30 is still on the board but 500 has long been halved to 0, while -1, 31
    // and 64 lie outside it and must pay 0 without an invalid shift.
    const std::pair<int, int> cases[] = {{0, 500}, {1, 250}, {2, 125}, {3, 62}, {4, 31},
                                         {30, 0},  {31, 0},  {-1, 0},  {64, 0}};
    for (auto [place, paid] : cases) EXPECT_EQ(BaseRace::RewardForPlace(500, place), paid) << place;
    // Tells place 30 apart from the places that pay nothing by rule: 2^30 halved 30 times leaves
    // exactly 1.
    EXPECT_EQ(BaseRace::RewardForPlace(1 << 30, 30), 1);
}

TEST_F(RaceTest, TheLeaderboardSortsByDistanceAndNeverSwapsEqualOnes) {
    auto* race = MakeRace<TestRace>(2, 0);
    // The distances 5, 3, 9 must come out as 9, 5, 3 after a single update, so the last car has to
    // move to the front in one call.
    RaceCar *a = Car(5), *b = Car(3), *c = Car(9);
    race->leaderboard = {engine::Ref<RaceCar>(a), engine::Ref<RaceCar>(b), engine::Ref<RaceCar>(c)};
    race->OnLeaderboardUpdate();
    EXPECT_EQ(race->leaderboard[0].Get(), c);
    EXPECT_EQ(race->leaderboard[1].Get(), a);
    EXPECT_EQ(race->leaderboard[2].Get(), b);

    RaceCar *x = Car(4), *y = Car(4), *z = Car(1);
    // The car with distance 1 sits between two cars with 4. The second 4 has to pass it yet stop
    // behind the first 4, so cars level with each other do not trade places on every update.
    race->leaderboard = {engine::Ref<RaceCar>(x), engine::Ref<RaceCar>(z), engine::Ref<RaceCar>(y)};
    race->OnLeaderboardUpdate();
    EXPECT_EQ(race->leaderboard[0].Get(), x);
    EXPECT_EQ(race->leaderboard[1].Get(), y);
    EXPECT_EQ(race->leaderboard[2].Get(), z);
}

TEST_F(RaceTest, CheckpointsCountInOrderAndTheLastLapFinishes) {
    auto* race = MakeRace<TestRace>(3, 1);
    race->StartMission();
    EXPECT_EQ(race->CurrentStage, game::Mission::Stage::COUNTDOWN);
    EXPECT_FALSE(Shown(race, 0)) << "checkpoints stay hidden until GO";
    // 205 ticks, just over four seconds, carry the race through its countdown into PLAYING.
    Run(4.1);
    ASSERT_EQ(race->CurrentStage, game::Mission::Stage::PLAYING);
    // The current checkpoint and the one after it are shown; the third stays hidden until the
    // player has moved on.
    EXPECT_TRUE(Shown(race, 0));
    EXPECT_TRUE(Shown(race, 1));
    EXPECT_FALSE(Shown(race, 2));

    Reach(race, 1);  // out of order: nothing
    EXPECT_EQ(race->currentWaypoint, 0);
    Reach(race, 0);
    Reach(race, 1);
    EXPECT_EQ(race->currentWaypoint, 2);
    EXPECT_FALSE(FlagShown(race, 2)) << "no flag before the last lap";
    Reach(race, 2);  // lap counter 0: on round
    EXPECT_EQ(race->currentWaypoint, 0);

    ai->lap = 1;  // the last lap: the flag shows, but reaching it with laps == 1 does not finish
    Reach(race, 0);
    Reach(race, 1);
    EXPECT_TRUE(FlagShown(race, 2));
    Reach(race, 2);
    EXPECT_FALSE(race->Finished);
    EXPECT_EQ(race->currentWaypoint, 0);

    // The lap counter must exceed laps for the last checkpoint to finish the race: with laps at 1,
    // counters 0 and 1 both wrapped round to checkpoint 0, and 2 finishes.
    ai->lap = 2;
    Reach(race, 0);
    Reach(race, 1);
    Reach(race, 2);
    ASSERT_TRUE(race->Finished);
    EXPECT_TRUE(race->Success);
    EXPECT_EQ(wallet->Money(), 500) << "alone in the race: first place";

    Reach(race, 2);  // entering again after the finish pays nothing
    EXPECT_EQ(wallet->Money(), 500);
}

TEST(RaceTimer, ShowsMinutesSecondsAndThousandths) {
    // Both parts are cut, not rounded. Rounding 59.7 would give 1:00 beside .700, a time 300 ms
    // too long; 83.4567 is 60 + 23 seconds with .4567 cut to .456.
    EXPECT_EQ(game::RaceUI::Minutes(59.7f), "0:59");
    EXPECT_EQ(game::RaceUI::Millis(59.7f), ".700");
    EXPECT_EQ(game::RaceUI::Minutes(83.4567f), "1:23");
    EXPECT_EQ(game::RaceUI::Millis(83.4567f), ".456");
    EXPECT_EQ(game::RaceUI::Minutes(0), "0:00");
    EXPECT_EQ(game::RaceUI::Millis(0), ".000");
}

TEST_F(RaceTest, TheBestLapIsStoredAtTheFirstLapChange) {
    auto* race = MakeRace<game::SinglePlayerRace>(2, 5);
    // Started by hand (no spawn grid here): the stage and the clock as a running race has them.
    race->Started = true;
    race->OnMissionStageChanged(game::Mission::Stage::PLAYING);
    race->UpdateWaypoints();
    // This is the lap the race last saw. It matches the untouched lap counter, so the first
    // checkpoint below is not taken for a lap change.
    race->playerLaps = 0;
    // Zero stands for no best lap yet, so the first lap has to be stored even though 10 is greater
    // than 0.
    EXPECT_EQ(race->BestTime(), 0.0f);
    Run(10);
    Reach(race, 0);  // no lap change yet
    EXPECT_EQ(race->BestTime(), 0.0f);
    // Raising the counter does nothing by itself; the race notices the new lap when the next
    // checkpoint is reached.
    ai->lap = 1;
    Reach(race, 1);
    // The tolerance allows for the rounding that builds up over 500 additions of 0.02f, and for a
    // tick or two at the edges.
    EXPECT_NEAR(race->BestTime(), 10.0f, 0.05f);
    // The comparison can be exact because the lap change restarts the clock and no tick runs in
    // between.
    EXPECT_EQ(race->timer, 0.0f);
    Run(12);
    ai->lap = 2;
    Reach(race, 0);
    EXPECT_NEAR(race->BestTime(), 10.0f, 0.05f) << "a slower lap keeps the best";
}

TEST_F(RaceTest, GridSlotsKeepTheirLaneAndTheRowsBehindLeaveLater) {
    auto* race = MakeRace<game::SinglePlayerRace>(1, 1);
    // The route comes up the street (+z) into its first point at z = 30.
    auto* route = engine::GameObject::Create("Route")->AddComponent<game::WaypointsContainer>();
    // The route is a loop, so the leg into the first point starts at the last one, z = -4, and
    // runs to z = 30. Putting the points in another order would change the direction from which
    // lanes and rows are measured.
    for (float z : {30.0f, 60.0f, -4.0f}) {
        auto* p = engine::GameObject::Create("Point")->transform();
        p->SetPosition({0, 0, z});
        route->waypoints.emplace_back(p);
    }
    race->waypoints.Reset(route);
    struct Slot {
        engine::Vector3 at;
        float lane;
        int row;
    } slots[] = {{{-2.6f, 0.7f, -9}, -2.6f, 0},
                 {{2.6f, 0.7f, -9}, 2.6f, 0},
                 {{-2.6f, 0.7f, -17}, -2.6f, 1},
                 {{2.6f, 0.7f, -17}, 2.6f, 1},
                 {{12, 0.7f, -25}, 3.0f, 2}};  // far off the line: held within the street
    std::vector<engine::Transform*> grid;
    // The leg runs along +z at x = 0, so the lane is simply the slot's x, limited to 3.0 for the
    // slot at 12. Rows count back from the front: z = -9 is row 0, -17 is row 1 and -25 is row 2.
    for (const Slot& s : slots) {
        auto* t = engine::GameObject::Create("Slot")->transform();
        t->SetPosition(s.at);
        race->spawn.emplace_back(t);
        grid.push_back(t);
    }
    for (size_t i = 0; i < grid.size(); ++i) {
        EXPECT_NEAR(race->LaneOffsetOf(grid[i]), slots[i].lane, 1e-4f) << "slot " << i;
        EXPECT_EQ(race->RowOf(grid[i]), slots[i].row) << "slot " << i;
    }
    // "GO" frees the handbrake; an AI driver of the second row then waits its turn, a car the
    // player drives does not.
    auto* aiCar = engine::GameObject::Create("Opponent");
    auto* driver = aiCar->AddComponent<game::AICarController>();
    aiCar->AddComponent<engine::VehicleController>();
    auto* opponent = aiCar->AddComponent<RaceCar>();
    opponent->startDelay = game::SinglePlayerRace::kRowStartDelay;
    race->playerCar->gameObject()->AddComponent<engine::VehicleController>();
    // The player's car gets the same delay as the opponent, so a difference in holdFor can come
    // only from who drives the car.
    race->playerCar->startDelay = game::SinglePlayerRace::kRowStartDelay;
    for (RaceCar* car : {opponent, race->playerCar.Get()}) {
        // The player's VehicleController was added after its RaceCar, so OnEnable is run by hand
        // once both cars are complete. Letting go of the handbrake is the step that hands
        // startDelay to the driver.
        car->OnEnable();
        car->HoldHandbrake(true);
        car->HoldHandbrake(false);
    }
    EXPECT_FLOAT_EQ(driver->holdFor, game::SinglePlayerRace::kRowStartDelay);
    EXPECT_EQ(ai->holdFor, 0) << "the player's copy only counts laps";
}

}  // namespace
