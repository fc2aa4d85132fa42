// The online race without a server: the leaderboard's order, the reward by place, a racer who
// leaves (kept, with his last distance), published distances that are not numbers, the race
// screen's rows, and which race messages count (only the master's, each in its own stage).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/online/NetworkView.h"
#include "game/online/OnlineService.h"
#include "game/races/MultiplayerRace.h"
#include "game/races/NetRace.h"
#include "game/races/RaceUI.h"

namespace {

using game::MissionStage;
using game::MultiplayerRace;
using game::NetRacer;

// One line of a test leaderboard. Finish places count from 0, so 0 is the winner, and a negative
// one stands for a racer still on the way.
struct Entry {
    const char* name;
    float distance;
    int finishPlace;  // -1: still racing
};

// Makes racers from a name alone, without a car, so each one's distance is the last one stored.
// The finished flag follows from the place, which keeps the two from contradicting each other.
std::vector<std::shared_ptr<NetRacer>> Board(const std::vector<Entry>& entries) {
    std::vector<std::shared_ptr<NetRacer>> board;
    for (const auto& e : entries) {
        auto r = std::make_shared<NetRacer>(e.name);
        r->lastDistance = e.distance;
        r->finished = e.finishPlace >= 0;
        r->finishPlace = e.finishPlace;
        board.push_back(r);
    }
    return board;
}

// Joins the names so that a whole order can be compared as one string, such as "CAB".
std::string Names(const std::vector<std::shared_ptr<NetRacer>>& board) {
    std::string out;
    for (const auto& r : board) out += r->GetName();
    return out;
}

TEST(MultiplayerRaceLeaderboard, OrdersFinishedFirstThenByDistanceKeepingTies) {
    const struct {
        std::vector<Entry> in;
        const char* out;
    } cases[] = {
        {{{"A", 5, -1}, {"B", 3, -1}, {"C", 9, -1}}, "CAB"},
        // A finished racer is above one who has driven farther.
        {{{"A", 900, -1}, {"B", 400, 0}, {"C", 100, -1}}, "BAC"},
        // Two who finished: in the order they finished, whatever their distances.
        {{{"A", 905, 1}, {"B", 880, 0}, {"C", 990, -1}}, "BAC"},
        // Equal distances keep the order the pass gives them, here their input order.
        {{{"A", 5, -1}, {"B", 5, -1}, {"C", 5, -1}}, "ABC"},
        {{{"A", 3, -1}, {"B", 5, -1}, {"C", 5, -1}}, "BCA"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        auto board = Board(c.in);
        // Sorts the given board in place and needs no race object. In the third case A and B have
        // both finished: B is first with place 0 although A drove 905 against 880, and C stays
        // last with 990 because he is still racing.
        MultiplayerRace::OrderLeaderboard(board);
        EXPECT_EQ(Names(board), c.out);
    }
}

TEST(NetRacer, IgnoresADistanceThatIsNotANumberAndKeepsTheLastWithoutACar) {
    NetRacer racer("Zed");
    EXPECT_TRUE(racer.IsConnected());
    EXPECT_TRUE(racer.AcceptDistance(40.5f));
    // NaN and both infinities are refused, and the result says so. The 40.5 accepted before has to
    // survive all three.
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(racer.AcceptDistance(bad));
    EXPECT_FLOAT_EQ(racer.Distance(), 40.5f) << "no car: the last distance seen";
    racer.SetConnected(false);
    EXPECT_FALSE(racer.IsConnected());

    // A bad value never reaches the order: the racer at 40.5 stays behind one at 50.
    auto board = Board({{"A", 0, -1}, {"B", 50, -1}});
    board[0]->AcceptDistance(40.5f);
    // The refusal matters for sorting: every ordered comparison with NaN is false, so a stored NaN
    // would leave the sort without a consistent order.
    board[0]->AcceptDistance(std::numeric_limits<float>::quiet_NaN());
    MultiplayerRace::OrderLeaderboard(board);
    EXPECT_EQ(Names(board), "BA");
}

// An online race on a scene object, with a service that is not connected to any server. The tests
// call the race's handlers directly in place of network events. The race and view pointers refer
// to components in the World and are valid until it is reset.
class MultiplayerRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        auto* go = engine::GameObject::Create("Online Race");
        // The service, the view number and the mission id are all set while the object is
        // inactive, so they are in place when the race starts up.
        go->SetActive(false);
        view = go->AddComponent<game::NetworkView>();
        view->sceneViewId = 21;
        race = go->AddComponent<MultiplayerRace>();
        race->UseService(service);
        race->missionID = "test_online_race";
        go->SetActive(true);
        // The id is filled in by hand because no room is joined. It repeats the scene view number
        // 21, and its first number is 0, where a player's own object carries that player's id.
        view->id = {0, 21, 0};
    }
    void TearDown() override { engine::World::Reset(); }
    std::shared_ptr<game::OnlineService> service = game::OnlineService::Create();
    game::NetworkView* view = nullptr;
    MultiplayerRace* race = nullptr;
};

TEST_F(MultiplayerRaceTest, TheRewardHalvesWithEachPlace) {
    race->reward = 500;
    EXPECT_EQ(race->CurrentReward(), 0) << "no race car, no reward";
    race->leaderboard = Board({{"A", 4, -1}, {"B", 3, -1}, {"C", 2, -1}, {"D", 1, -1}});
    // Each place gets half of the one before, with fractions cut off: 500, 250, 125, then 62
    // rather than 62.5.
    const int paid[] = {500, 250, 125, 62};
    for (int place = 0; place < 4; ++place) {
        // The flag is cleared on everyone first, so that exactly one racer is the player and his
        // index is the place. Places count from 0.
        for (auto& r : race->leaderboard) r->isPlayer = false;
        race->leaderboard[static_cast<size_t>(place)]->isPlayer = true;
        EXPECT_EQ(race->PlayerPlace(), place);
        EXPECT_EQ(race->CurrentReward(), paid[place]);
    }
}

TEST_F(MultiplayerRaceTest, APlayerWhoLeavesStaysOnTheBoardDisconnectedWithHisDistance) {
    engine::net::NetPlayer gone;
    gone.id = 9;
    auto leaving = std::make_shared<NetRacer>(service, gone);
    leaving->lastDistance = 321;
    engine::net::NetPlayer other;
    other.id = 4;
    auto staying = std::make_shared<NetRacer>(service, other);
    // The one who leaves starts in second position, so finding him in front later proves that the
    // board was sorted again and that he took part in it.
    race->leaderboard = {staying, leaving};
    // The racer is found by the player id in the event. He is marked as disconnected and not
    // removed, which is why the board still has two entries.
    race->OnMatchmakerEvent(game::MatchmakerEventType::PLAYER_DISCONNECTED, gone);
    ASSERT_EQ(race->leaderboard.size(), 2u);
    EXPECT_FALSE(leaving->IsConnected());
    EXPECT_TRUE(staying->IsConnected());
    // The sort uses the stored 321, as neither racer has a car in this test. Being disconnected
    // does not move a racer down.
    race->OnUpdateLeaderboard();
    EXPECT_EQ(race->leaderboard.front(), leaving) << "his last distance still counts";
    EXPECT_FLOAT_EQ(leaving->Distance(), 321.0f);
}

TEST_F(MultiplayerRaceTest, TheScreenRowsShowNamesGapsAndWhoLeft) {
    auto* screenObject = engine::GameObject::Create("Screen");
    auto* screen = screenObject->AddComponent<game::RaceUI>();
    std::vector<game::PlayerUI*> rows;
    // Four rows for three racers: the spare one has to disappear.
    for (int i = 0; i < 4; ++i) {
        auto* rowObject = engine::GameObject::Create("Row", screenObject->transform());
        rowObject->AddComponent<engine::CanvasGroup>();
        rowObject->AddComponent<game::GUIGroup>();
        auto* row = rowObject->AddComponent<game::PlayerUI>();
        auto text = [&](const char* name) {
            auto* t = engine::GameObject::Create(name, rowObject->transform())
                          ->AddComponent<engine::Text>();
            return engine::Ref<engine::Text>(t);
        };
        row->name = text("Name");
        row->number = text("Number");
        row->distance = text("Distance");
        row->disconnected = engine::Ref<engine::GameObject>(
            engine::GameObject::Create("Gone", rowObject->transform()));
        // Awake is called by hand after the texts are assigned, so whatever it prepares can use
        // them.
        row->Awake();
        rows.push_back(row);
        screen->leaderboard.emplace_back(row);
    }
    // The player's own car has driven 1000 m.
    auto* mine = engine::GameObject::Create("Car")->AddComponent<game::NetRaceCar>();
    // Gaps are measured from this car: 1000 - 1100 = -100 for the racer in front, shown as
    // "-100m", and 1000 - 700 = 300 for the one behind, shown as "0.30km". A negative gap
    // therefore means ahead of the player.
    mine->totalWaypointsPassedDistance = 1000;
    race->PlayerCar = engine::Ref<game::NetRaceCar>(mine);
    // The rows appear in this order. The player's entry holds a distance of 0 and still keeps the
    // second row, so filling the screen does not sort the board again.
    race->leaderboard = Board({{"Ahead", 1100, -1}, {"Me", 0, -1}, {"Gone", 700, -1}});
    race->leaderboard[1]->isPlayer = true;
    race->leaderboard[2]->SetConnected(false);
    screen->race = engine::Ref<MultiplayerRace>(race);
    screen->ShowLeaderboardRows();

    const struct {
        const char* name;
        const char* distance;
        bool gone;
        float alpha;
    } expected[] = {
        {"Ahead", "-100m", false, 1.0f}, {"Me", "", false, 1.0f}, {"Gone", "0.30km", true, 0.5f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_TRUE(rows[i]->gameObject()->activeSelf());
        EXPECT_EQ(rows[i]->name->text, expected[i].name);
        // The number shown is the place counted from 1, while the board's index counts from 0.
        EXPECT_EQ(rows[i]->number->text, std::to_string(i + 1));
        EXPECT_EQ(rows[i]->distance->text, expected[i].distance);
        // A racer who left is shown in two ways: his marker object is switched on and the row
        // fades to half its opacity. The name and the gap remain.
        EXPECT_EQ(rows[i]->disconnected->activeSelf(), expected[i].gone);
        EXPECT_FLOAT_EQ(rows[i]->GetComponent<engine::CanvasGroup>()->alpha, expected[i].alpha);
    }
    // The colour follows the isPlayer flag, not the position in the list.
    EXPECT_EQ(rows[1]->name->color, screen->playerRowColor);
    EXPECT_EQ(rows[0]->name->color, screen->defaultRowColor);
    EXPECT_FALSE(rows[3]->gameObject()->activeSelf()) << "a row without a racer is hidden";
}

TEST_F(MultiplayerRaceTest, OnlyTheMastersRaceMessagesCountEachInItsStage) {
    // The master's id is taken from the service itself, as the race compares senders with it.
    // Adding 7 simply gives an id that differs from it.
    const uint32_t master = service->client().MasterClientId();
    engine::net::NetPlayer fromMaster, fromOther;
    fromMaster.id = master;
    fromOther.id = master + 7;
    race->Started = true;  // running, as after its start
    race->SetStage(MissionStage::CONNECTED);

    // The steps share one race, so the stage after one step is where the next begins. Each refusal
    // has a single cause: the wrong sender in the right stage, or the right sender in the wrong
    // stage. The last row shows that a late countdown message cannot pull a running race back.
    const struct {
        const engine::net::NetPlayer* sender;
        const char* method;
        MissionStage after;
    } steps[] = {
        {&fromOther, "StartCountDown", MissionStage::CONNECTED},   // not the master
        {&fromMaster, "OnRaceStart", MissionStage::CONNECTED},     // not in the countdown
        {&fromMaster, "StartCountDown", MissionStage::COUNTDOWN},  // the master, in its stage
        {&fromMaster, "StartCountDown", MissionStage::COUNTDOWN},  // a repeat changes nothing
        {&fromOther, "OnRaceStart", MissionStage::COUNTDOWN},      // not the master
        {&fromMaster, "OnRaceStart", MissionStage::PLAYING},
        {&fromMaster, "StartCountDown", MissionStage::PLAYING},
    };
    for (const auto& s : steps) {
        // A message that does not count is dropped silently, so the stage is the only thing to
        // check.
        race->OnRemoteCall(view->id, *s.sender, s.method, {});
        EXPECT_EQ(race->Stage(), s.after) << s.method << " from player " << s.sender->id;
    }
}

}  // namespace
