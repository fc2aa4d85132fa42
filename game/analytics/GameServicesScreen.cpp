/*
 * Turns a show request from GameServicesClient into a title and a text list on a panel. The
 * request string travels through onShowRequested to Show, which asks Lines for the text; Lines
 * walks the fixed tables below and reads the stored values for each id. The text is a snapshot, so
 * later progress appears only at the next Show.
 */
#include "game/analytics/GameServicesScreen.h"

#include <cmath>

#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "game/analytics/GameServices.h"
#include "game/analytics/GameServicesClient.h"
#include "game/ui/TextLookup.h"

namespace game {
namespace {

struct Entry {
    // A pointer to the member rather than the id itself, so each listing reads the id
    // GameServicesIds holds at that moment.
    const std::string GameServicesIds::*id;
    const char* key;
    const char* fallback;
};

const Entry kAchievements[] = {
    {&GameServicesIds::achievement_macho, "achievement_macho", "Macho"},
    {&GameServicesIds::achievement_police_patrol, "achievement_police_patrol", "Police patrol"},
    {&GameServicesIds::achievement_gas_station, "achievement_gas_station", "Full tank"},
    {&GameServicesIds::achievement_king_of_the_desert, "achievement_king_of_the_desert",
     "King of the desert"},
    {&GameServicesIds::achievement_best_nimble_lucky, "achievement_best_nimble_lucky",
     "Nimble and lucky"},
};

const Entry kBoards[] = {
    {&GameServicesIds::leaderboard_desert, "leaderboard_desert", "Desert circuit"},
    {&GameServicesIds::leaderboard_port, "leaderboard_port", "Waterfront circuit"},
};

// Lap-time boards keep milliseconds.
std::string LapTime(int64_t ms) {
    // 83456 ms becomes 1:23.456: 83456 / 60000 is 1, 83 % 60 is 23, and 456 remains.
    return engine::Format("{0}:{1:00}.{2:000}", static_cast<long long>(ms / 60000),
                          static_cast<long long>(ms / 1000 % 60),
                          static_cast<long long>(ms % 1000));
}

}  // namespace

void GameServicesScreen::OnEnable() {
    // Zero means not subscribed, which keeps a repeated enabling from showing each request twice.
    if (!listener_)
        listener_ = GameServicesClient::Get().onShowRequested.Subscribe(
            this, [this](std::string what) { Show(what); });
}

void GameServicesScreen::OnDisable() {
    if (listener_) GameServicesClient::Get().onShowRequested.Unsubscribe(listener_);
    listener_ = 0;
}

std::string GameServicesScreen::Text(const std::string& key, const std::string& fallback) const {
    auto found = TextLookup::Find(TextLookup::FindManager(), key);
    return found ? *found : fallback;
}

std::string GameServicesScreen::Lines(const std::string& what) const {
    const auto& ids = GameServicesIds::Get();
    const bool signedIn = GameServicesClient::Get().IsSignedIn();
    std::string out;
    // Only a heading line: the stored values are still listed below it.
    if (!signedIn) out = Text("services_offline", "Not signed in: nothing is recorded.") + "\n";
    if (what == "achievements") {
        for (const auto& e : kAchievements) {
            const double progress = GameServicesClient::Progress(ids.*e.id);
            out += (progress >= 100.0 ? "[x] " : "[ ] ") + Text(e.key, e.fallback);
            // Rounded down, so 99.6 reads 99% and an unticked entry never claims 100%.
            if (progress > 0 && progress < 100.0)
                out += engine::Format("  {0}%", static_cast<int>(std::floor(progress)));
            out += "\n";
        }
        return out;
    }
    // 12 is the length of "leaderboard:". Plain "leaderboards" lacks the colon and leaves `only`
    // empty, which lists both boards.
    const std::string only = what.rfind("leaderboard:", 0) == 0 ? what.substr(12) : std::string();
    for (const auto& e : kBoards) {
        // An id that matches neither board leaves no rows at all.
        if (!only.empty() && ids.*e.id != only) continue;
        int64_t best = 0;
        out += Text(e.key, e.fallback) + ": " +
               (GameServicesClient::BestScore(ids.*e.id, best) ? LapTime(best) : std::string("-")) +
               "\n";
    }
    return out;
}

void GameServicesScreen::Show(const std::string& what) {
    if (panel) panel->SetActive(true);  // first: its labels settle when they wake
    // Any request other than "achievements" gets the leaderboards title, just as Lines treats it.
    if (titleText)
        titleText->SetText(what == "achievements" ? Text("services_achievements", "Achievements")
                                                  : Text("services_leaderboards", "Leaderboards"));
    if (listText) listText->SetText(Lines(what));
}

void GameServicesScreen::Hide() {
    if (panel) panel->SetActive(false);
}

}  // namespace game
