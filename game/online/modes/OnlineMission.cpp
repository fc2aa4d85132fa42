/*
 * Carries an online game from connecting to cleanup as a chain of stages. OnMissionStart sets
 * STARTED, whose handler connects; matchmaker events then join a room, and the master client sends
 * "StartCountDown" and later "OnRaceStart" to everyone. The master acts on these messages through
 * OnRemoteCall as the others do, instead of calling the methods directly. The car is requested in
 * CreateNetworkPlayer and taken over in OnCarSpawned. The end of a game runs OnMissionEnd, which
 * gives the old car back and normally disconnects. IsStarted guards the matchmaker and remote
 * handlers, so events arriving outside a running game do nothing.
 */
#include "game/online/modes/OnlineMission.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/core/DelayUtility.h"
#include "game/core/GameState.h"
#include "game/core/GlobalEvents.h"
#include "game/online/OnlineMenu.h"
#include "game/online/OnlineService.h"
#include "game/service/TuningController.h"
#include "game/settings/GameSettings.h"
#include "game/ui/UIPopup.h"
#include "game/vehicles/CarState.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Gasoline.h"

namespace game {

using engine::net::DisconnectCause;
using engine::net::NetPlayer;

const char* MissionStageName(MissionStage stage) {
    switch (stage) {
        case MissionStage::DISABLED:
            return "DISABLED";
        case MissionStage::STARTED:
            return "STARTED";
        case MissionStage::CONNECTED:
            return "CONNECTED";
        case MissionStage::COUNTDOWN:
            return "COUNTDOWN";
        case MissionStage::PLAYING:
            return "PLAYING";
        case MissionStage::FINISHED:
            return "FINISHED";
    }
    // Reached only by a value outside the listed stages; a switch without a default lets compilers
    // warn when a new stage is not handled.
    return "UNKNOWN";
}

OnlineMission::OnlineMission() {
    logs = true;
    isOnlineMission = true;  // the global objects that support online play stay
    missionTime = 0;         // seconds of play; 0: no limit
    startTimerAtStart = false;
    successAtTimerEnd = true;      // the time is up: the game is over, as played
    lockMinutesAfterComplete = 0;  // another game may be joined at once (a scene may lock it)
}

void OnlineMission::Say(const std::string& text) const {
    if (logs) engine::Log::Info("Mission [" + missionID + "] : " + text);
}

void OnlineMission::Awake() {
    TimedMission::Awake();
    // Points set in the scene take precedence. Otherwise the children of "Spawn" are used, and
    // their order decides which slot number means which place.
    if (spawn.empty())
        if (engine::Transform* points = transform()->Find("Spawn"))
            for (auto* child : points->children()) spawn.emplace_back(child);
}

void OnlineMission::OnEnable() {
    TimedMission::OnEnable();
    GlobalEvents::onRestartPressed.Add(this, &OnlineMission::OnRestart);
    GlobalEvents::onIntentToSwitchScene.Add(this, &OnlineMission::OnSceneSwitch);
    // The listener id is kept because OnDisable needs it to unsubscribe; the three registrations
    // here are undone there one for one.
    carListener_ = NetworkScene::onCarSpawned().Subscribe(
        this,
        [this](engine::GameObject* car, const NetPlayer& owner) { OnCarSpawned(car, owner); });
}

void OnlineMission::OnDisable() {
    GlobalEvents::onRestartPressed.Remove(this, &OnlineMission::OnRestart);
    GlobalEvents::onIntentToSwitchScene.Remove(this, &OnlineMission::OnSceneSwitch);
    NetworkScene::onCarSpawned().Unsubscribe(carListener_);
    TimedMission::OnDisable();
}

// Leaving for another scene or restarting ends the game through the disconnect.
void OnlineMission::OnRestart() {
    if (IsStarted() && Service().client().IsConnected()) Disconnect();
}
void OnlineMission::OnSceneSwitch(int) {
    OnRestart();
}

NetworkView* OnlineMission::View() const {
    return GetComponent<NetworkView>();
}

bool OnlineMission::IsMaster() const {
    return Service().client().IsMasterClient();
}

// Does not fail on a bad index: with 4 points, both -1 and 4 give point 0. An empty list or a
// point that no longer exists gives the mission's own transform.
engine::Transform* OnlineMission::SpawnPoint(int index) const {
    if (spawn.empty()) return transform();
    if (index < 0 || index >= static_cast<int>(spawn.size())) index = 0;
    engine::Transform* t = spawn[index].Get();
    return t ? t : transform();
}

engine::Transform* OnlineMission::GetPlayerSpawnPosition() {
    return SpawnPoint(playerIndex);
}

void OnlineMission::ShowPopup(const std::string& title, const std::string& message) {
    Say("Popup " + title + ": " + message);
    UIPopup::ShowPopup(title, message, true, 8.0f, 0.2f);
}

void OnlineMission::OnMissionStart() {
    TimedMission::OnMissionStart();
    // The state of the previous game is cleared before STARTED is set, because that stage change
    // starts the connection within the same call. playerIndex stays -1 until the room is joined.
    carRequested_ = false;
    masterCountdown_ = false;
    countdownDone_ = false;
    connectionLost_ = false;
    playerIndex = -1;
    timeLeft = missionTime;
    // What the others read about this player (car, nickname, tuning) the framework's start has
    // just published (`InitializeNetPlayer`).
    SetStage(MissionStage::STARTED);
}

void OnlineMission::SetStage(MissionStage stage) {
    OnMissionStageChanged(stage);
}

// The framework handles the stage first, then the mode's own OnStageChanged, and onMissionFinished
// comes last, so its listeners run after both.
void OnlineMission::OnMissionStageChanged(MissionStage stage) {
    TimedMission::OnMissionStageChanged(stage);
    Say(std::string("Stage changed ") + MissionStageName(stage));
    OnStageChanged(stage);
    if (stage == MissionStage::FINISHED) onMissionFinished.Invoke(Success);
}

void OnlineMission::OnStageChanged(MissionStage stage) {
    if (stage == MissionStage::STARTED && !Connect()) {
        // Failed in the start itself: the mission ends once its start is complete.
        ShowPopup(disconnectedTitleId, disconnectedMessageId);
        // Waits a frame through FailRoutine instead of finishing here, since this still runs
        // inside OnMissionStart.
        StartRoutine(FailRoutine());
    } else if (stage == MissionStage::COUNTDOWN) {
        StartRoutine(CountdownRoutine());
    }
}

// Moves the game on as the service reports progress. Events outside a running game are dropped,
// including the DISCONNECTED that follows the mission's own disconnect at its end.
void OnlineMission::OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument& argument) {
    if (!IsStarted()) return;
    Say(std::string("Network event ") + MatchmakerEventTypeName(e));
    auto& client = Service().client();
    switch (e) {
        case MatchmakerEventType::CONNECTION_LOST: {
            // Null when the argument carries something other than a cause; the general message is
            // shown then.
            const auto* cause = std::get_if<DisconnectCause>(&argument);
            // Only notes the loss and tells the player. The game itself is ended by the
            // DISCONNECTED case, and OnMissionEnd reads this flag to decide on the return to the
            // menu.
            connectionLost_ = true;
            if (cause && *cause == DisconnectCause::ServerFull)
                ShowPopup(disconnectedTitleId, "online_server_full");
            else
                ShowPopup(disconnectedTitleId, disconnectedMessageId);
            break;
        }
        case MatchmakerEventType::DISCONNECTED:
            FinishMission(false);
            break;
        case MatchmakerEventType::CONNECTED:
            // A repeated CONNECTED event finds a later stage and does not join a second time.
            if (Stage() != MissionStage::STARTED) break;
            SetStage(MissionStage::CONNECTED);
            // The number of spawn points is capped before it is narrowed to one byte: 300 points
            // give 255, where a plain cast would wrap to 44.
            JoinRace(joinType, missionID,
                     static_cast<uint8_t>(std::min<size_t>(spawn.size(), 255)));
            // A limit of zero or less means waiting without end.
            if (maxWailingTime > 0) waiting_ = StartRoutine(WaitingRoutine());
            break;
        case MatchmakerEventType::ROOM_JOINED: {
            // The position in the player list becomes playerIndex, which CreateNetworkPlayer uses
            // when the player has no spawn slot of his own.
            const auto& players = client.Players();
            for (size_t i = 0; i < players.size(); ++i)
                if (players[i].id == client.LocalPlayerId()) playerIndex = static_cast<int>(i);
            Say("Joined room as player " + std::to_string(playerIndex + 1) + " of " +
                std::to_string(players.size()));
            // The local player's own arrival is passed through the full-room check as well, which
            // matters when he alone fills the room.
            if (const NetPlayer* me = client.LocalPlayer())
                OnMatchmakerEvent(MatchmakerEventType::PLAYER_CONNECTED, *me);
            break;
        }
        case MatchmakerEventType::PLAYER_CONNECTED: {
            const engine::net::NetRoom* room = client.CurrentRoom();
            // A maxPlayers of 0 never counts as full. Only the master goes on from here, so the
            // room gets one sender for the countdown.
            if (Stage() == MissionStage::CONNECTED && room && room->maxPlayers != 0 &&
                client.Players().size() >= room->maxPlayers && IsMaster()) {
                // The room is full: nobody else may join, and everyone counts down.
                CloseRoom();
                if (countdownDelay <= 0)
                    SendToAll("StartCountDown");
                else
                    DelayUtility::Do(
                        this,
                        [this] {
                            // Both conditions are tested again, as the stage or the master may
                            // have changed during the delay.
                            if (Stage() == MissionStage::CONNECTED && IsMaster())
                                SendToAll("StartCountDown");
                        },
                        countdownDelay);
            }
            break;
        }
        default:
            break;
    }
}

// Needs the mission's NetworkView; without one the message is dropped silently. Methods the
// matchmaker lists as master-only take the CallMasterOnly route, the rest go straight through the
// view.
void OnlineMission::SendToAll(const std::string& method, const engine::net::Values& args) {
    NetworkView* view = View();
    if (!view) return;
    if (Matchmaker::IsMasterOnlyCall(method))
        CallMasterOnly(view->id, method, engine::net::RpcTarget::All, args);
    else
        view->Call(method, engine::net::RpcTarget::All, args);
}

void OnlineMission::OnRemoteCall(const engine::net::ViewId& id, const NetPlayer& sender,
                                 const std::string& method, const engine::net::Values&) {
    NetworkView* view = View();
    // Calls addressed to other views arrive here too and are passed over by comparing ids.
    if (!view || !(view->id == id) || !IsStarted()) return;
    const bool fromMaster = sender.id == Service().client().MasterClientId();
    if (method == "StartCountDown" || method == "OnRaceStart") {
        if (!fromMaster) {
            Say("Ignored \"" + method + "\" from a player who is not the master client");
            return;
        }
        if (method == "StartCountDown") {
            if (Stage() == MissionStage::CONNECTED) StartCountDown();
        } else if (Stage() == MissionStage::COUNTDOWN) {
            OnRaceStart();
        }
    }
}

void OnlineMission::OnMasterClientSwitched(const NetPlayer& newMaster) {
    if (!IsStarted() || newMaster.id != Service().client().LocalPlayerId()) return;
    // The master left during the countdown: this machine now starts the game for everyone.
    if (Stage() == MissionStage::COUNTDOWN) {
        // If the countdown is still running, CountdownRoutine sends the start when it ends. If it
        // is already done, the routine is past its own send, so the message goes out here. Should
        // the old master's message have arrived as well, the stage check in OnRemoteCall drops the
        // second one.
        masterCountdown_ = true;
        if (countdownDone_) SendToAll("OnRaceStart");
    }
}

void OnlineMission::StartCountDown() {
    // The car is requested before the stage changes, so the request is already out when the
    // countdown starts.
    CreateNetworkPlayer();
    SetStage(MissionStage::COUNTDOWN);
}

void OnlineMission::OnCountdownUpdate(int timer) {
    countdownText = timer <= 0 ? "GO" : std::to_string(timer);
    Say("Countdown " + countdownText);
}

// Shows 3, 2, 1 and GO for one second each, so the start goes out about four seconds after the
// stage began. Players who are not the master stay in COUNTDOWN until the message reaches them.
engine::Routine OnlineMission::CountdownRoutine() {
    countdownDone_ = false;
    for (int t = 3; t >= 1; --t) {
        OnCountdownUpdate(t);
        co_await engine::Wait(1.0);
    }
    OnCountdownUpdate(0);
    co_await engine::Wait(1.0);
    countdownDone_ = true;
    if (IsMaster() || masterCountdown_) SendToAll("OnRaceStart");
}

engine::Routine OnlineMission::FailRoutine() {
    co_await engine::NextFrame();
    FinishMission(false);
}

engine::Routine OnlineMission::WaitingRoutine() {
    co_await engine::Wait(maxWailingTime);
    // The game may have begun or ended while this was waiting; then there is nothing left to give
    // up.
    if (Stage() == MissionStage::PLAYING || !IsStarted()) co_return;
    ShowPopup(popupTitleNoGame, popupMessageNoGame);
    FinishMission(false);
}

void OnlineMission::OnRaceStart() {
    SetStage(MissionStage::PLAYING);
    // Ends the waiting timeout, which would otherwise fire later, and a local countdown that runs
    // behind the master's.
    StopAllRoutines();
    timeLeft = missionTime;
    if (missionTime > 0) StartMissionTimer();
    if (auto* c = RacePlayerCar.controller.Get()) c->canControl = true;
}

void OnlineMission::OnTimerUpdate(float time) {
    // The stored value stops at 0, while the framework gets the time unchanged.
    timeLeft = time > 0 ? time : 0;
    TimedMission::OnTimerUpdate(time);
}

// Repeated on each physics step, so control switched on from elsewhere before PLAYING does not
// last.
void OnlineMission::FixedUpdate() {
    // Before the game starts the car stands on its handbrake.
    if (IsStarted() && Stage() != MissionStage::PLAYING)
        if (auto* c = RacePlayerCar.controller.Get()) c->canControl = false;
}

void OnlineMission::CreateNetworkPlayer() {
    // One request per game; DestroyNetworkPlayer and the next start clear the flag.
    if (carRequested_) return;
    GameController* gc = GameController::Instance();
    // Remembered before the network car exists, so that DestroyNetworkPlayer can hand this car
    // back.
    OriginalPlayerCar = gc ? gc->CurrentCar : CarManager::Car();
    const auto& catalogue = CarSettings::Instance();
    // A chosen car that the catalogue does not know is replaced by the first one in it. With an
    // empty catalogue no car is requested.
    const CarState* car = catalogue.FindCarById(GameState::DefaultCar());
    if (!car && !catalogue.cars.empty()) car = &catalogue.cars.front();
    if (!car) {
        Say("No car to drive online");
        return;
    }
    const int slot = CurrentPlayer().Spawn();
    engine::Transform* at = SpawnPoint(slot >= 0 ? slot : playerIndex);
    carRequested_ =
        Service().Views().InstantiateCar(car->networkModelName, at->position(), at->rotation());
}

void OnlineMission::OnCarSpawned(engine::GameObject* car, const NetPlayer& owner) {
    // Takes over only the first car of the local player that this mission asked for. The event is
    // shared, so cars of other players pass through here too, and the next check drops those of
    // another service.
    if (!carRequested_ || RacePlayerCar.valid() || !owner.isLocal || !car) return;
    auto* view = car->GetComponent<NetworkView>();
    if (!view || view->Service() != &Service()) return;
    RacePlayerCar = CarManager::Car(car);
    // The player leaves the old car before it is switched off and enters the new one after that.
    // The old car is only deactivated, because it is needed again at the end.
    GameController* gc = GameController::Instance();
    if (OriginalPlayerCar.enterExit && gc && gc->IsPlayerInCar)
        GlobalEvents::onPlayerInCarStateChanged.Invoke(false, OriginalPlayerCar.enterExit.Get());
    if (OriginalPlayerCar.gameObject) OriginalPlayerCar.gameObject->SetActive(false);
    if (RacePlayerCar.enterExit)
        GlobalEvents::onPlayerInCarStateChanged.Invoke(true, RacePlayerCar.enterExit.Get());
    TuningController::PrepareSpawnedCar(*car);
    if (auto* c = RacePlayerCar.controller.Get()) {
        c->StartEngine();
        const bool lights = applyDayTime && dayTime == DayTime::NIGHT;
        c->signals().lowBeamHeadlightsOn = lights;
        c->signals().highBeamHeadlightsOn = lights;
        c->SetInputs(0, 0, 0, 1);
        if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetVelocity({});
        c->damage().useDamage = GameSettings::DamageEnabled();
        // The car can arrive after the game has begun. OnRaceStart then had no controller to
        // release, so control is given here.
        c->canControl = Stage() == MissionStage::PLAYING;
    }
    if (auto* fuel = car->GetComponent<Gasoline>()) fuel->SetEnabled(false);
    Say("Network car " + car->name() + " ready");
    OnNetworkCarReady();
}

void OnlineMission::DestroyNetworkPlayer() {
    carRequested_ = false;
    engine::GameObject* race = RacePlayerCar.gameObject.Get();
    engine::GameObject* previous = OriginalPlayerCar.gameObject.Get();
    GameController* gc = GameController::Instance();
    // Read before the events below, which may change whether the player counts as being in a car.
    const bool inCar = gc && gc->IsPlayerInCar;
    if (previous) {
        // The old car reappears where the network car stood, so the player goes on from the place
        // he reached.
        if (race)
            previous->transform()->SetPositionAndRotation(race->transform()->position(),
                                                          race->transform()->rotation());
        previous->SetActive(true);
    }
    if (race && RacePlayerCar.enterExit && inCar)
        GlobalEvents::onPlayerInCarStateChanged.Invoke(false, RacePlayerCar.enterExit.Get());
    // A player who got out of the network car stays on foot. If there was no network car, he is
    // put back into the old one regardless.
    if (previous && OriginalPlayerCar.enterExit && (race ? inCar : true))
        GlobalEvents::onPlayerInCarStateChanged.Invoke(true, OriginalPlayerCar.enterExit.Get());
    if (race) Service().Views().Destroy(race);
    // Emptied so that valid() is false and OnCarSpawned accepts the car of the next game.
    RacePlayerCar = CarManager::Car();
}

void OnlineMission::FinishMission(bool success) {
    if (!IsStarted()) return;
    Mission::FinishMission(success);
}

void OnlineMission::OnMissionEnd(bool success) {
    TimedMission::OnMissionEnd(success);
    if (!success) {
        // A lost or left game may be joined again at once.
        StopAllRoutines();
        SetLastFinishedDate(0);
    }
    OnOnlineMissionEnd(success);
    DestroyNetworkPlayer();
    DestroyOppponents();
    Say(success ? "Finished" : "Failed");
    if (Service().client().IsConnected() && !StaysConnectedAfterFinish()) Disconnect();
    // A lost connection sends the player back to the menu once he has read why.
    if (connectionLost_ && returnToMenuAfterLoss) {
        connectionLost_ = false;
        // Scheduled after the StopAllRoutines above, which would cancel it if it were started
        // earlier. The flag is cleared first, so one loss leads to one return.
        DelayUtility::Do(
            this,
            [] {
                if (const int menu = OnlineMenu::SceneIndex("mainmenu"); menu >= 0)
                    GlobalEvents::OnIntentToSwitchScene(menu);
            },
            4.0f);
    }
}

}  // namespace game
