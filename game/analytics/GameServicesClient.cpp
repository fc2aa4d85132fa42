/*
 * Keeps achievement progress and best scores in PlayerPrefs behind a simulated sign-in. Activate
 * has to come before Authenticate for a sign-in to succeed, and the reporting methods record only
 * while signed in. Progress and BestScore read the store directly, so they also answer while
 * signed out.
 */
#include "game/analytics/GameServicesClient.h"

#include <algorithm>
#include <charconv>

#include "engine/prefs/PlayerPrefs.h"

namespace game {
namespace {

std::string ProgressKey(const std::string& id) {
    return "gs_achievement_" + id;
}
std::string ScoreKey(const std::string& id) {
    return "gs_leaderboard_" + id;
}

}  // namespace

GameServicesClient& GameServicesClient::Get() {
    static GameServicesClient client;
    return client;
}

void GameServicesClient::Authenticate(const std::function<void(bool)>& done) {
    // A failed attempt also ends a session that was open. The callback runs before Authenticate
    // returns.
    signedIn_ = active_ && signInSucceeds;
    if (done) done(signedIn_);
}

bool GameServicesClient::ReportProgress(const std::string& achievement, double percent) {
    if (!signedIn_ || achievement.empty()) return false;
    // Progress never goes back, and 100 % is the most there is.
    const double stored = Progress(achievement);
    const double value = std::clamp(percent, 0.0, 100.0);
    // With 40 stored, a report of 30 writes nothing and one of 130 stores 100; both return true.
    if (value > stored)
        engine::PlayerPrefs::SetFloat(ProgressKey(achievement), static_cast<float>(value));
    return true;
}

bool GameServicesClient::IncrementAchievement(const std::string& achievement, int steps) {
    if (!signedIn_ || achievement.empty()) return false;
    if (steps <= 0) return true;  // nothing to add
    // Steps count as percentage points: 95 stored plus 10 is clamped to 100.
    return ReportProgress(achievement, Progress(achievement) + steps);
}

bool GameServicesClient::ReportScore(const std::string& board, int64_t score) {
    if (!signedIn_ || board.empty()) return false;
    int64_t best = 0;
    // Lower wins. Stored text that does not parse counts as no score, so the next report replaces
    // it.
    if (!BestScore(board, best) || score < best)
        engine::PlayerPrefs::SetString(ScoreKey(board), std::to_string(score));
    return true;
}

double GameServicesClient::Progress(const std::string& achievement) {
    return engine::PlayerPrefs::GetFloat(ProgressKey(achievement), 0.0f);
}

bool GameServicesClient::BestScore(const std::string& board, int64_t& score) {
    const std::string text = engine::PlayerPrefs::GetString(ScoreKey(board));
    if (text.empty()) return false;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "83456x" is refused, and `score` is left untouched.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    score = value;
    return true;
}

void GameServicesClient::Reset() {
    // Saved progress and scores stay in PlayerPrefs; only the session, settings and listeners are
    // cleared.
    active_ = false;
    signedIn_ = false;
    signInSucceeds = true;
    debugLog = false;
    onShowRequested.Clear();
}

}  // namespace game
