/*
 * Runs a mission through its cycle: available, started, finished, locked for some minutes, then
 * available again. The Started and Finished flags drive which owned objects and triggers are
 * active, so each change of the flags is followed by UpdateOwnedObjectsAndTriggers. The finish
 * date is kept in preferences, and the remaining lock time is worked out from it, not from a
 * running clock. ShowMission chooses between reset and lock, while LockCountdown waits the lock
 * out and resets the mission. Starting may first be put off by a tutorial, which calls
 * StartMission again.
 */
#include "game/missions/Mission.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/ui/Selectable.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/GameTimer.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerMoney.h"
#include "game/core/PrefsKeys.h"
#include "game/missions/MissionObject.h"
#include "game/missions/MissionTrigger.h"
#include "game/missions/MissionUI.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Trunk.h"

namespace game {

std::function<std::string()> Mission::gameServicesUserId;
// Optional hook that receives the mission's ID and a callback for when the tutorial is done.
// Returning true means that it has taken over and the start must wait.
std::function<bool(const std::string&, std::function<void()>)> Mission::runMissionTutorial;

void Mission::Log(const std::string& message) const {
    if (logs) engine::Log::Info(engine::Format("Mission [{0}] : {1}", name(), message));
}

// --- derived values

std::string Mission::FinishedDatePrefTag() const {
    return engine::Format(PrefsKeys::MissionFinished, missionID);
}

std::string Mission::TutorialPrefTag() const {
    return engine::Format(PrefsKeys::MissionTutorial, missionID);
}

int64_t Mission::LastFinishedDate() const {
    // The default of 0 stands for a mission that has never been finished.
    return ExtendedPrefs::GetLong(FinishedDatePrefTag(), 0);
}

void Mission::SetLastFinishedDate(int64_t ticks) {
    ExtendedPrefs::SetLong(FinishedDatePrefTag(), ticks);
}

int64_t Mission::TimeToUnlock() const {
    // The lock is formed in double precision: minutes of float ticks would drift.
    const double lock = static_cast<double>(lockMinutesAfterComplete) * TICKS_PER_MINUTE;
    // With a lock of 5 minutes and a finish 2 minutes ago, 3 minutes are left. Once the lock has
    // passed the difference is negative and is returned as 0.
    const int64_t left = LastFinishedDate() + static_cast<int64_t>(lock) - GameTimer::Now();
    return left > 0 ? left : 0;
}

bool Mission::Available() const {
    return showAlways || TimeToUnlock() <= 0;
}

// alwaysShowTutorial overrules the stored flag but not tutorialShown, so the tutorial does not
// reappear within the same attempt and the start can go ahead.
bool Mission::FirstTimeTutorialShown() const {
    const int stored = engine::PlayerPrefs::GetInt(TutorialPrefTag(), -1);
    if (stored == 1 && !alwaysShowTutorial) return true;
    return tutorialShown;
}

void Mission::SetFirstTimeTutorialShown(bool shown) {
    // False is stored as -1, the same value that a missing entry reads as.
    engine::PlayerPrefs::SetInt(TutorialPrefTag(), shown ? 1 : -1);
}

// --- lifecycle

void Mission::Awake() {
    if (!money) money = engine::World::Get().FindFirstObjectOfType<PlayerMoney>();
    if (!gameController) gameController = GameController::Instance();
    if (!gameController)
        gameController = engine::World::Get().FindFirstObjectOfType<GameController>();
    if (!sun) {
        // The sun belongs to city life, which builds on the missions: found by its type name.
        engine::World::Get().ForEachObject([this](engine::GameObject* go) {
            if (sun) return;
            // The type is compared by name, so this code needs no include of the class; renaming
            // that type would break the search without a build error.
            for (auto& c : go->components())
                if (!c->IsDestroyed() && c->TypeName() == "Sun") sun = c.get();
        });
    }
}

void Mission::OnEnable() {
    MatchmakerBehaviour::OnEnable();
    // The lists are rebuilt on every enable and must be filled before ShowMission, which switches
    // their members on and off.
    missionObjects.clear();
    for (MissionObject* mo : engine::World::Get().FindObjectsOfType<MissionObject>())
        if (mo->owner == this && !mo->any) missionObjects.emplace_back(mo);
    missionTriggers.clear();
    for (MissionTrigger* t : GetComponentsInChildren<MissionTrigger>(true))
        missionTriggers.emplace_back(t);
    if (firstTimeTutorial) firstTimeTutorial->SetActive(false);
    ShowMission();
}

void Mission::OnDisable() {
    // Stopping the countdown loses no time: the next enable calculates the remainder from the
    // stored date, so time spent disabled counts towards the lock.
    StopAllRoutines();
    lockLeft_ = -1;
    UnsubscribeFromCar();
    MatchmakerBehaviour::OnDisable();
}

// --- operations

void Mission::ShowMission() {
    Log("Show");
    hidden_ = false;
    // An earlier countdown is stopped first, because DisableMission may start a new one and two
    // would both reset the mission.
    StopAllRoutines();
    lockLeft_ = -1;
    if (Available())
        ResetMission();
    else
        DisableMission();
    // DisableMission switches the start triggers off with the rest. They come back on so that the
    // player can still enter one and see the remaining time.
    ShowStartTriggers();
}

void Mission::StartMission() {
    // Only an available mission that is not already running starts (a second press of a start
    // button, or a locked mission's stale dialog, does nothing).
    if (!Available() || Started) return;
    // Nothing has changed yet at this point, so a start put off by the tutorial leaves the mission
    // as it was. The tutorial's button or callback calls StartMission again.
    if (ShowFirstTimeTutorial()) return;
    Log("Start");
    Success = false;
    Finished = false;
    Started = true;
    if (GameController* found = GameController::Instance()) gameController = found;
    CarTrunk = nullptr;
    if (gameController && gameController->CurrentCar.controller)
        CarTrunk =
            gameController->CurrentCar.controller->GetComponentInChildren<TrunkController>(true);
    SubscribeToCar();
    if (applyDayTime) ApplyDayTime(dayTime);
    InitializeNetPlayer();
    // The flags must be set before this call, since it decides from them what to activate.
    UpdateOwnedObjectsAndTriggers();
    OnMissionStart();
    if (ui) ui->UpdateMissionUI();
    onStarted.Invoke(this);
    GlobalEvents::OnMissionStart(this);
    // An INSTANT mission finishes successfully within the same call, after its start events have
    // gone out.
    if (type == Type::INSTANT) FinishMission(true);
}

void Mission::FinishMission(bool success) {
    Log(std::string("Finish ") + (success ? "True" : "False"));
    // Listeners of this event run while the mission still counts as started; those of onFinished
    // run after the state has changed.
    onMissionFinish.Invoke();
    Finished = true;
    Started = false;
    Success = success;
    UnsubscribeFromCar();
    UpdateOwnedObjectsAndTriggers();
    // A failed attempt locks the mission as a success does.
    SetLastFinishedDate(GameTimer::Now());
    if (success) OnReward();
    if (applyDayTime) ResetDayTime();
    ClearTargets();
    OnMissionEnd(success);
    DisableMission();
    if (ui) ui->UpdateMissionUI();
    OnMissionStageChanged(Stage::FINISHED);
    onFinished.Invoke(this);
    GlobalEvents::OnMissionEnd(this, success);
    ShowStartTriggers();
}

void Mission::ResetMission() {
    Log("Reset");
    Finished = false;
    Started = false;
    Success = false;
    UpdateOwnedObjectsAndTriggers();
    // Clears the in-memory flag alone; the stored one stays, so a tutorial already recorded as
    // seen is not repeated unless alwaysShowTutorial is set.
    tutorialShown = false;
    OnMissionReset();
}

void Mission::DisableMission() {
    Log("Disable");
    Finished = true;
    Started = false;
    UpdateOwnedObjectsAndTriggers();
    OnMissionDisable();
    // A mission that is always shown skips the countdown and can be started again at once.
    if (showAlways) {
        ResetMission();
        return;
    }
    const double delay = static_cast<double>(TimeToUnlock()) / TICKS_PER_SECOND;
    StartRoutine(LockCountdown(delay));
}

// Counts down in steps of TIMER_UPDATE_TIME and stops below zero. With a step of 1, a start value
// of 2 gives 1, 0 and -1, so the mission resets after three waits. A start value of 0 still waits
// one step.
engine::Routine Mission::LockCountdown(double t) {
    lockLeft_ = t;
    while (t >= 0) {
        co_await engine::Wait(TIMER_UPDATE_TIME);
        t -= TIMER_UPDATE_TIME;
        lockLeft_ = t;
        if (ui && ui->AttachedMission == this) ui->OnUpdateLockTimer(t);
    }
    lockLeft_ = -1;
    // Hidden while another mission runs: it stays hidden; that mission's end shows it again.
    if (hidden_) co_return;
    ResetMission();
    // The HUD may serve another mission by now: only then is it left alone.
    if (ui && ui->AttachedMission == this) {
        if (ui->enterTimerUI) ui->enterTimerUI->Hide();
        if (ui->enterUI) ui->enterUI->Show();
    }
}

void Mission::HideMission() {
    Log("Hide");
    // The countdown is not stopped here; it checks this flag when it ends and leaves the mission
    // hidden. Setting Finished as well keeps start objects and triggers inactive.
    hidden_ = true;
    Finished = true;
    Started = false;
    UpdateOwnedObjectsAndTriggers();
    OnMissionDisable();
}

void Mission::OnMissionStageChanged(Stage stage) {
    // The stage is stored first, so listeners that read CurrentStage see the new one.
    CurrentStage = stage;
    onMissionStageChanged.Invoke(stage, this);
}

void Mission::UpdateOwnedObjectsAndTriggers() {
    for (auto& mo : missionObjects)
        if (mo) ManageMissionObject(*mo);
    for (auto& t : missionTriggers)
        if (t) ManageMissionTrigger(*t);
}

void Mission::ManageMissionObject(MissionObject& mo) {
    // ENABLE_OWNED objects are active during the run; the other types are active just before it,
    // when the mission is neither started nor finished.
    const bool active =
        mo.type == MissionObjectType::ENABLE_OWNED ? Running() : !Started && !Finished;
    mo.gameObject()->SetActive(active);
}

// FINISH triggers follow the run, and the others wait for a start. ShowStartTriggers can
// afterwards switch START triggers on regardless of this rule.
void Mission::ManageMissionTrigger(MissionTrigger& trigger) {
    const bool active =
        trigger.type == MissionTriggerType::FINISH ? Running() : !Started && !Finished;
    trigger.gameObject()->SetActive(active);
}

void Mission::ShowStartTriggers() {
    for (auto& t : missionTriggers)
        if (t && t->type == MissionTriggerType::START) t->gameObject()->SetActive(true);
}

void Mission::OnPlayerInMissionTrigger(MissionTriggerType triggerType, bool inTrigger) {
    if (!ui) return;
    // Leaving the circle before starting puts away the first-time panel it opened.
    if (!inTrigger && triggerType == MissionTriggerType::START && !Started && firstTimeTutorial)
        firstTimeTutorial->SetActive(false);
    // Attaching comes first because LockCountdown updates the HUD only for the attached mission;
    // leaving the trigger detaches it.
    ui->AttachMission(inTrigger ? this : nullptr);
    if (triggerType == MissionTriggerType::START) {
        if (ui->enterDialog) ui->enterDialog->SetVisible(inTrigger);
        if (!inTrigger) return;
        // Read once, so that exactly one of the start panel and the lock timer is chosen even if
        // the lock runs out meanwhile.
        const bool available = Available();
        if (ui->enterUI) ui->enterUI->SetVisible(available);
        if (ui->enterTimerUI) ui->enterTimerUI->SetVisible(!available);
        // Shows the remaining time immediately instead of waiting for the next countdown step.
        if (!available)
            ui->OnUpdateLockTimer(static_cast<double>(TimeToUnlock()) / TICKS_PER_SECOND);
    } else if (ui->exitDialog) {
        ui->exitDialog->SetVisible(inTrigger);
    }
}

// --- the car of this run

void Mission::SubscribeToCar() {
    UnsubscribeFromCar();
    if (!gameController) return;
    CarBehaviour* car = gameController->CurrentCar.behaviour.Get();
    if (!car) return;
    // The car is remembered because CurrentCar may be a different one by the time the listener has
    // to be removed.
    subscribedCar_ = car;
    carListener_ = car->onCarPartStateChanged.Subscribe(
        this, [this](CarPart* part, bool opened) { OnPlayerCarPartStateChanged(part, opened); });
}

// Can be called repeatedly or without a subscription: both members are cleared, so a second call
// does nothing.
void Mission::UnsubscribeFromCar() {
    if (CarBehaviour* car = subscribedCar_.Get(); car && carListener_)
        car->onCarPartStateChanged.Unsubscribe(carListener_);
    subscribedCar_ = nullptr;
    carListener_ = 0;
}

// --- the first-time tutorial

engine::Button* Mission::TutorialButton(bool activeOnly) const {
    if (!firstTimeTutorial) return nullptr;
    for (engine::Button* b : firstTimeTutorial->GetComponentsInChildren<engine::Button>(true))
        if (!activeOnly || b->gameObject()->activeInHierarchy()) return b;
    return nullptr;
}

// Returns true when a tutorial was opened and the start must wait. The hook is tried first, then
// the mission's own panel; with neither left to show, the old button listener is removed and the
// start goes on.
bool Mission::ShowFirstTimeTutorial() {
    if (!FirstTimeTutorialShown() && runMissionTutorial) {
        // The tutorial stores its own viewed flag once it has been followed to the end.
        engine::Ref<Mission> self(this);
        // The callback holds a Ref and checks it, so a tutorial that ends after the mission is
        // gone starts nothing.
        if (runMissionTutorial(missionID, [self] {
                if (Mission* m = self.Get()) m->StartMission();
            })) {
            Log("Show first time tutorial");
            // Set so that the StartMission call from the callback gets past the tutorial check.
            tutorialShown = true;
            return true;
        }
    }
    if (FirstTimeTutorialShown() || !firstTimeTutorial) {
        if (engine::Button* b = tutorialButton_.Get(); b && tutorialListener_)
            b->onClick.RemoveListener(tutorialListener_);
        tutorialButton_ = nullptr;
        tutorialListener_ = 0;
        return false;
    }
    Log("Show first time tutorial");
    firstTimeTutorial->SetActive(true);
    // The panel replaces the start dialog it was opened from.
    if (ui && ui->enterDialog) ui->enterDialog->SetVisible(false);
    // One listener however often the panel is shown.
    if (!tutorialListener_) {
        // The panel has to be active by now, because TutorialButton(true) accepts just buttons
        // that are active in the hierarchy.
        if (engine::Button* b = TutorialButton(true)) {
            tutorialButton_ = b;
            tutorialListener_ = b->onClick.AddListener(this, [this] { StartMission(); });
        }
    }
    // The panel counts as seen as soon as it opens, even if the player leaves without pressing its
    // button.
    SetFirstTimeTutorialShown(true);
    tutorialShown = true;
    return true;
}

}  // namespace game
