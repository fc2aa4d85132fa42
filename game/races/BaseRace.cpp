/*
 * Runs an offline race from the start circle to the payout. Starting the mission takes control
 * from the walking player, the countdown routine leads to OnRaceStart, and from then on reached
 * checkpoints move currentWaypoint forward until the lap count allows the finish. CurrentStage
 * steers the rest: checkpoints show and the handbrakes are free only in PLAYING, so the stage is
 * changed before UpdateWaypoints is called. The leaderboard is sorted by a routine of its own, and
 * the player's place in it sets the reward.
 */
#include "game/races/BaseRace.h"

#include <algorithm>

#include "engine/character/CharacterMotor.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/citylife/AIWaypoints.h"
#include "game/core/PlayerMoney.h"
#include "game/races/RaceCar.h"
#include "game/races/RaceUI.h"
#include "game/races/RaceWaypoint.h"
#include "game/ui/TextLookup.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Gasoline.h"

namespace game {

// Each place halves the reward, rounding down: 500 gives 500, 250, 125 and 62 for places 0 to 3.
int BaseRace::RewardForPlace(int base, int place) {
    if (place < 0 || place > 30) return 0;
    return base >> place;
}

// Zero-based place on the leaderboard. It is -1 when there is no player car or it is not listed,
// which RewardForPlace turns into a reward of 0.
int BaseRace::PlayerPlace() const {
    for (size_t i = 0; i < leaderboard.size(); ++i)
        if (playerCar && leaderboard[i].Get() == playerCar.Get()) return static_cast<int>(i);
    return -1;
}

bool BaseRace::AnyRunning() {
    for (BaseRace* race : engine::FindObjectsOfType<BaseRace>())
        if (race->Started && !race->Finished) return true;
    return false;
}

int BaseRace::CurrentReward() const {
    return RewardForPlace(reward, PlayerPlace());
}

RaceUI* BaseRace::raceUI() const {
    return dynamic_cast<RaceUI*>(ui.Get());
}

void BaseRace::OnEnable() {
    Mission::OnEnable();
    // Waypoints and spawn points set in the scene win; the children are searched only when they
    // are missing.
    if (!waypoints)
        if (auto* found = GetComponentInChildren<WaypointsContainer>(true))
            waypoints = engine::Ref<WaypointsContainer>(found);
    if (spawn.empty())
        if (auto* points = GetComponentInChildren<SpawnPoints>(true))
            for (engine::Transform* t : points->Ordered())
                spawn.push_back(engine::Ref<engine::Transform>(t));
    // Rebuilt on every enable, so enabling the race again does not list a checkpoint twice. The
    // order found here is the driving order, since currentWaypoint indexes this list.
    raceWaypoints.clear();
    for (RaceWaypoint* w : GetComponentsInChildren<RaceWaypoint>(true))
        raceWaypoints.push_back(engine::Ref<RaceWaypoint>(w));
    OnMissionStageChanged(Stage::DISABLED);
    UpdateWaypoints();  // no checkpoint shows until a race is on
    if (GameController* game = GameController::Instance()) player = game->player;
}

void BaseRace::OnMissionStageChanged(Stage stage) {
    // A copy, so sorting the leaderboard leaves cars in grid order. Until the first sort the
    // places follow the grid.
    if (stage == Stage::COUNTDOWN) leaderboard = cars;
    Mission::OnMissionStageChanged(stage);
}

void BaseRace::OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(type, inTrigger);
    if (type != MissionTriggerType::START || !inTrigger) return;
    if (titleText) {
        // The title is a language key; without a translation the key itself is shown.
        auto name = TextLookup::Find(TextLookup::FindManager(), title);
        titleText->SetText(name ? *name : title);
    }
    if (ui && ui->reward) ui->reward->SetText(engine::Format("{0} $", reward));
}

void BaseRace::OnMissionStart() {
    // A race started from the main menu never passed its start circle, which is what attaches
    // the race screen: attach it here so its panel and result show either way.
    if (ui && ui->AttachedMission.Get() != this) ui->AttachMission(this);
    OnRaceEnter();
    if (player) player->SetEnabled(false);
}

// Win or loss makes no difference here: both stop the routines and give back the control that
// OnMissionStart took away.
void BaseRace::OnMissionEnd(bool /*success*/) {
    OnRaceFinish();
    if (player) player->SetEnabled(true);
}

void BaseRace::OnRaceEnter() {
    OnMissionStageChanged(Stage::STARTED);
    currentWaypoint = 0;
    UpdateWaypoints();
}

void BaseRace::StartCountDown() {
    OnMissionStageChanged(Stage::COUNTDOWN);
    SetCurrentCarFuelUse(false);  // the engines run on the grid: nothing is drawn there either
    // A countdown still running is stopped first, or two of them would each start the race.
    if (countdown_) StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown());
}

engine::Routine BaseRace::Countdown() {
    // 3, 2, 1 and "GO" a second apart; the race starts a second after "GO".
    for (int k = 3; k >= 0; --k) {
        OnCountdownUpdate(k);
        co_await engine::Wait(1.0f);
    }
    // Cleared before the race starts, because this routine is about to end and StopRaceRoutines
    // must not be left with its id.
    countdown_ = 0;
    OnRaceStart();
}

void BaseRace::OnCountdownUpdate(int countDown) {
    SetCountdownText(countDown <= 0 ? std::string("GO") : std::to_string(countDown));
}

void BaseRace::SetCountdownText(const std::string& text) {
    if (RaceUI* screen = raceUI(); screen && screen->countdownText)
        screen->countdownText->SetText(text);
}

engine::Routine BaseRace::HideGoLater() {
    // "GO" stays a moment into the race, then clears the view.
    co_await engine::Wait(1.0f);
    hideGo_ = 0;
    SetCountdownText("");
}

// The brake is held again on every physics step outside PLAYING, so the cars stand both on the
// grid and after the race. The early return is what lets the single release in OnRaceStart last.
void BaseRace::FixedUpdate() {
    if (CurrentStage == Stage::PLAYING) return;
    for (auto& car : cars)
        if (car) car->HoldHandbrake(true);
}

void BaseRace::OnRaceStart() {
    OnMissionStageChanged(Stage::PLAYING);
    for (auto& car : cars)
        if (car) car->HoldHandbrake(false);
    UpdateWaypoints();
    // Called again after the countdown in case the player's car has changed; for the same tank the
    // remembered rate is kept.
    SetCurrentCarFuelUse(false);  // no fuel is used in a race
    if (leaderboardLoop_) StopRoutine(leaderboardLoop_);
    leaderboardLoop_ = StartRoutine(LeaderboardLoop());
    if (hideGo_) StopRoutine(hideGo_);
    hideGo_ = StartRoutine(HideGoLater());
}

engine::Routine BaseRace::LeaderboardLoop() {
    for (;;) {
        OnLeaderboardUpdate();
        // About ten frames: at 60 frames a second the wait is 10 * 0.0167, or 0.17 s. The lower
        // bound keeps it at 0.01 s when deltaTime is 0.
        co_await engine::Wait(10 * std::max(engine::Time::deltaTime(), 0.001f));
    }
}

void BaseRace::OnLeaderboardUpdate() {
    // The exchange pass: deterministic for one input order, equal distances never swap.
    const size_t n = leaderboard.size();
    // Comparing every pair in both directions leaves the longest distance first. Distances 10, 30,
    // 20 become 30, 10, 20 at i = 1 and 30, 20, 10 at i = 2. Empty entries keep their slots.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j || !leaderboard[i] || !leaderboard[j]) continue;
            if (leaderboard[i]->GetTotalPassedDistance() > leaderboard[j]->GetTotalPassedDistance())
                std::swap(leaderboard[i], leaderboard[j]);
        }
}

void BaseRace::UpdateWaypoints() {
    const int count = static_cast<int>(raceWaypoints.size());
    const bool playing = CurrentStage == Stage::PLAYING;
    for (int i = 0; i < count; ++i) {
        RaceWaypoint* w = raceWaypoints[static_cast<size_t>(i)].Get();
        if (!w) continue;
        w->ShowFinish(false);
        w->ShowArrow(true);
        // The current checkpoint and the one after it show, wrapping at the end: of 4 checkpoints,
        // 3 is shown together with 0.
        const bool shown = playing && (i == currentWaypoint || i == (currentWaypoint + 1) % count);
        w->gameObject()->SetActive(shown);
    }
    if (!playing || count == 0) return;
    // The finish flag replaces the arrow on the last checkpoint as soon as it is one of the two on
    // show and the car's lap count has reached laps. With 8 checkpoints that is at index 6 or 7.
    const bool finalApproach = (currentWaypoint == count - 1 || currentWaypoint == count - 2) &&
                               playerCar && playerCar->Laps() >= laps;
    if (RaceWaypoint* last = raceWaypoints.back().Get()) {
        last->ShowFinish(finalApproach);
        last->ShowArrow(!finalApproach);
    }
    ListenToCurrentWaypoint();
}

// Only the current checkpoint is listened to, so driving through the next one early counts for
// nothing although it is visible.
void BaseRace::ListenToCurrentWaypoint() {
    StopListening();
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(raceWaypoints.size())) return;
    RaceWaypoint* w = raceWaypoints[static_cast<size_t>(currentWaypoint)].Get();
    if (!w) return;
    listened_ = engine::Ref<RaceWaypoint>(w);
    listener_ = w->onWaypointReached.AddListener(this, [this] { OnWaypointReached(); });
}

// May be called at any time, also twice in a row or after the checkpoint is gone, since both
// fields are reset.
void BaseRace::StopListening() {
    if (RaceWaypoint* w = listened_.Get(); w && listener_)
        w->onWaypointReached.RemoveListener(listener_);
    listened_ = {};
    listener_ = 0;
}

void BaseRace::OnWaypointReached() {
    // Only a running race counts checkpoints: after the finish the last one would pay again.
    if (!Started || Finished || CurrentStage != Stage::PLAYING) return;
    const int count = static_cast<int>(raceWaypoints.size());
    Log(engine::Format("Player reached {0}/{1} point", currentWaypoint + 1, count));
    StopListening();
    // The last checkpoint ends the race only when the lap count is above laps. Otherwise the index
    // wraps, from 3 to 0 with 4 checkpoints, and another lap follows.
    if (currentWaypoint == count - 1 && playerCar && playerCar->Laps() > laps) {
        FinishMission(true);
        return;
    }
    currentWaypoint = count > 0 ? (currentWaypoint + 1) % count : 0;
    UpdateWaypoints();
}

// An id of 0 means that no such routine runs, so all three are zeroed once stopped.
void BaseRace::StopRaceRoutines() {
    if (countdown_) StopRoutine(countdown_);
    if (leaderboardLoop_) StopRoutine(leaderboardLoop_);
    if (hideGo_) StopRoutine(hideGo_);
    countdown_ = leaderboardLoop_ = hideGo_ = 0;
}

void BaseRace::OnRaceFinish() {
    StopRaceRoutines();
    SetCountdownText("");  // nothing of the countdown shows over the result
    StopListening();
    // While the stage is still PLAYING this registers the listener again, hence the second
    // StopListening after it.
    UpdateWaypoints();
    StopListening();  // a finished race leaves its checkpoints alone
}

void BaseRace::OnReward() {
    // Taken from the order the last leaderboard pass left. The money is paid even when there is no
    // race screen to show it.
    const int paid = CurrentReward();
    if (RaceUI* screen = raceUI()) {
        if (screen->reward) screen->reward->SetText(std::to_string(paid));
        // The result popup says what the place earned.
        if (screen->finalReward) screen->finalReward->SetText(engine::Format("{0} $", paid));
    }
    if (money) money->AddMoney(paid);
}

// The tank gets its rate back here and not at the finish, so the car draws no fuel while the
// result is on screen.
void BaseRace::OnRaceExit() {
    OnMissionStageChanged(Stage::DISABLED);
    UpdateWaypoints();
    DestroyOpponenes();
    SetCurrentCarFuelUse(true);
}

// Switching off remembers the tank and its rate, and switching on restores them. With a rate of 2,
// the first call stores 2 and sets 0; a second call for the same tank skips the store, or it would
// remember 0 and the car would never use fuel again.
void BaseRace::SetCurrentCarFuelUse(bool on) {
    if (on) {
        if (Gasoline* tank = raceTank_.Get()) tank->useSpeed = raceTankUse_;
        raceTank_ = {};
        return;
    }
    GameController* game = gameController ? gameController.Get() : GameController::Instance();
    if (!game || !game->CurrentCar.gameObject) return;
    auto* fuel = game->CurrentCar.gameObject->GetComponentInChildren<Gasoline>(true);
    if (!fuel) return;
    // The tank stays on, so its gauge shows the level and not the grey of a switched-off tank
    // (which reads as empty); it only stops drawing.
    if (raceTank_.Get() != fuel) {
        // The player has changed cars since the last call: the earlier tank gets its own rate back
        // before the new one is remembered.
        if (Gasoline* earlier = raceTank_.Get()) earlier->useSpeed = raceTankUse_;
        raceTank_ = engine::Ref<Gasoline>(fuel);
        raceTankUse_ = fuel->useSpeed;
    }
    fuel->useSpeed = 0;
}

}  // namespace game
