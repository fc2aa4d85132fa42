/*
 * Connects the game to its achievements and leaderboards service. The surviving
 * GameServicesInstance signs in through GameServicesClient and publishes the result on
 * onAuthResult; reports go to the client only while it is signed in, and their results are logged.
 * The helper component holds no connection and passes its calls to that instance, if there is one.
 * The ids and the sign-in answer come from a data asset that is cached on first use.
 */
#include "game/analytics/GameServices.h"

#include <optional>

#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "game/analytics/GameServicesClient.h"
#include "game/core/DataAssetUtil.h"
#include "game/monetization/AdsSettings.h"

namespace game {
namespace {

// An empty optional means "not read yet", which is different from ids that were read and are
// blank.
std::optional<GameServicesIds>& Loaded() {
    static std::optional<GameServicesIds> ids;
    return ids;
}

const char* Result(bool ok) {
    return ok ? "True" : "False";
}

}  // namespace

const GameServicesIds& GameServicesIds::Get() {
    if (!Loaded()) {
        auto ids = DataAssetUtil::Get<GameServicesIds>("GameServices");
        // Defaults are stored even when the asset cannot be had, so a failed read is not repeated
        // on every call; only Reload causes another attempt.
        Loaded() = ids ? *ids : GameServicesIds{};
    }
    return *Loaded();
}

void GameServicesIds::Reload() {
    // This destroys the cached object, so a reference obtained from Get must not be kept across a
    // Reload.
    Loaded().reset();
}

engine::Ref<GameServicesInstance> GameServicesInstance::instance_;
engine::Event<bool> GameServicesInstance::onAuthResult;

GameServicesInstance* GameServicesInstance::Instance() {
    return instance_.Get();
}

void GameServicesInstance::Awake() {
    // The first instance wins. A later one, such as a copy in a newly loaded scene, removes its
    // whole game object and returns before it can replace the reference or connect a second time.
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(gameObject());  // at the end of the frame
        return;
    }
    gameObject()->DontDestroyOnLoad();
    instance_ = engine::Ref<GameServicesInstance>(this);
    if (autoConnect) Connect();
}

void GameServicesInstance::OnDestroy() {
    // A rejected duplicate is destroyed too; without this test its end would clear the reference
    // to the surviving instance.
    if (instance_.Get() == this) instance_ = {};
}

// True means that Connect was called, not that the sign-in succeeded; the outcome arrives through
// onAuthResult.
bool GameServicesInstance::Initialize() {
    if (!autoConnect) return false;
    Connect();
    return true;
}

void GameServicesInstance::Connect() {
    // The Amazon market has no game services.
    if (AdsSettingsV2::Instance().market == AdsMarket::Amazon) return;
    auto& client = GameServicesClient::Get();
    client.debugLog = true;
    // Set before Authenticate, so that the client has the configured answer when it is asked to
    // sign in.
    client.signInSucceeds = GameServicesIds::Get().signInSucceeds;
    client.Activate();
    // The callback captures nothing and touches only the static event, so it does not depend on
    // this component still being alive.
    client.Authenticate([](bool success) {
        engine::Log::Info(std::string("Game services sign-in - result: ") + Result(success));
        onAuthResult.Invoke(success);
    });
}

void GameServicesInstance::ReportProgress(const std::string& achievement, double progress) {
    auto& client = GameServicesClient::Get();
    if (!client.IsSignedIn()) return;
    const bool ok = client.ReportProgress(achievement, progress);
    engine::Log::Info(engine::Format("Report progress {0} of achievement {1} - result:{2}",
                                     progress, achievement, Result(ok)));
}

void GameServicesInstance::ReportScore(const std::string& board, int64_t score) {
    auto& client = GameServicesClient::Get();
    if (!client.IsSignedIn()) return;
    const bool ok = client.ReportScore(board, score);
    engine::Log::Info(engine::Format("Report score {0} of leaderboard {1} - result:{2}",
                                     static_cast<long long>(score), board, Result(ok)));
}

void GameServicesInstance::IncrementAchievement(const std::string& achievement, int32_t steps) {
    auto& client = GameServicesClient::Get();
    if (!client.IsSignedIn()) return;
    const bool ok = client.IncrementAchievement(achievement, steps);
    engine::Log::Info(engine::Format("Increment achievement {0} on {1} step(s) - result:{2}",
                                     achievement, steps, Result(ok)));
}

void GameServicesInstance::UnlockAchievement(const std::string& achievement) {
    auto& client = GameServicesClient::Get();
    if (!client.IsSignedIn()) return;
    // Unlocking is reporting progress of 100.0. It goes straight to the client, not through this
    // class's ReportProgress, so only the unlock message is logged.
    const bool ok = client.ReportProgress(achievement, 100.0);
    engine::Log::Info(
        engine::Format("Unlock achievement {0} - result: {1}", achievement, Result(ok)));
}

void GameServicesInstance::ShowAchievements() {
    auto& client = GameServicesClient::Get();
    if (!client.IsSignedIn() && autoConnect) Connect();
    // With autoConnect the list is requested even if the sign-in just started has not succeeded;
    // without it, a signed-out player gets nothing. ShowLeaderboards and ShowLeaderboard follow
    // the same rule.
    if (client.IsSignedIn() || autoConnect) client.ShowAchievements();
}

void GameServicesInstance::ShowLeaderboards() {
    auto& client = GameServicesClient::Get();
    if (!client.IsSignedIn() && autoConnect) Connect();
    if (client.IsSignedIn() || autoConnect) client.ShowLeaderboards();
}

void GameServicesInstance::ShowLeaderboard(const std::string& board) {
    auto& client = GameServicesClient::Get();
    if (!client.IsSignedIn()) {
        if (!autoConnect) return;
        Connect();
    }
    client.ShowLeaderboard(board);
}

void GameServicesInstance::SignOut() {
    auto& client = GameServicesClient::Get();
    if (client.IsSignedIn()) client.SignOut();
}

// Drops the call silently when no instance exists. It expands to a bare if, so use it as a
// statement of its own: an else placed after it would attach to the hidden if.
#define CD_FORWARD(call) \
    if (auto* target = GameServicesInstance::Instance()) target->call

void GameServicesInstanceHelper::Connect() {
    CD_FORWARD(Connect());
}
void GameServicesInstanceHelper::ReportScore(const std::string& board, int64_t score) {
    CD_FORWARD(ReportScore(board, score));
}
void GameServicesInstanceHelper::ReportProgress(const std::string& achievement, double progress) {
    CD_FORWARD(ReportProgress(achievement, progress));
}
void GameServicesInstanceHelper::IncrementAchievement(const std::string& achievement,
                                                      int32_t steps) {
    CD_FORWARD(IncrementAchievement(achievement, steps));
}
void GameServicesInstanceHelper::UnlockAchievement(const std::string& achievement) {
    CD_FORWARD(UnlockAchievement(achievement));
}
void GameServicesInstanceHelper::ShowLeaderboard(const std::string& board) {
    CD_FORWARD(ShowLeaderboard(board));
}
void GameServicesInstanceHelper::ShowLeaderboard() {
    // Passes the field on as it stands, with no check for an empty name.
    ShowLeaderboard(connectedLeaderboard);
}
void GameServicesInstanceHelper::ShowLeaderboards() {
    CD_FORWARD(ShowLeaderboards());
}
void GameServicesInstanceHelper::ShowAchievements() {
    CD_FORWARD(ShowAchievements());
}
void GameServicesInstanceHelper::SignOut() {
    CD_FORWARD(SignOut());
}

#undef CD_FORWARD

}  // namespace game
