/*
 * Runs a lap race between players of one online room on top of OnlineMission's stages. Cars
 * spawned by the network each get a NetRaceCar and a NetRacer line; the lines form the
 * leaderboard, which a routine sorts while the race is on. The local player's checkpoints drive
 * his progress: each one reached moves currentWaypoint on, closes a lap when the car's lap count
 * has risen, and finally finishes the mission. The finish place is published to the room, and the
 * place on the sorted board sets the reward. After a win the car and the room are kept until
 * ExitRace or until the scene closes.
 */
#include "game/races/MultiplayerRace.h"

#include <algorithm>
#include <cmath>

#include "engine/character/CharacterMotor.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/citylife/AICarController.h"
#include "game/citylife/AIWaypoints.h"
#include "game/core/PlayerMoney.h"
#include "game/online/OnlineService.h"
#include "game/races/BaseRace.h"
#include "game/races/RaceUI.h"
#include "game/races/RaceWaypoint.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Gasoline.h"

namespace game {

using engine::net::NetPlayer;

RaceUI* MultiplayerRace::Screen() const {
    if (auto* screen = dynamic_cast<RaceUI*>(ui.Get())) return screen;
    // Another mission screen of the same canvas (the online status and nickname dialog).
    return ui ? ui->GetComponent<RaceUI>() : nullptr;
}

// One-based lap being driven: 1 while the car has completed none, and 0 when there is no car.
int MultiplayerRace::CurrentLap() const {
    return PlayerCar ? PlayerCar->Laps() + 1 : 0;
}

// Zero-based; -1 until the local player's line is on the board, which makes the reward 0.
int MultiplayerRace::PlayerPlace() const {
    for (size_t i = 0; i < leaderboard.size(); ++i)
        if (leaderboard[i] && leaderboard[i]->isPlayer) return static_cast<int>(i);
    return -1;
}

int MultiplayerRace::CurrentReward() const {
    return BaseRace::RewardForPlace(reward, PlayerPlace());
}

// Stored per mission: for a missionID of "circuit" the key is "circuit_best_time". The -1 stands
// for no time yet.
float MultiplayerRace::BestTime() const {
    return engine::PlayerPrefs::GetFloat(engine::Format("{0}_best_time", missionID), -1.0f);
}

void MultiplayerRace::SetBestTime(float seconds) {
    engine::PlayerPrefs::SetFloat(engine::Format("{0}_best_time", missionID), seconds);
}

bool MultiplayerRace::IsCarHigherInLeaderboard(NetRacer& a, NetRacer& b) {
    // Both distances are read before the finished flags are compared, since reading them is what
    // updates those flags.
    const float da = a.Distance(), db = b.Distance();  // also takes in a published finish
    // A finished racer ranks above one still driving, whatever the distances. Two finished racers
    // go by place, the lower number first, and distance decides when a place is unknown or equal.
    if (a.finished != b.finished) return a.finished;
    if (a.finished && a.finishPlace != b.finishPlace && a.finishPlace >= 0 && b.finishPlace >= 0)
        return a.finishPlace < b.finishPlace;
    return da > db;
}

// An exchange pass over every ordered pair, which leaves the highest ranked racer at index 0.
// Empty entries are skipped and keep their slots.
void MultiplayerRace::OrderLeaderboard(std::vector<std::shared_ptr<NetRacer>>& board) {
    const size_t n = board.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j || !board[i] || !board[j]) continue;
            if (IsCarHigherInLeaderboard(*board[i], *board[j])) std::swap(board[i], board[j]);
        }
}

void MultiplayerRace::Awake() {
    OnlineMission::Awake();
    joinType = RoomType::LAP_RACE;  // racers of one circuit meet in a lap race's room
    if (!waypoints)
        if (auto* found = GetComponentInChildren<WaypointsContainer>(true))
            waypoints = engine::Ref<WaypointsContainer>(found);
    // Emptied first so that a second run would not list checkpoints twice; currentWaypoint counts
    // in the order found here.
    raceWaypoints.clear();
    for (RaceWaypoint* w : GetComponentsInChildren<RaceWaypoint>(true))
        raceWaypoints.emplace_back(w);
    if (auto* found = GetComponent<engine::AudioSource>())
        audio = engine::Ref<engine::AudioSource>(found);
}

void MultiplayerRace::OnEnable() {
    OnlineMission::OnEnable();
    // The event is shared by the whole program, so the subscription has to be undone in OnDisable;
    // otherwise it would go on calling into a disabled race.
    spawnListener_ = NetworkScene::onCarSpawned().Subscribe(
        this,
        [this](engine::GameObject* car, const NetPlayer& owner) { OnRaceCarSpawned(car, owner); });
    UpdateWaypoints();  // no checkpoint shows until a race is on
}

void MultiplayerRace::OnDisable() {
    NetworkScene::onCarSpawned().Unsubscribe(spawnListener_);
    // The stage is read before the base class gets its OnDisable call at the end.
    StopListening();
    // Leaving the scene from the result: the room kept for it goes too.
    if (Stage() == MissionStage::FINISHED && Service().client().IsConnected()) Disconnect();
    OnlineMission::OnDisable();
}

// Hands control from the walking player to the car or back. The motor is remembered when walking
// is switched off, so the same one is switched on again even if no GameController is left by then.
// Unlike the offline race, the fuel tank is switched off as a whole for the time of the race.
void MultiplayerRace::SetPlayerControl(bool onFoot) {
    GameController* game = GameController::Instance();
    if (!onFoot && game) playerBahviour = game->player;
    if (auto* motor = playerBahviour.Get()) motor->SetEnabled(onFoot);
    if (game && game->CurrentCar.gameObject)
        if (auto* fuel = game->CurrentCar.gameObject->GetComponentInChildren<Gasoline>(true))
            fuel->SetEnabled(onFoot);
}

void MultiplayerRace::OnStageChanged(MissionStage stage) {
    OnlineMission::OnStageChanged(stage);
    if (stage == MissionStage::STARTED) {
        exiting_ = false;
        currentWaypoint = 0;
        // Matches CurrentLap() for a car with no completed lap, so the first checkpoint does not
        // close a lap.
        playerLaps = 1;
        timer = 0;
        bestTime = BestTime();
        // The last race's cars and lines go before new ones arrive: OnRaceCarSpawned accepts cars
        // only once the mission has started.
        cars.clear();
        leaderboard.clear();
        PlayerCar = {};
        if (RaceUI* screen = Screen()) {
            // The screen gets its race here, before the first lap and timer values are sent to it.
            screen->race = engine::Ref<MultiplayerRace>(this);
            screen->OnUpdateLap(1, laps);
            screen->OnUpdateTimer(0, bestTime);
        }
        UpdateWaypoints();
    } else if (stage == MissionStage::COUNTDOWN || stage == MissionStage::PLAYING) {
        if (RaceUI* screen = Screen()) screen->ShowOnlineRace(stage == MissionStage::PLAYING);
        // Called again although the checkpoint already shows since STARTED: only in PLAYING does
        // it get its arrow and its listener.
        if (stage == MissionStage::PLAYING) UpdateWaypoints();
    } else if (stage == MissionStage::FINISHED) {
        if (RaceUI* screen = Screen()) screen->ShowOnlineResult(Succeeded());
    }
}

void MultiplayerRace::OnNetworkCarReady() {
    // Only once he sits in the race car: while the room fills he may still walk about.
    SetPlayerControl(false);
}

void MultiplayerRace::StartCountDown() {
    OnlineMission::StartCountDown();
}

void MultiplayerRace::OnCountdownUpdate(int t) {
    // The base class goes first, then the race screen repeats the mission's countdownText.
    OnlineMission::OnCountdownUpdate(t);
    if (RaceUI* screen = Screen(); screen && screen->countdownText)
        screen->countdownText->SetText(countdownText);
}

void MultiplayerRace::OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument& argument) {
    OnlineMission::OnMatchmakerEvent(e, argument);
    if (e != MatchmakerEventType::PLAYER_DISCONNECTED) return;
    // The argument can hold other types, so an event without a player is left alone.
    const auto* gone = std::get_if<NetPlayer>(&argument);
    if (!gone) return;
    // His car leaves the world; his line stays, with the last distance he published.
    for (auto& racer : leaderboard)
        if (racer && racer->ActorNumber() == gone->id && !racer->isPlayer) {
            // The result is dropped on purpose: the call takes in what he published last, a finish
            // included, while he still counts as connected.
            racer->Distance();
            racer->SetConnected(false);
            Say("Racer " + racer->GetName() + " disconnected");
        }
}

void MultiplayerRace::OnMasterClientSwitched(const NetPlayer& newMaster) {
    // Remembered first, because the base class may move the stage on while it handles the switch.
    const MissionStage before = Stage();
    OnlineMission::OnMasterClientSwitched(newMaster);
    if (!IsStarted() || newMaster.id != Service().client().LocalPlayerId()) return;
    if (before == MissionStage::CONNECTED) {
        // The new master checks again whether the room is full.
        if (const NetPlayer* me = Service().client().LocalPlayer())
            OnMatchmakerEvent(MatchmakerEventType::PLAYER_CONNECTED, *me);
    }
}

void MultiplayerRace::OnRaceCarSpawned(engine::GameObject* car, const NetPlayer& owner) {
    if (!IsStarted() || !car) return;
    auto* view = car->GetComponent<NetworkView>();
    // The spawn event also reports cars of other services; only those of this race's own
    // connection belong on its grid.
    if (!view || view->Service() != &Service()) return;
    // A car that already has a NetRaceCar was handled before; taking it twice would give its owner
    // two lines on the board.
    if (car->GetComponent<NetRaceCar>()) return;
    if (owner.isLocal) {
        // Passive: it follows the route only to count waypoints and laps; the player drives.
        auto* ai = car->GetComponent<AICarController>();
        if (!ai) ai = car->AddComponent<AICarController>();
        ai->ControlCar = false;
        ai->waypointsContainer = waypoints;
        ai->currentWaypoint = 0;
        ai->lap = 0;
        ai->totalWaypointPassed = 0;
        ai->obstacleLayers = obstacle;
        ai->smoothedSteer = true;
    }
    // Shared between the car and the leaderboard, so the line outlives the car when a player
    // leaves.
    auto racer = std::make_shared<NetRacer>(ServicePtr(), owner);
    auto* raceCar = car->AddComponent<NetRaceCar>();
    raceCar->isPlayerCar = owner.isLocal;
    raceCar->netRacer = racer;
    raceCar->racer = racer;
    raceCar->UseService(ServicePtr());
    if (waypoints) raceCar->waypoints = waypoints;
    racer->car = engine::Ref<NetRaceCar>(raceCar);
    cars.emplace_back(raceCar);
    leaderboard.push_back(racer);
    // PlayerCar is what laps, handbrake and finish depend on; until the local car has spawned
    // CurrentLap() is 0.
    if (owner.isLocal) PlayerCar = engine::Ref<NetRaceCar>(raceCar);
    Say("Race car of " + racer->GetName() + " on the grid");
}

void MultiplayerRace::OnRaceStart() {
    OnlineMission::OnRaceStart();
    // FixedUpdate stops holding the brake in PLAYING but does not release it, so that is done here
    // once.
    if (NetRaceCar* car = PlayerCar.Get()) car->HoldHandbrake(false);
    leaderboardRoutine_ = StartRoutine(LeaderboardRoutine());
    if (RaceUI* screen = Screen()) screen->StartLeaderboardUpdate();
}

// Sorts at once and then after every interval. The loop has no end of its own: OnOnlineMissionEnd
// stops it.
engine::Routine MultiplayerRace::LeaderboardRoutine() {
    for (;;) {
        OnUpdateLeaderboard();
        co_await engine::Wait(LEADERBOARD_UPDATE_TIME);
    }
}

// Unlike the offline race, only the current checkpoint is active, and it already shows before the
// start, without its arrow. The finish flag needs the end-of-lap checkpoint and the last lap: with
// laps = 3 it appears once CurrentLap() is 3.
void MultiplayerRace::UpdateWaypoints() {
    const int count = static_cast<int>(raceWaypoints.size());
    const bool playing = Stage() == MissionStage::PLAYING;
    for (int i = 0; i < count; ++i) {
        RaceWaypoint* w = raceWaypoints[static_cast<size_t>(i)].Get();
        if (!w) continue;
        const bool flag = i == EndLapWaypoint() && CurrentLap() >= laps && playing;
        w->ShowFinish(flag);
        w->ShowArrow(!flag && playing);
        w->gameObject()->SetActive(i == currentWaypoint && IsStarted());
    }
    if (playing) ListenToCurrentWaypoint();
}

// Drops the earlier listener first, so repeated calls never leave two that would count one
// checkpoint twice.
void MultiplayerRace::ListenToCurrentWaypoint() {
    StopListening();
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(raceWaypoints.size())) return;
    RaceWaypoint* w = raceWaypoints[static_cast<size_t>(currentWaypoint)].Get();
    if (!w) return;
    listened_ = engine::Ref<RaceWaypoint>(w);
    waypointListener_ = w->onWaypointReached.AddListener(this, [this] { OnWaypointReached(); });
}

void MultiplayerRace::StopListening() {
    if (RaceWaypoint* w = listened_.Get(); w && waypointListener_)
        w->onWaypointReached.RemoveListener(waypointListener_);
    listened_ = {};
    waypointListener_ = 0;
}

void MultiplayerRace::OnWaypointReached() {
    if (Stage() != MissionStage::PLAYING) return;
    const int count = static_cast<int>(raceWaypoints.size());
    // The car's lap count has risen since the last checkpoint, so a lap is complete. Storing the
    // new count makes sure it is closed only once.
    if (playerLaps < CurrentLap()) {
        playerLaps = CurrentLap();
        // With no time stored bestTime is -1 and no timer is below it, so the second test lets the
        // first lap in. After that only a faster lap counts: 60.1 replaces 62.5.
        if (timer < bestTime || BestTime() <= 0) {
            bestTime = timer;
            SetBestTime(timer);
        }
        // The timer measures one lap and not the whole race.
        timer = 0;
    }
    Say(engine::Format("Player reached {0}/{1} point", currentWaypoint + 1, count));
    StopListening();
    // The race ends only here and only past the last lap: with laps = 3, CurrentLap() has to be 4,
    // which means three completed laps.
    if (currentWaypoint == EndLapWaypoint() && laps < CurrentLap()) {
        FinishMission(true);
    } else {
        currentWaypoint = count > 0 ? (currentWaypoint + 1) % count : 0;
        UpdateWaypoints();
    }
    ShowLap();
    if (auto* source = audio.Get(); source && checkpointClip) source->PlayOneShot(checkpointClip);
}

void MultiplayerRace::ShowLap() {
    // At the finish CurrentLap() is already one past the last lap, so it is capped: 4 of 3 shows
    // as lap 3.
    if (RaceUI* screen = Screen()) screen->OnUpdateLap(std::min(CurrentLap(), laps), laps);
}

// Marks the local car and its line as finished at once, then sends the zero-based place to the
// room as a player property. The property is sent even when there is no local car.
void MultiplayerRace::PublishFinishPlace(int place) {
    if (PlayerCar && PlayerCar->netRacer) {
        PlayerCar->netRacer->finished = true;
        PlayerCar->netRacer->finishPlace = place;
        PlayerCar->Finished = true;
    }
    Service().SetLocalPlayerProperties(
        {{NetRaceCar::FINISH_PLACE_PROPERTY, engine::net::NetValue(int32_t{place})}});
}

void MultiplayerRace::OnReward() {
    // The place is taken among those who finished before; everyone else is behind.
    int place = 0;
    // Reading the distance takes in a finish published since the last sort. With two rivals
    // already finished the place is 2, shown as 3, and a reward of 500 pays 125.
    for (auto& racer : leaderboard)
        if (racer && !racer->isPlayer) {
            racer->Distance();
            if (racer->finished) ++place;
        }
    // Published before the board is sorted, so the player's own line ranks as finished.
    // CurrentReward() then reads his place from the board and not from the local count.
    PublishFinishPlace(place);
    OnUpdateLeaderboard();
    const int paid = CurrentReward();
    if (RaceUI* screen = Screen()) {
        if (screen->finalReward) screen->finalReward->SetText(engine::Format("{0} $", paid));
        if (screen->placeText) screen->placeText->SetText(std::to_string(PlayerPlace() + 1));
    }
    if (PlayerMoney* money = engine::World::Get().FindFirstObjectOfType<PlayerMoney>())
        money->AddMoney(paid);
    Say(engine::Format("Race finished in place {0}, reward {1}", PlayerPlace() + 1, paid));
}

void MultiplayerRace::OnOnlineMissionEnd(bool success) {
    // Ends the leaderboard loop along with any other routine of the mission; the id is zeroed to
    // match.
    StopAllRoutines();
    leaderboardRoutine_ = 0;
    StopListening();
    if (!success) Say("Race lost");
    // The player walks again after a win as well as after a loss.
    SetPlayerControl(true);
}

void MultiplayerRace::DestroyNetworkPlayer() {
    // The finished race keeps its car (and its line on the others' boards) until the exit.
    if (Succeeded() && !exiting_) return;
    OnlineMission::DestroyNetworkPlayer();
}

// The order matters: a race still running is ended as lost first, then the lists and the screen
// let go of the cars before they are destroyed. The exiting_ flag is up only around that, as it
// lets DestroyNetworkPlayer remove a winner's car too. The connection is closed last because
// removing the car comes before leaving the room.
void MultiplayerRace::ExitRace() {
    if (IsStarted()) FinishMission(false);
    exiting_ = true;
    cars.clear();
    leaderboard.clear();
    PlayerCar = {};
    if (RaceUI* screen = Screen()) screen->HideOnlineRace();
    DestroyNetworkPlayer();
    exiting_ = false;
    if (Service().client().IsConnected()) Disconnect();
    UpdateWaypoints();
}

void MultiplayerRace::FixedUpdate() {
    OnlineMission::FixedUpdate();
    NetRaceCar* car = PlayerCar.Get();
    if (!car) return;
    // Held on every physics step from the start of the mission until PLAYING, so a car that spawns
    // late is braked too.
    if (IsStarted() && Stage() != MissionStage::PLAYING) car->HoldHandbrake(true);
    // Past the finish the car stands until the player leaves.
    if (Stage() == MissionStage::FINISHED) {
        car->HoldHandbrake(true);
        // The brake alone would leave the controls live, so the controller is told to ignore the
        // player as well.
        if (RacePlayerCar.controller) RacePlayerCar.controller->canControl = false;
    }
}

void MultiplayerRace::Update() {
    // Time runs only while racing, so waiting in the room or on the grid does not count towards
    // the first lap.
    if (Stage() != MissionStage::PLAYING) return;
    timer += engine::Time::deltaTime();
    if (RaceUI* screen = Screen()) {
        screen->OnUpdateTimer(timer, bestTime);
        // Skipped until the player is on the board, where the place would come out as 0. Second of
        // four racers reads "2 / 4".
        if (screen->placeText && PlayerPlace() >= 0)
            screen->placeText->SetText(engine::Format("{0} / {1}", PlayerPlace() + 1,
                                                      static_cast<int>(leaderboard.size())));
    }
}

}  // namespace game
