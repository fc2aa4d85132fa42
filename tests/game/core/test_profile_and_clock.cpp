// The profile values, their snapshot record, the first-launch clock, the game-services
// profile stand-in and wiping the store.
#include "PrefsFixture.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/GameServicesPrefs.h"
#include "game/core/GameState.h"
#include "game/core/GameTimer.h"
#include "game/core/HashedPrefsTag.h"
#include "game/core/Utilities.h"

using engine::PlayerPrefs;
using game::GameState;
using game::GameTimer;

// Checks how profile values and the first-launch time pass through the preference store.
// GameState's static accessors work on the store, while a GameState object is a snapshot that Save
// writes back, so a test can wipe the store in between. GameTimer also keeps a cache, and the
// engine clock and the game-services callbacks are global, so the tests that change them put them
// back before they end.
class Profile : public PrefsFixture {};

TEST_F(Profile, PropertiesUseTheirKeysAndDefaults) {
    EXPECT_EQ(GameState::DefaultCar(), "");
    EXPECT_EQ(GameState::Nickname(), "Player");
    EXPECT_EQ(GameState::CharityBonus(), 0.0f);
    EXPECT_EQ(GameState::CameraMode(), std::nullopt);

    GameState::SetDefaultCar("pickup");
    GameState::SetNickname("Ann");
    GameState::SetCharityBonus(20);
    GameState::SetCameraMode("orbit");
    EXPECT_EQ(PlayerPrefs::GetString("player_car"), "pickup");
    EXPECT_EQ(PlayerPrefs::GetString("player_nickname"), "Ann");
    EXPECT_EQ(PlayerPrefs::GetFloat(game::HashedPrefsTag("charity_bonus")), 20.0f);
    EXPECT_EQ(PlayerPrefs::GetString(game::HashedPrefsTag("camera_mode")), "orbit");
    EXPECT_EQ(GameState::CameraMode(), "orbit");
}

TEST_F(Profile, SnapshotSerializesInMemberOrder) {
    // The camera mode that was never set reads as nullopt from its accessor but goes into the
    // record as an empty string.
    EXPECT_EQ(GameState::Serialize(),
              R"({"defaultCar":"","nickname":"Player","camera":"","charityBonus":0})");
    GameState::SetDefaultCar("van \"2\"");
    GameState::SetCharityBonus(12.5f);
    GameState::SetCameraMode("first");
    const std::string json = GameState::Serialize();
    EXPECT_EQ(
        json,
        R"({"defaultCar":"van \"2\"","nickname":"Player","camera":"first","charityBonus":12.5})");

    GameState back = GameState::Deserialize(json);
    EXPECT_EQ(back.defaultCar, "van \"2\"");
    EXPECT_EQ(back.camera, "first");
    EXPECT_EQ(back.charityBonus, 12.5f);

    // The test framework calls TearDown again after the body, so it has to bear running twice in
    // one test.
    PrefsFixture::TearDown();  // a wiped store, then the record written back
    back.nickname = "Bo";
    back.Save();
    EXPECT_EQ(GameState::Nickname(), "Bo");
    EXPECT_EQ(GameState::DefaultCar(), "van \"2\"");

    // Broken JSON must still return a record, with an empty car name, and report the failure in
    // the log.
    GameState bad = GameState::Deserialize("{not json");
    EXPECT_EQ(bad.defaultCar, "");
    EXPECT_TRUE(log.Contains("unreadable", engine::LogLevel::Error));
}

// The timer's cache would outlive a test, so it is cleared on both sides. The base set-up runs
// first and its tear-down last, which keeps the base fixture in place while world and clock
// change.
class Clock : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        GameTimer::ResetCache();
        engine::World::Reset();
        engine::Clock::SetFixed(engine::Clock::FromDate(2024, 5, 1, 12));
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Clock::UseRealClock();
        GameTimer::ResetCache();
        PrefsFixture::TearDown();
    }
};

TEST_F(Clock, TheFirstLaunchIsRecordedOnceWhenATimerIsCreated) {
    // The clock is fixed, so the tick count read here is exactly the one the new timer stores.
    const int64_t first = engine::Clock::UtcNowTicks();
    engine::GameObject::Create("timer")->AddComponent<GameTimer>();
    EXPECT_EQ(GameTimer::PrefsTag(), game::HashedPrefsTag("first_launch_date"));
    EXPECT_EQ(game::ExtendedPrefs::GetLong(GameTimer::PrefsTag(), -1), first);
    EXPECT_EQ(GameTimer::TimeSinceFirstLaunch(), 0);

    // A later run: a new process (empty cache), two and a half hours on.
    GameTimer::ResetCache();
    // Evaluated left to right, this is 2.5 hours; grouping 5 / 2 first would give 2 in integer
    // arithmetic.
    engine::Clock::Advance(GameTimer::TicksPerHour * 5 / 2);
    // The second timer must find the stored date and keep it; overwriting it would make the
    // elapsed time 0.
    engine::GameObject::Create("timer")->AddComponent<GameTimer>();
    EXPECT_EQ(GameTimer::FirstLaunchDate(), first);
    EXPECT_EQ(GameTimer::Now(), engine::Clock::UtcNowTicks());
    EXPECT_EQ(GameTimer::TimeSinceFirstLaunch(), GameTimer::TicksPerHour * 5 / 2);
    EXPECT_DOUBLE_EQ(GameTimer::HoursSinceFirstLaunch(), 2.5);  // not truncated to 2
    EXPECT_DOUBLE_EQ(GameTimer::ToMinutes(GameTimer::TicksPerMinute * 3 / 2), 1.5);
}

TEST_F(Profile, GameServicesConnectOnlyWhenSignedOutAndAutoConnecting) {
    struct Case {
        bool wrapper, signedIn, autoConnect;
        int connects;
    } cases[] = {
        {false, false, false, 0},
        {true, true, true, 0},
        {true, false, false, 0},
        {true, false, true, 1},
    };
    for (const Case& c : cases) {
        engine::World::Reset();
        int connects = 0;
        // Starting from empty callbacks makes the first case run with no wrapper at all, and
        // creating the component must cope with that.
        game::GameServicesPrefs::services = {};
        if (c.wrapper)
            game::GameServicesPrefs::services = {
                [&] { return c.signedIn; }, [&] { return c.autoConnect; }, [&] { ++connects; }};
        auto* p = engine::GameObject::Create("profile")->AddComponent<game::GameServicesPrefs>();
        EXPECT_EQ(connects, c.connects);
        EXPECT_TRUE(p->LoadUserData());
    }
    // The callbacks hold references to locals of the loop, so they must not stay behind in the
    // static member.
    game::GameServicesPrefs::services = {};
    engine::World::Reset();
}

TEST_F(Profile, ClearPrefsDeletesEveryKey) {
    GameState::SetNickname("Ann");
    game::ExtendedPrefs::SetLong("x", 1);
    game::Utilities::ClearPrefs();
    EXPECT_TRUE(PlayerPrefs::Store().Keys().empty());
    EXPECT_EQ(GameState::Nickname(), "Player");
}
