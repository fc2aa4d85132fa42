/*
 * Declares one set of game service operations and two components that offer it.
 * GameServicesInstance carries them out, while GameServicesInstanceHelper looks up the current
 * instance on each call and forwards to it, so it needs no reference to an object from another
 * scene. GameServicesIds supplies the configuration that signing in reads.
 */
#pragma once
// Signing in to the game services, achievements and leaderboards. One persistent
// GameServicesInstance owns the connection; GameServicesInstanceHelper lets buttons of any scene
// call it. The ids are configuration: data/assets/GameServices.json ("GameServices").
#include <cstdint>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/Object.h"

namespace game {

// Connect copies signInSucceeds to the client at each sign-in, so a changed asset takes effect at
// the first Connect after a Reload.
struct GameServicesIds {
    std::string achievement_macho;
    std::string achievement_police_patrol;
    std::string achievement_gas_station;
    std::string achievement_king_of_the_desert;
    std::string achievement_best_nimble_lucky;
    std::string leaderboard_desert;
    std::string leaderboard_port;
    bool signInSucceeds = true;  // the desktop stand-in's answer to signing in

    // Read once from the data asset; an unreadable asset leaves every id empty (logged).
    static const GameServicesIds& Get();
    // Only forgets the cached values; the asset is read again by the next Get.
    static void Reload();
};

// The operations are pure virtual, so one added here must be implemented in both components, and
// the helper's version has to forward it.
class GameServicesBehaviour : public engine::Component {
public:
    virtual void Connect() = 0;
    virtual void ReportScore(const std::string& board, int64_t score) = 0;
    virtual void ReportProgress(const std::string& achievement, double progress) = 0;
    virtual void IncrementAchievement(const std::string& achievement, int32_t steps) = 0;
    virtual void UnlockAchievement(const std::string& achievement) = 0;
    virtual void ShowLeaderboard(const std::string& board) = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
    virtual void SignOut() = 0;
};

class GameServicesInstance : public GameServicesBehaviour {
public:
    std::string TypeName() const override { return "GameServicesInstance"; }

    // Governs connecting in Awake and Initialize and on demand in the Show methods. The report
    // methods ignore it and never start a sign-in.
    bool autoConnect = true;
    // Null until an instance has run Awake and again after that one is destroyed, so callers must
    // test it.
    static GameServicesInstance* Instance();
    // Static, so listeners can subscribe before any instance exists. It is not raised on the
    // Amazon market, where Connect returns early.
    static engine::Event<bool> onAuthResult;

    void Awake() override;
    void OnDestroy() override;
    bool Initialize();

    void Connect() override;
    void ReportScore(const std::string& board, int64_t score) override;
    void ReportProgress(const std::string& achievement, double progress) override;
    void IncrementAchievement(const std::string& achievement, int32_t steps) override;
    void UnlockAchievement(const std::string& achievement) override;
    void ShowLeaderboard(const std::string& board) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;
    void SignOut() override;

private:
    static engine::Ref<GameServicesInstance> instance_;
};

class GameServicesInstanceHelper : public GameServicesBehaviour {
public:
    std::string TypeName() const override { return "GameServicesInstanceHelper"; }

    // The board that the ShowLeaderboard overload without arguments opens.
    std::string connectedLeaderboard;

    void Connect() override;
    void ReportScore(const std::string& board, int64_t score) override;
    void ReportProgress(const std::string& achievement, double progress) override;
    void IncrementAchievement(const std::string& achievement, int32_t steps) override;
    void UnlockAchievement(const std::string& achievement) override;
    void ShowLeaderboard(const std::string& board) override;
    void ShowLeaderboard();  // the connected board
    void ShowLeaderboards() override;
    void ShowAchievements() override;
    void SignOut() override;
};

}  // namespace game
