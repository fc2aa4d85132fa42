// The race screen's leaderboard rows for an online race (the rest of RaceUI is in RaceUI.cpp).
#include <cmath>

#include <algorithm>
#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/races/MultiplayerRace.h"
#include "game/races/RaceUI.h"

namespace game {
namespace {

// Ignores a null group, so callers can pass the Get() of an unassigned panel directly.
void Show(GUIGroup* group, bool shown) {
    if (!group) return;
    group->gameObject()->SetActive(shown);
    if (shown) group->Show();
}

}  // namespace

void RaceUI::StartLeaderboardUpdate() {
    // Stopping first keeps a repeated start from leaving two routines redrawing the same rows.
    StopLeaderboardUpdate();
    leaderboardRoutine_ = StartRoutine(UpdateLeaderboard());
}

void RaceUI::StopLeaderboardUpdate() {
    if (leaderboardRoutine_) StopRoutine(leaderboardRoutine_);
    leaderboardRoutine_ = 0;
}

engine::Routine RaceUI::UpdateLeaderboard() {
    for (;;) {
        // Redraws about every second frame: at 60 fps the wait is roughly 0.033 s. The floor keeps
        // the wait above zero when deltaTime is 0, as it may be while time stands still.
        co_await engine::Wait(2 * std::max(engine::Time::deltaTime(), 0.001f));
        ShowLeaderboardRows();
    }
}

void RaceUI::ShowLeaderboardRows() {
    MultiplayerRace* online = race.Get();
    if (!online) return;  // rows are only for an online race
    NetRaceCar* mine = online->PlayerCar.Get();
    // Without an own car the gaps are measured from 0, so a racer who has driven 120 m shows as
    // "-120m".
    const float myDistance = mine ? mine->GetTotalPassedDistance() : 0.0f;
    for (size_t i = 0; i < leaderboard.size(); ++i) {
        PlayerUI* row = leaderboard[i].Get();
        if (!row) continue;
        // The number of rows is fixed by the screen, not by the room: with 8 rows and 3 racers,
        // rows 3 to 7 are hidden. A hidden row is activated again as soon as a racer fills its
        // index.
        if (i >= online->leaderboard.size() || !online->leaderboard[i]) {
            row->gameObject()->SetActive(false);
            continue;
        }
        NetRacer& racer = *online->leaderboard[i];
        row->gameObject()->SetActive(true);
        if (row->avatar) {
            const std::string image = racer.GetAvatar();
            row->avatar->sprite = image.empty() ? avatarPlaceholder : image;
        }
        const engine::Color colour = racer.isPlayer ? playerRowColor : defaultRowColor;
        if (row->name) {
            row->name->SetText(racer.GetName());
            row->name->color = colour;
        }
        if (row->disconnected) row->disconnected->SetActive(!racer.IsConnected());
        if (row->number) {
            row->number->SetText(std::to_string(i + 1));
            row->number->color = colour;
        }
        if (row->distance) {
            // The player's gap to himself would always be about zero, so his row leaves the text
            // blank.
            if (racer.isPlayer) {
                row->distance->SetText("");
            } else {
                // Positive: the player is ahead of this racer.
                const float d = myDistance - racer.Distance();
                // A gap of exactly 0 takes the red colour, since only a positive one counts as a
                // lead.
                row->distance->color = d > 0 ? engine::Color(0.3f, 0.9f, 0.3f, 1)
                                             : engine::Color(0.95f, 0.3f, 0.25f, 1);
                // Only a lead of more than 200 switches to kilometres: 250 gives "0.25km", while
                // 200 stays "200m". A deficit stays in metres however large, and the cast cuts
                // toward zero, so -350.7 gives "-350m".
                row->distance->SetText(d > 200 ? engine::Format("{0:0.00}km", d / 1000.0f)
                                               : engine::Format("{0}m", static_cast<int>(d)));
            }
        }
        // Finished is tested before the connection, so a racer who finished and then left stays at
        // 0.9 instead of dropping to 0.5.
        const float fade = racer.finished ? 0.9f : racer.IsConnected() ? 1.0f : 0.5f;
        if (GUIGroup* group = row->group.Get())
            if (auto* canvasGroup = group->GetComponent<engine::CanvasGroup>())
                canvasGroup->alpha = fade;
    }
}

void RaceUI::ShowOnlineRace(bool playing) {
    Show(mainUI.Get(), true);
    if (countdownText) countdownText->gameObject()->SetActive(!playing);
    if (finishUI) finishUI->gameObject()->SetActive(false);
    if (failUI) failUI->gameObject()->SetActive(false);
}

void RaceUI::ShowOnlineResult(bool success) {
    StopLeaderboardUpdate();
    // Needed because the routine has just been stopped: without this last pass the rows could miss
    // a change of order made since its previous redraw.
    ShowLeaderboardRows();  // the final order stays on the screen
    if (countdownText) countdownText->gameObject()->SetActive(false);
    Show(success ? finishUI.Get() : failUI.Get(), true);
}

void RaceUI::HideOnlineRace() {
    StopLeaderboardUpdate();
    for (GUIGroup* panel : {mainUI.Get(), finishUI.Get(), failUI.Get()})
        if (panel) panel->gameObject()->SetActive(false);
    // With the race cleared, ShowLeaderboardRows returns at once, so a late call cannot touch rows
    // of a race that was left.
    race = {};
}

}  // namespace game
