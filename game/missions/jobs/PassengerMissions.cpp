/*
 * Runs a taxi ride: a passenger waits at a start spot, walks to the car when the ride starts, and
 * is dropped at the end spot for a full tank. OnMissionReset prepares the ride by taking a
 * passenger from a pool, choosing the spots and working out the fare. The horn can then start it
 * from inside the start circle. Boarding can come from her arrival, from a failed walk or from a
 * time limit, and all three meet in OnGirlReached, where seated_ lets only the first one through.
 * She stays at the destination until the next reset returns her to the pool.
 */
#include "game/missions/jobs/PassengerMissions.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GlobalEvents.h"
#include "game/missions/MissionUI.h"
#include "game/missions/RewardMissions.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Gasoline.h"

namespace game {

// Gives a point half a unit to the side of the door, or the car's own position when that door is
// missing. With no current car it returns false and leaves out untouched.
bool DoorSpot(engine::Vector3& out) {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->CurrentCar.gameObject) return false;
    if (CarBehaviour* car = gc->CurrentCar.behaviour.Get())
        if (CarPart* door = car->Get(CarPartType::DOOR_FR)) {
            out = door->transform()->position() + door->transform()->right() * 0.5f;
            return true;
        }
    out = gc->CurrentCar.gameObject->transform()->position();
    return true;
}

// Null can mean no car or a car without a seat; OnGirlReached tells the two apart.
engine::Transform* CurrentCarSeat() {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->CurrentCar.gameObject) return nullptr;
    auto* seat = gc->CurrentCar.gameObject->GetComponentInChildren<GirlSitPlace>(true);
    return seat ? seat->transform() : nullptr;
}

void GirlMission::Awake() {
    Mission::Awake();
    positions.clear();
    for (auto* p : GetComponentsInChildren<GirlPosition>(true)) positions.emplace_back(p);
    templatePools = TemplatePool::CreatePoolArray(girlTemplates);
    // Seeding by mission id restarts this mission's own sequence, so its passengers and spots
    // repeat with the run's seed.
    random_.Seed(missionID);
}

void GirlMission::OnDisable() {
    ListenToHorn(false);
    // The subscribed passenger is kept apart from girl, which a reset clears or replaces, so the
    // callback holding this can still be removed.
    if (listenedGirl_) listenedGirl_->onReachDestination.UnsubscribeAll(this);
    listenedGirl_.Reset();
    Mission::OnDisable();
}

void GirlMission::ListenToHorn(bool on) {
    // Adding and removing stay paired, so callers may repeat a request without registering the
    // handler twice.
    if (on == listeningToHorn_) return;
    listeningToHorn_ = on;
    if (on)
        GlobalEvents::onCarHorn.Add(this, &GirlMission::OnHorn);
    else
        GlobalEvents::onCarHorn.Remove(this, &GirlMission::OnHorn);
}

void GirlMission::OnPlayerInMissionTrigger(MissionTriggerType t, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(t, inTrigger);
    // The fare is shown; the ride pays a full tank.
    if (inTrigger) ShowOffer(*this, titleText.Get(), title, Reward, "mission_fare");
    // The horn starts the ride from inside the circle only, and only a ride that can start.
    if (t == MissionTriggerType::START) ListenToHorn(inTrigger && Available() && !Started);
}

void GirlMission::OnHorn(engine::VehicleController*) {
    // One honk uses up the listener; after that the player has to enter the start circle again.
    // The conditions are checked once more because they may have changed since entry.
    ListenToHorn(false);
    if (Available() && !Started) StartMission();
}

// The zero local pose puts her exactly on the spot she is parented to, facing the way it does.
void GirlMission::Place(engine::Transform* under) {
    if (!girl) return;
    engine::Transform* t = girl->transform();
    t->SetParent(under, false);
    t->SetLocalPosition({});
    t->SetLocalRotation(engine::Quaternion::identity());
}

void GirlMission::SetGirlColliders(bool on) {
    if (!girl) return;
    for (auto* c : girl->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(on);
}

// Order matters here: the spots are chosen before the fare is measured between them and before she
// is placed at the start.
void GirlMission::InitializeGirl(bool isFirst) {
    // No passengers configured: the spots and the fare still follow, nobody waits.
    MissionHuman* human = nullptr;
    if (!templatePools.empty()) {
        TemplatePool& pool =
            templatePools[random_.Range(0, static_cast<int>(templatePools.size()))];
        engine::GameObject* go = pool.GetObject(transform());
        human = go ? go->GetComponent<MissionHuman>() : nullptr;
        if (human) {
            girl.Reset(human);
            go->SetActive(true);
            human->Reset();
        }
    }

    const int n = static_cast<int>(positions.size());
    // The first ride keeps the spots set in the scene. Later ones need at least three positions,
    // which also guarantees that the redraw below can find a different one: with three and a = 1,
    // b is redrawn until it is 0 or 2.
    if (n > 2 && !isFirst) {
        int a = random_.Range(0, n);
        int b = a;
        while (b == a) b = random_.Range(0, n);
        auto moveTo = [](engine::Ref<engine::Transform>& what,
                         const engine::Ref<engine::Transform>& to) {
            if (what && to) what->SetPositionAndRotation(to->position(), to->rotation());
        };
        // Both entries must exist, or the previous spots stay as a pair.
        if (positions[a] && positions[b]) {
            moveTo(girlStart, positions[a]->girl);
            moveTo(girlEnd, positions[b]->girl);
            moveTo(startTrigger, positions[a]->trigger);
            moveTo(endTrigger, positions[b]->trigger);
        }
    }
    // Switching off and on leaves each renderer of both triggers enabled, including one that was
    // off before.
    for (auto& t : {startTrigger, endTrigger}) {
        if (!t) continue;
        for (auto* r : t->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
            r->SetEnabled(false);
            r->SetEnabled(true);
        }
    }
    // Straight-line distance, with 1000 units to the kilometre, and the cast drops the fraction:
    // 1250 units at 30 per km give 37.5, so 37. If a trigger is missing, the old fare stays.
    if (startTrigger && endTrigger)
        Reward = static_cast<int>(
            engine::Vector3::Distance(endTrigger->position(), startTrigger->position()) / 1000.0f *
            static_cast<float>(costPerKM));
    if (!human) return;
    Place(girlStart.Get());
    listenedGirl_ = girl;
    human->onReachDestination.Subscribe(this, [this](MissionHuman* h) { OnGirlReached(h); });
}

void GirlMission::OnMissionReset() {
    if (girl) {
        // She may be handed out again by the pool, so the old subscription must go first or her
        // next arrival would be reported twice.
        girl->onReachDestination.UnsubscribeAll(this);
        girl->gameObject()->SetActive(false);  // back to its pool
        girl.Reset();
    }
    if (startTrigger) startTrigger->gameObject()->SetActive(true);
    // A finish date of 0 marks a mission not yet finished, which keeps the scene's own spots.
    InitializeGirl(LastFinishedDate() == 0);
    SetGirlColliders(true);
}

void GirlMission::OnMissionStart() {
    ListenToHorn(false);
    ShowObjective(objectiveText.Get(), objective);
    // Must be cleared before the walk is tried, since a failed walk boards her on the spot and
    // OnGirlReached ignores a passenger already seated.
    seated_ = false;
    if (!girl) return;
    SetGirlColliders(false);  // so the car can come right up to her
    engine::Vector3 spot;
    // Without a way to walk there (no car, no path) she gets in at once.
    if (!DoorSpot(spot) || !girl->MoveTo(spot))
        OnGirlReached(girl.Get());
    else
        StartRoutine(BoardAtTheLatest());
}

// Caps the walk, so a passenger who gets stuck cannot hold up the ride.
engine::Routine GirlMission::BoardAtTheLatest() {
    co_await engine::Wait(kBoardingSeconds);
    if (!seated_ && girl) OnGirlReached(girl.Get());
}

void GirlMission::OnGirlReached(MissionHuman* human) {
    // Also turns away a late timeout after the ride has ended, and an arrival reported by someone
    // other than the current passenger.
    if (!Started || Finished || seated_ || !human || human != girl.Get()) return;
    seated_ = true;
    engine::Transform* seat = CurrentCarSeat();
    if (seat)
        girl->SetSeated(seat);
    else if (GameController* gc = GameController::Instance(); gc && gc->CurrentCar.gameObject)
        girl->SetSeated(gc->CurrentCar.gameObject->transform());  // no seat: she rides along
    girl->SetStage(2);
    // The destination is marked only now, so the player is not sent off before she is in.
    if (endTrigger) ApplyTarget(endTrigger.Get(), destinationTargetTextId, true, false);
}

void GirlMission::OnMissionEnd(bool /*success*/) {
    if (girl) {
        // She is released from the car before Place gives her the final parent. This happens on
        // failure too, so she ends up at the destination spot either way.
        girl->SetSeated(nullptr);
        Place(girlEnd.Get());
        girl->SetStage(0);
    }
    ApplyTarget(nullptr, "", false, false);
    SetGirlColliders(true);
}

void GirlMission::OnMissionDisable() {
    // Only the start circle is hidden; OnMissionReset shows it again.
    if (startTrigger) startTrigger->gameObject()->SetActive(false);
}

void GirlMission::OnReward() {
    GameController* gc = gameController ? gameController.Get() : GameController::Instance();
    Gasoline* tank = gc && gc->CurrentCar.gameObject
                         ? gc->CurrentCar.gameObject->GetComponentInChildren<Gasoline>(true)
                         : nullptr;
    if (!tank) return;
    // The tank's full level is 1, so adding 1 fills it from any level: 0.3 becomes 1.3 and is cut
    // to 1.
    tank->gasoline = std::min(1.0f, tank->gasoline + 1.0f);
    tank->Save();
    // Replaces the reward text, since the fuel is what was given; without a tank the method has
    // already returned.
    if (ui && ui->finalReward) ui->finalReward->SetText(LocalizedText("mission_full_tank"));
}

// Pairs a standing spot with its trigger; one entry can serve as the start of one ride and the end
// of another.
CD_REGISTER_COMPONENT(GirlPosition) {
    type.Field("girl", &GirlPosition::girl).Field("trigger", &GirlPosition::trigger);
}

// Some of these values are only starting points: positions is refilled in Awake, and girl and
// Reward are renewed when a ride is prepared.
CD_REGISTER_COMPONENT(GirlMission) {
    using T = GirlMission;
    type.Base<Mission>()
        .Field("costPerKM", &T::costPerKM)
        .Field("girlTemplates", &T::girlTemplates)
        .Field("girlStart", &T::girlStart)
        .Field("girlEnd", &T::girlEnd)
        .Field("startTrigger", &T::startTrigger)
        .Field("endTrigger", &T::endTrigger)
        .Field("carLayer", &T::carLayer)
        .Field("destinationTargetTextId", &T::destinationTargetTextId)
        .Field("girl", &T::girl)
        .Field("Reward", &T::Reward)
        .Field("positions", &T::positions)
        .Field("title", &T::title)
        .Field("objective", &T::objective)
        .Field("titleText", &T::titleText)
        .Field("objectiveText", &T::objectiveText);
}

}  // namespace game
