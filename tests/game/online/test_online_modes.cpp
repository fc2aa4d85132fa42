// The online modes' own rules without a server: the chat list and its badge, chat and
// nickname texts, the occupancy text, and who gets a money item.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/GlobalEvents.h"
#include "game/online/OnlineService.h"
#include "game/online/modes/MoneyPickupOnline.h"
#include "game/online/modes/OnlineFreeRideUI.h"
#include "game/online/modes/OnlineWidgets.h"

using namespace game;
using engine::net::NetPlayer;

namespace {

// Clears the global world around each test, so objects of one test are not found by the next.
class OnlineModes : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
};

}  // namespace

// The last field of NetPlayer tells whether the line comes from the local player, and only lines
// from others raise the count.
TEST_F(OnlineModes, UnreadLinesCountOnlyFromOthersWhileTheChatIsClosed) {
    auto* ui = engine::GameObject::Create("screen")->AddComponent<OnlineFreeRideUI>();
    const NetPlayer me{1, "me", {}, true}, other{2, "other", {}, false};
    ui->Chat("mine", me);
    EXPECT_EQ(ui->newMessages, 0) << "the sender's own line is never unread";
    // 99 is the last number written out in full; one more line gives "99+".
    for (int i = 0; i < 99; ++i) ui->Chat("line", other);
    EXPECT_EQ(OnlineFreeRideUI::BadgeText(ui->newMessages), "99");
    ui->Chat("line", other);
    EXPECT_EQ(OnlineFreeRideUI::BadgeText(ui->newMessages), "99+");
    // 1 own line, 99 lines and 1 more make 101, above the limit, so the list is cut to
    // MAX_MESSAGES from the front and the newest line stays at the back.
    EXPECT_EQ(ui->chatMessages.size(), OnlineFreeRideUI::MAX_MESSAGES) << "the oldest go";
    EXPECT_EQ(ui->chatMessages.back().message, "line");
    ui->ShowChat();
    EXPECT_EQ(ui->newMessages, 0);
}

// With two rows, the newest line sits in the last one and older lines move up.
TEST_F(OnlineModes, ChatRowsShowTheNewestLines) {
    auto* root = engine::GameObject::Create("screen");
    // Inactive while the rows and their texts are put together, so the screen wakes up with both
    // holders in place.
    root->SetActive(false);
    auto* ui = root->AddComponent<OnlineFreeRideUI>();
    for (int i = 0; i < 2; ++i) {
        auto* row = engine::GameObject::Create("row", root->transform());
        auto* holder = row->AddComponent<ChatMessageHolder>();
        holder->message.Reset(
            engine::GameObject::Create("text", row->transform())->AddComponent<engine::Text>());
        ui->chatHolder.emplace_back(holder);
    }
    root->SetActive(true);
    const NetPlayer other{2, "other", {}, false};
    ui->Chat("one", other);
    // One line for two rows: the first row takes it and the second is switched off instead of
    // showing an empty text.
    EXPECT_FALSE(ui->chatHolder[1]->gameObject()->activeSelf()) << "a row without a line";
    ui->Chat("two", other);
    ui->Chat("three", other);
    // Of "one", "two" and "three" the oldest has no row left and drops out of view.
    EXPECT_EQ(ui->chatHolder[0]->message->text, "two");
    EXPECT_EQ(ui->chatHolder[1]->message->text, "three");
}

TEST_F(OnlineModes, TextsFromPlayersAreCutAndCleaned) {
    EXPECT_EQ(CutUtf8("abc", 5), "abc");
    // The last character takes two bytes, so the text has four. A limit of 3 would fall inside it,
    // and the cut goes back to 2.
    EXPECT_EQ(CutUtf8("ab\xC3\xA9", 3), "ab") << "never half a character";
    EXPECT_EQ(CutUtf8(std::string(300, 'x'), OnlineFreeRide::MAX_CHAT_BYTES).size(), 280u);
    struct Case {
        const char* typed;
        const char* name;
    };
    // Spaces at the ends are trimmed and control characters taken out. When nothing remains, the
    // old name is kept.
    for (const Case c :
         {Case{"  Ana  ", "Ana"}, Case{"   ", "Old"}, Case{"", "Old"}, Case{"A\nB\x01", "AB"}}) {
        EXPECT_EQ(EnterNicknameDialog::CleanNickname(c.typed, "Old"), c.name) << c.typed;
    }
    // 100 letters are cut to the limit of 64 bytes.
    EXPECT_EQ(EnterNicknameDialog::CleanNickname(std::string(100, 'n'), "Old").size(), 64u);
    EXPECT_EQ(NetworkPlayersText::Occupancy(*OnlineService::Create()), "-") << "not in a room";
}

TEST_F(OnlineModes, TheFirstMessageForAnItemWinsAndOnlyItsSenderIsPaid) {
    auto* root = engine::GameObject::Create("hunt");
    root->SetActive(false);
    auto* hunt = root->AddComponent<MoneyPickupOnline>();
    for (int i = 0; i < 2; ++i)
        engine::GameObject::Create("item", root->transform())
            ->AddComponent<MoneyPickupOnlineItem>();
    root->SetActive(true);
    EXPECT_EQ(hunt->MaxReward, 1000);
    ASSERT_EQ(hunt->items.size(), 2u);
    hunt->ResetItems();

    const uint32_t me = hunt->Service().client().LocalPlayerId();
    // Adding 5 gives an id that differs from the local one, whatever that is outside a room.
    const NetPlayer local{me, "me", {}, true}, other{me + 5, "other", {}, false};
    hunt->ItemTaken(0, other);
    // The item already has a taker, so this changes neither the taker nor the reward.
    hunt->ItemTaken(0, local);  // came second: the other player has it
    EXPECT_EQ(hunt->TakenBy(0), other.id);
    EXPECT_EQ(hunt->CurrentReward, 0);
    EXPECT_FALSE(hunt->items[0]->gameObject()->activeSelf());
    // The index comes from a message and may be anything, so both past the end and below zero must
    // be ignored.
    hunt->ItemTaken(99, local);
    hunt->ItemTaken(-1, local);
    EXPECT_EQ(hunt->CurrentReward, 0);
    hunt->ItemTaken(1, local);
    // Two items share a MaxReward of 1000, so one of them pays 500.
    EXPECT_EQ(hunt->CurrentReward, 500);
    // A reset forgets the reward and shows the taken items again, ready for another round.
    hunt->ResetItems();
    EXPECT_EQ(hunt->CurrentReward, 0);
    EXPECT_TRUE(hunt->items[0]->gameObject()->activeSelf());
}

// An online game is a mission of the framework: its start and end reach the bus, a win stores
// its time and a lost game 0 (no lock), and the disconnect that follows a finish ends nothing.
TEST_F(OnlineModes, AGameEndsAsAMissionOnceAndALostOneMayBeJoinedAgainAtOnce) {
    constexpr int64_t kNow = 638'000'000'000'000'000;
    engine::PlayerPrefs::Close();
    // With the clock standing still, the stored finish time can be compared exactly.
    engine::Clock::SetFixed(kNow);
    auto* root = engine::GameObject::Create("hunt");
    root->SetActive(false);
    auto* hunt = root->AddComponent<MoneyPickupOnline>();
    hunt->missionID = "hunt_test";
    hunt->lockMinutesAfterComplete = 30;  // a win locks; a loss does not
    root->SetActive(true);
    std::vector<std::string> bus;
    // The handlers hold references to the local bus, so they must be removed before the test
    // returns; the tags are what Remove finds them by.
    GlobalEvents::onMissionStart.Add(engine::DelegateKey::Tag(this, 1),
                                     [&](Mission* m) { bus.push_back("start " + m->missionID); });
    GlobalEvents::onMissionEnd.Add(engine::DelegateKey::Tag(this, 2),
                                   [&](Mission*, bool ok) { bus.push_back(ok ? "won" : "lost"); });

    hunt->StartMission();
    EXPECT_TRUE(hunt->IsStarted());
    EXPECT_EQ(hunt->Stage(), MissionStage::STARTED);
    hunt->FinishMission(false);
    // Finishing a finished mission does nothing: the bus list at the end has a single "lost" for
    // this round.
    hunt->FinishMission(false);  // the disconnect after it
    EXPECT_EQ(hunt->Stage(), MissionStage::FINISHED);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("hunt_test_finished_lowBits"));
    // The fallback is -1, so a 0 here was really stored. As a finish time it starts no lock, which
    // leaves the mission available.
    EXPECT_EQ(ExtendedPrefs::GetLong("hunt_test_finished", -1), 0);
    EXPECT_TRUE(hunt->Available());

    hunt->StartMission();
    EXPECT_TRUE(hunt->IsStarted()) << "joined again at once";
    hunt->FinishMission(true);
    EXPECT_EQ(ExtendedPrefs::GetLong("hunt_test_finished", -1), kNow);
    // No time has passed since the win at kNow, so the whole lock of 30 minutes is still ahead.
    EXPECT_FALSE(hunt->Available());
    EXPECT_EQ(bus, (std::vector<std::string>{"start hunt_test", "lost", "start hunt_test", "won"}));

    GlobalEvents::onMissionStart.Remove(engine::DelegateKey::Tag(this, 1));
    GlobalEvents::onMissionEnd.Remove(engine::DelegateKey::Tag(this, 2));
    // The clock is shared by the whole process, so a fixed one would carry over into later tests.
    engine::Clock::UseRealClock();
}
