/*
 * Runs an offline race from the hand-off in Start to the return of the player's own car. Entering
 * the race fills the grid through CreateOpponents, which passes each car it makes to SetUpCar for
 * its route, lane, start delay and racer. While the stage is PLAYING, Update advances the lap
 * timer, and OnWaypointReached closes a lap when the player car's lap count changes.
 * DestroyOpponenes undoes the set-up using the references CreateOpponents stored, so those must
 * stay untouched in between.
 */
#include "game/races/SinglePlayerRace.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDriver.h"
#include "game/citylife/AICarController.h"
#include "game/citylife/AIWaypoints.h"
#include "game/citylife/TrafficController.h"
#include "game/core/GameState.h"
#include "game/core/GlobalEvents.h"
#include "game/core/SceneTransaction.h"
#include "game/races/RaceCar.h"
#include "game/races/RaceUI.h"
#include "game/service/TuningController.h"
#include "game/ui/GUIGroup.h"
#include "game/vehicles/CarState.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/GameController.h"

namespace game {
namespace {

// Each mission has its own record: an id of "harbour" gives "harbour_best_time". Changing an id or
// the suffix leaves earlier records unread.
std::string BestTimeKey(const std::string& missionId) {
    return missionId + "_best_time";
}

// Falls back to the first catalogue car when the default id is not found, and gives null only for
// an empty catalogue.
const CarState* DefaultCarEntry() {
    auto& catalogue = CarSettings::Instance();
    if (const CarState* car = catalogue.FindCarById(GameState::DefaultCar())) return car;
    return catalogue.cars.empty() ? nullptr : &catalogue.cars.front();
}

}  // namespace

// A result of 0 means that no lap has been recorded yet; OnWaypointReached relies on this to
// accept the first lap whatever its time.
float SinglePlayerRace::BestTime() const {
    return engine::PlayerPrefs::GetFloat(BestTimeKey(missionID), 0.0f);
}

void SinglePlayerRace::SetBestTime(float seconds) {
    engine::PlayerPrefs::SetFloat(BestTimeKey(missionID), seconds);
}

void SinglePlayerRace::OnRaceEnter() {
    BaseRace::OnRaceEnter();
    if (spawn.empty()) {
        // A circuit without a start grid is a content error, not a race with no car.
        engine::Log::Error("race '" + missionID + "' has no spawn points; it cannot start");
        FinishMission(false);
        return;
    }
    // The cars are made before the countdown starts, so the grid is already filled while it runs.
    CreateOpponents();
    StartCountDown();
    bestTime = BestTime();
    playerLaps = 0;
    timer = 0;
}

// Projects the slot onto the horizontal right-hand direction of the line from the last waypoint to
// the first. With the last at (0, 0, -10) and the first at the origin, right is (1, 0, 0): a slot
// at x = -2 gives -2, one at x = 5 is clamped to 3. Without a usable route the offset is 0.
float SinglePlayerRace::LaneOffsetOf(const engine::Transform* at) const {
    const WaypointsContainer* route = waypoints.Get();
    if (!route || route->waypoints.size() < 2 || !route->waypoints.front() ||
        !route->waypoints.back())
        return 0;
    const engine::Vector3 first = route->waypoints.front()->position();
    engine::Vector3 in = first - route->waypoints.back()->position();
    in.y = 0;
    // Two points less than a millimetre apart on the ground give no direction to normalise, so the
    // middle of the line is used.
    if (in.sqrMagnitude() < 1e-6f) return 0;
    const engine::Vector3 right = engine::Vector3{in.z, 0, -in.x}.normalized();
    // Within the street: a slot far off the line is no lane to keep to.
    return engine::Mathf::Clamp(engine::Vector3::Dot(at->position() - first, right), -3.0f, 3.0f);
}

// Counts the slots clearly nearer to the first waypoint and halves the count, two slots making a
// row. Distances of 5, 5.2, 11 and 11.2 m give counts of 0, 0, 2, 2 and so rows 0, 0, 1, 1. The
// half metre of tolerance keeps two slots abreast from counting each other.
int SinglePlayerRace::RowOf(const engine::Transform* at) const {
    const WaypointsContainer* route = waypoints.Get();
    if (!route || route->waypoints.empty() || !route->waypoints.front()) return 0;
    const engine::Vector3 first = route->waypoints.front()->position();
    const float mine = engine::Vector3::Distance(at->position(), first);
    int nearer = 0;
    for (const auto& slot : spawn)
        if (slot && slot.Get() != at &&
            engine::Vector3::Distance(slot->position(), first) < mine - 0.5f)
            ++nearer;
    return nearer / 2;
}

engine::GameObject* SinglePlayerRace::SetUpCar(engine::GameObject* car, engine::Transform* at,
                                               bool isPlayer) {
    car->transform()->SetPositionAndRotation(at->position(), at->rotation());
    auto* ai = car->GetComponent<AICarController>();
    if (!ai) ai = car->AddComponent<AICarController>();
    // The player's copy only counts laps; opponents drive.
    ai->ControlCar = !isPlayer;
    ai->waypointsContainer = waypoints;
    ai->currentWaypoint = 0;
    ai->obstacleLayers = obstacle;
    ai->sideRayWidth = 6;
    ai->forwardRayWidth = 15;
    ai->smoothedSteer = true;
    ai->laneOffset = LaneOffsetOf(at);
    // A mask of 0 would leave the agent no road at all: the scene's default areas then.
    if (navigationAreaMask != 0)
        if (auto* agent = car->GetComponentInChildren<engine::NavMeshAgent>(true))
            agent->areaMask = navigationAreaMask;
    // The members below are filled in before the explicit OnEnable call, which reads the route, so
    // keep that call after the waypoint assignments above.
    auto* raceCar = car->AddComponent<RaceCar>();
    raceCar->isPlayerCar = isPlayer;
    // Row 0 leaves at once, and row 2 waits 2 × 0.7 = 1.4 seconds.
    raceCar->startDelay = kRowStartDelay * static_cast<float>(RowOf(at));
    raceCar->lapsToDrive = isPlayer ? 0 : laps + 1;
    // Both branches are converted to the base pointer because the conditional operator finds no
    // common type for the two derived ones.
    raceCar->racer = isPlayer ? std::shared_ptr<BaseRacer>(std::make_shared<PlayerRacer>())
                              : std::shared_ptr<BaseRacer>(std::make_shared<AIRacer>());
    raceCar->OnEnable();  // takes the route it was just given
    cars.push_back(engine::Ref<RaceCar>(raceCar));
    if (auto* tuning = car->GetComponent<TuningController>()) {
        tuning->Initialize();
        if (isPlayer) {
            playerCar = engine::Ref<RaceCar>(raceCar);
            tuning->Load();
        } else {
            tuning->ApplyState(tuning->CreateRandomState(1));
        }
    } else if (isPlayer) {
        // playerCar is set with or without a tuning controller, since OnWaypointReached cannot
        // count laps while it is null.
        playerCar = engine::Ref<RaceCar>(raceCar);
    }
    if (auto* controller = car->GetComponent<engine::VehicleController>()) {
        // A catalogue car is parked (its door logic holds it) until someone drives it: an
        // opponent is the AI's, and nobody gets into it during the race.
        if (!isPlayer) {
            if (auto* door = car->GetComponentInChildren<EnterExitCar>(true))
                door->SetEnabled(false);
            controller->canControl = true;
        }
        controller->StartEngine();
        auto* driver = engine::VehicleDriver::Of(*controller);
        // Starts from the current signals, so that only throttle and lights change and the other
        // controls keep their values.
        engine::CarControls controls = driver->SignalsNow();
        controls.throttle = 0;
        controls.lights = dayTime != DayTime::DAY;
        driver->Drive(controls, engine::DriverKind::Script);
    }
    // Moving the transform does not stop the body, so any leftover speed is cleared to let the car
    // stand still in its slot.
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    return car;
}

void SinglePlayerRace::CreateOpponents() {
    // The race has its streets to itself: the traffic comes back when it ends.
    if (auto* traffic = engine::FindFirstObjectOfType<TrafficController>();
        traffic && traffic->enabled()) {
        // Only traffic that was enabled is paused and remembered; traffic already off is therefore
        // not switched on when the race ends.
        traffic->SetPopulated(false);
        pausedTraffic_.Reset(traffic);
    }
    GameController* game = gameController ? gameController.Get() : GameController::Instance();
    if (game && game->CurrentCar.enterExit) {
        gamePlayerCar = game->CurrentCar.enterExit;
        // Listeners hear that the player has left his car before it is deactivated, and hear of
        // the race copy only once the grid is complete.
        GlobalEvents::OnPlayerInCarStateChanged(false, gamePlayerCar.Get());
        game->CurrentCar.gameObject->SetActive(false);
    }
    const CarState* entry = DefaultCarEntry();
    // The identity pose is a placeholder: SetUpCar moves the copy to its slot.
    engine::GameObject* copy = entry
                                   ? entry->InstantiateGameModel(
                                         engine::Vector3{}, engine::Quaternion::identity(), nullptr)
                                   : nullptr;
    if (copy) copy->SetName("Player Race Car");
    raceCopy_ = engine::Ref<engine::GameObject>(copy);
    const auto& catalogue = CarSettings::Instance().cars;
    // Picks the player's slot at random. The upper bound is exclusive, so the result is a valid
    // index; OnRaceEnter has already turned an empty grid away.
    const int p = engine::Random::Range(0, static_cast<int>(spawn.size()));
    int opponents = 0;
    for (int i = 0; i < static_cast<int>(spawn.size()); ++i) {
        engine::Transform* at = spawn[static_cast<size_t>(i)].Get();
        if (!at) continue;
        engine::GameObject* car = nullptr;
        if (i == p) {
            car = copy;
        } else if (!catalogue.empty()) {
            const CarState& pick = catalogue[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(catalogue.size())))];
            car = pick.InstantiateAIModel(at->position(), at->rotation(), transform());
            // The number rises only when a car was really made, so the names run on without gaps.
            if (car) car->SetName("Opponent " + std::to_string(++opponents));
        }
        if (car) SetUpCar(car, at, i == p);
    }
    if (copy) {
        if (auto* enterExit = copy->GetComponentInChildren<EnterExitCar>(true))
            GlobalEvents::OnPlayerInCarStateChanged(true, enterExit);
    }
}

// Order matters here: the opponents go first, then the player's own car takes over the pose of the
// copy, and only then is the copy destroyed. All references are cleared at the end, so a second
// call finds nothing to undo.
void SinglePlayerRace::DestroyOpponenes() {
    for (auto& car : cars)
        if (car && !car->isPlayerCar) engine::Destroy(car->gameObject());
    cars.clear();
    leaderboard.clear();
    engine::GameObject* copy = raceCopy_.Get();
    if (copy) {
        if (auto* enterExit = copy->GetComponentInChildren<EnterExitCar>(true))
            GlobalEvents::OnPlayerInCarStateChanged(false, enterExit);
    }
    if (EnterExitCar* own = gamePlayerCar.Get()) {
        // The search includes inactive objects because CreateOpponents deactivated this car. The
        // controller's object is the one to move; without a controller the door component's own
        // object is used.
        engine::GameObject* ownRoot =
            own->GetComponentInParent<engine::VehicleController>(true)
                ? own->GetComponentInParent<engine::VehicleController>(true)->gameObject()
                : own->gameObject();
        if (copy)
            ownRoot->transform()->SetPositionAndRotation(copy->transform()->position(),
                                                         copy->transform()->rotation());
        ownRoot->SetActive(true);
        GlobalEvents::OnPlayerInCarStateChanged(true, own);
    }
    if (copy) engine::Destroy(copy);
    if (BaseCityLifeController* traffic = pausedTraffic_.Get()) traffic->SetPopulated(true);
    pausedTraffic_ = {};
    raceCopy_ = {};
    gamePlayerCar = {};
    playerCar = {};
}

void SinglePlayerRace::Start() {
    auto& handOff = SceneTransaction::Instance();
    // A hand-off naming another race is left in place for that race to find. A matching one is
    // removed, so it starts the race once.
    if (handOff.GetString("race", "") != missionID) return;
    handOff.Remove("race");
    // After the first frame, once the scene has put the player in his car.
    CallLater(this, 0.1f, [this] { StartMission(); });
}

void SinglePlayerRace::Update() {
    if (CurrentStage != Stage::PLAYING) return;
    timer += engine::Time::deltaTime();
    if (ui) ui->OnUpdateTimer(timer, bestTime);
}

void SinglePlayerRace::OnWaypointReached() {
    if (!Started || Finished || CurrentStage != Stage::PLAYING) return;
    BaseRace::OnWaypointReached();
    if (!playerCar) return;
    const int lapsNow = playerCar->Laps();
    if (lapsNow == playerLaps) return;
    playerLaps = lapsNow;
    if (BestTime() <= 0 || timer < BestTime()) {
        SetBestTime(timer);
        bestTime = timer;
    }
    timer = 0;
    if (ui)
        ui->OnUpdateTimer(timer, bestTime);  // the new best shows even when this lap ended the race
}

}  // namespace game
