#pragma once
// The desktop's game services: a local stand-in that signs the player in, keeps achievement
// progress and leaderboard scores in the save (the preference store) and shows them on the
// game's own screen (whatever GameServicesScreen is in the scene). Whether signing in succeeds
// is a setting (data/assets/GameServices.json "signInSucceeds"), so both answers can be played.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Events.h"

namespace game {

class GameServicesClient {
public:
    static GameServicesClient& Get();

    bool debugLog = false;
    bool signInSucceeds = true;

    void Activate() { active_ = true; }
    void Authenticate(const std::function<void(bool)>& done);
    bool IsSignedIn() const { return signedIn_; }
    std::string UserId() const { return signedIn_ ? "local-player" : std::string(); }
    void SignOut() { signedIn_ = false; }

    // Each answers whether it was recorded (false while signed out).
    bool ReportProgress(const std::string& achievement, double percent);
    bool IncrementAchievement(const std::string& achievement, int steps);
    bool ReportScore(const std::string& board, int64_t score);

    // Stored values: progress in percent (0 when never reported), the best (lowest) score and
    // whether a board has any.
    static double Progress(const std::string& achievement);
    static bool BestScore(const std::string& board, int64_t& score);

    // "achievements", "leaderboards" or "leaderboard:<id>": the screen shows what is asked.
    engine::Event<std::string> onShowRequested;
    void ShowAchievements() { onShowRequested.Invoke("achievements"); }
    void ShowLeaderboards() { onShowRequested.Invoke("leaderboards"); }
    void ShowLeaderboard(const std::string& board) {
        onShowRequested.Invoke("leaderboard:" + board);
    }

    void Reset();

private:
    bool active_ = false;
    bool signedIn_ = false;
};

}  // namespace game
