/*
 * Runs a police checkpoint that stops speeding cars and takes a fine. The outer zone picks the car
 * in OnTriggerEnter, the inner PolicePostTrigger sets CarInPost, and FixedUpdate then compares the
 * speed with the limit and calls StopCar. Update slows the held car until PayAndGo or leaving the
 * zone releases it. A hit on the officer takes a separate path through OnPolicemanHit. Car and its
 * three flags describe a single pass and are reset together when a car enters or leaves.
 */
#include "game/citylife/PolicePost.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/vehicle/VehicleChassis.h"
#include "game/citylife/PoliceUI.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerMoney.h"
#include "game/vehicles/Horn.h"

namespace game {

namespace {

// Places one randomly picked template exactly on the parent, with no offset or rotation of its
// own. Returns null when there is no template or parent, or when placing fails, and logs only the
// last case.
engine::GameObject* SpawnOne(const std::vector<engine::TemplateRef>& templates,
                             engine::Transform* parent) {
    if (templates.empty() || !parent) return nullptr;
    const auto& pick = templates[engine::Random::Range(0, static_cast<int>(templates.size()))];
    std::string error;
    engine::GameObject* go = engine::SceneManager::Get().Instantiate(pick, parent, &error);
    if (!go) {
        engine::Log::Error("PolicePost: cannot place '" + pick.name + "': " + error);
        return nullptr;
    }
    go->transform()->SetLocalPosition({});
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    return go;
}

}  // namespace

std::function<bool()> PolicePost::standDown;

// Spawning has to come before the lookups for the horn and the officer, because those search this
// post's children. An officer already in the scene is found as well, even an inactive one.
void PolicePost::Awake() {
    ColliderTrigger::Awake();
    policeUI.Reset(engine::FindFirstObjectOfType<PoliceUI>(true));
    money.Reset(engine::FindFirstObjectOfType<PlayerMoney>(true));
    if (!cars.empty()) {
        SpawnOne(cars, carSpawn.Get());
        policeHorn.Reset(GetComponentInChildren<Horn>(true));
        if (policeHorn && policeHorn->source) policeHorn->source->loop = true;
    }
    if (!policemans.empty()) SpawnOne(policemans, policemanSpawn.Get());
    policeman.Reset(GetComponentInChildren<Policeman>(true));
    if (policeman) policeman->post.Reset(this);
    for (auto* inner : GetComponentsInChildren<PolicePostTrigger>(true)) inner->post.Reset(this);
}

bool PolicePost::Watched(const engine::Collider& other) const {
    return mask.Contains(other.gameObject()->layer());
}

void PolicePost::ResetCar() {
    CarInPost = false;
    IsCarStopped = false;
    IsCriminalCaptired = false;
}

// The flags are cleared for the new pass; CarInPost becomes true only once the inner trigger
// reports.
void PolicePost::OnTriggerEnter(engine::Collider& other) {
    ColliderTrigger::OnTriggerEnter(other);
    if (!Watched(other)) return;
    auto* controller = other.gameObject()->GetComponentInParent<engine::VehicleController>(true);
    if (!controller) return;
    Car.Reset(controller);
    ResetCar();
    if (policeUI && !StandingDown()) policeUI->AttachPost(this);
}

// Gives control back only if StopCar took it away, so a car that was not controllable before stays
// that way. Throttle and steering inputs are kept and the other two are zeroed. A second call
// finds heldControl_ false and leaves canControl alone.
void PolicePost::ReleaseCar() {
    if (!Car) return;
    Car->SetInputs(Car->throttleInput(), 0, Car->steerInput(), 0);
    if (heldControl_) Car->canControl = true;
    heldControl_ = false;
}

void PolicePost::OnTriggerExit(engine::Collider& other) {
    ColliderTrigger::OnTriggerExit(other);
    if (!Watched(other)) return;
    auto* controller = other.gameObject()->GetComponentInParent<engine::VehicleController>(true);
    // Another car leaving does not end the pass of the car being judged.
    if (Car && controller && controller != Car.Get()) return;
    // Must run before Car is reset, as ReleaseCar does nothing without a car and control would
    // never return.
    if (IsCarStopped) ReleaseCar();
    Car.Reset();
    ResetCar();
    // Only the post the screen shows may take it down (another post may have reported since).
    if (policeUI && policeUI->post == this) policeUI->DetachPost();
}

// Each pass is judged at most once, since IsCriminalCaptired ends the check early. A car moving at
// exactly limitSpeed is let through.
void PolicePost::FixedUpdate() {
    if (!Car || IsCriminalCaptired) return;
    if (StandingDown()) {
        // A race began with the car already in the zone: its approach panel goes too.
        if (policeUI && policeUI->post == this && !IsCarStopped) policeUI->DetachPost();
        return;
    }
    if (!CarInPost) return;
    if (Car->speed() > limitSpeed) StopCar();
}

void PolicePost::StopCar() {
    IsCarStopped = true;
    // Held for the officer: the player's throttle no longer moves the car until released.
    heldControl_ = Car->canControl;
    Car->canControl = false;
    if (policeUI) policeUI->OnCarStopped();
    // PayAndGo leaves this set, so a car speeding off after paying is not stopped again until it
    // has left the zone or a car enters anew.
    IsCriminalCaptired = true;
    SetOfficerStage(true);
    if (policeHorn) policeHorn->Play();
    GlobalEvents::OnPlayerArrested(SPEED_LIMIT_REACHED);
}

// IsCarStopped means held, not standing still. Each frame removes the fraction deltaTime of the
// velocity: at 0.02 s, a speed of 10 drops to 9.8, and to about 3.6 after fifty such frames.
void PolicePost::Update() {
    if (!IsCarStopped || !Car) return;
    engine::VehicleChassis* body = Car->chassis();
    if (!body) return;
    // Braked to a halt; a long frame takes the speed to zero, never past it.
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime());
    body->SetVelocity(body->velocity() - body->velocity() * k);
}

void PolicePost::SetOfficerStage(bool caught) {
    if (policeman) policeman->SetStage(caught ? policeman->caughtStage : policeman->defaultStage);
}

// Needs no car in the zone and changes neither Car nor the pass flags.
void PolicePost::OnPolicemanHit() {
    if (policeHorn) policeHorn->Play();
    SetOfficerStage(true);
    if (policeUI) policeUI->OnPolicemanHit(this);
    GlobalEvents::OnPlayerArrested(POLICEMAN_HIT);
}

// Looks for the money again in case it was not there at Awake. Payment comes before any change, so
// a refused one leaves the car held; clearing IsCarStopped is what ends the braking in Update.
void PolicePost::PayAndGo() {
    if (!money) money.Reset(engine::FindFirstObjectOfType<PlayerMoney>(true));
    if (!money) return;
    // A failed payment opens the money shop (PlayerMoney::GetMoney does) and changes nothing.
    if (!money->GetMoney(Fine())) return;
    IsCarStopped = false;
    ReleaseCar();
    if (policeUI) policeUI->HideStopDialog();
    SetOfficerStage(false);
    if (policeHorn) policeHorn->Stop();
}

// Moves nothing itself: it raises the restart event and leaves the rest to the listeners.
void PolicePost::MoveCarToThePoliceStation() {
    GlobalEvents::OnRestartPressed();
}

// Keeps a post already assigned by PolicePost::Awake, so either of the two may wake first.
void PolicePostTrigger::Awake() {
    if (!post) post.Reset(GetComponentInParent<PolicePost>(true));
}

// Goes by layer alone and does not check which car it is; the flag has no effect until the outer
// zone has set Car.
void PolicePostTrigger::OnTriggerEnter(engine::Collider& other) {
    if (post && post->mask.Contains(other.gameObject()->layer())) post->SetCarInPost(true);
}

void PolicePostTrigger::OnTriggerExit(engine::Collider& other) {
    if (post && post->mask.Contains(other.gameObject()->layer())) post->SetCarInPost(false);
}

void Policeman::Awake() {
    if (!post) post.Reset(GetComponentInParent<PolicePost>(true));
    SetStage(defaultStage);
}

// Every value other than caughtStage lowers the arm.
void Policeman::SetStage(int value) {
    stage = value;
    // The caught gesture: the officer raises his arm (a child named "Arm", when there is one).
    if (engine::Transform* arm = transform()->Find("Arm"))
        arm->SetLocalEulerAngles({value == caughtStage ? -150.0f : 0.0f, 0, 0});
}

// Only reports the hit; the officer's gesture comes back through the post's SetOfficerStage.
// Without a post nothing happens.
void Policeman::Hit(Weapon* /*weapon*/, engine::GameObject* /*hitter*/) {
    if (post) post->OnPolicemanHit();
}

}  // namespace game
