/*
 * Turns trigger contacts into a drowning countdown and its display. A DrowningTrigger reports each
 * enter and exit to its controller, where Track() records the collider and Refresh() derives the
 * two water flags from all the records. When a flag changes, UpdateDrowningState() restarts or
 * cancels the countdown routine and raises the static event that DrowningUI listens to. The
 * routine alone decides when the player drowns; DrowningTimer runs beside it to feed the display.
 * Separately, under-water triggers slow the bodies inside them on each physics step.
 */
#include "game/vehicles/Drowning.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/GameController.h"

namespace game {

// Shared by all controllers; the second argument tells which one changed.
engine::Event<bool, DrowningController*> DrowningController::onPlayerDrowningStateChanged;

void DrowningController::OnEnable() {
    if (!gameController) gameController.Reset(engine::FindFirstObjectOfType<GameController>(true));
    if (drownedUI) drownedUI->gameObject()->SetActive(false);
    IsPlayerAboveWater = IsPlayerUnderWater = IsPlayerDrowned = false;
    DrowningTimer = 0;
    inside_.clear();
    GlobalEvents::onPlayerInCarStateChanged.Add(this,
                                                &DrowningController::OnPlayerInCarStateChanged);
}

void DrowningController::OnDisable() {
    GlobalEvents::onPlayerInCarStateChanged.Remove(
        engine::DelegateKey::Of(this, &DrowningController::OnPlayerInCarStateChanged));
    pending_ = 0;
    // The listener's volume is global and Update() may have faded it, so it is put back to full
    // here.
    engine::AudioListener::SetVolume(1);
}

void DrowningController::OnPlayerUnderWater(bool isUnderWater, engine::Collider& collider,
                                            DrowningTrigger* volume) {
    Track(true, isUnderWater, collider, volume);
}

void DrowningController::OnPlayerAboveWater(bool isAboveWater, engine::Collider& collider,
                                            DrowningTrigger* volume) {
    Track(false, isAboveWater, collider, volume);
}

// Keeps one record per volume and kind; calls without a volume share the null one of their kind.
void DrowningController::Track(bool underWater, bool entered, engine::Collider& collider,
                               DrowningTrigger* volume) {
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Inside& in) {
        return in.underWater == underWater && in.volume.Get() == volume;
    });
    if (it == inside_.end()) {
        Inside in;
        in.volume.Reset(volume);
        in.underWater = underWater;
        inside_.push_back(std::move(in));
        it = inside_.end() - 1;
    }
    auto& set = it->colliders;
    // The collider is taken out before it is added again, so a repeated enter leaves one entry and
    // an exit without an enter does no harm. Dead references go in the same pass.
    std::erase_if(set,
                  [&](const engine::Ref<engine::Collider>& r) { return !r || r == &collider; });
    if (entered) set.emplace_back(&collider);
    Refresh();
}

// Decided at each look rather than when the collider enters, because the answer changes while it
// stays inside: it may be switched off, or the player may get into or out of the car.
bool DrowningController::Counts(const engine::Collider* c) const {
    if (!c || !c->isActiveAndEnabled()) return false;
    int layer = c->gameObject()->layer();
    if (carLayer.Contains(layer)) {
        // Only the car the player sits in: a parked car in the water drowns nobody.
        GameController* gc = gameController.Get();
        if (!gc || !gc->IsPlayerInCar || !gc->CurrentCar.gameObject) return false;
        engine::Transform* car = gc->CurrentCar.gameObject->transform();
        const engine::Transform* t = c->transform();
        // A collider with a body is judged by the body's transform, which must be the current car
        // or lie beneath it.
        if (engine::Rigidbody* rb = c->attachedRigidbody()) t = rb->transform();
        return t == car || t->IsChildOf(car);
    }
    return playerLayer.Contains(layer);
}

void DrowningController::Refresh() {
    bool under = false, above = false;
    for (auto& in : inside_) {
        bool any =
            std::any_of(in.colliders.begin(), in.colliders.end(),
                        [this](const engine::Ref<engine::Collider>& r) { return Counts(r.Get()); });
        (in.underWater ? under : above) |= any;
    }
    // Update() calls this every frame while something is inside, so without this return the
    // countdown would restart each frame and never run out.
    if (under == IsPlayerUnderWater && above == IsPlayerAboveWater) return;
    IsPlayerUnderWater = under;
    IsPlayerAboveWater = above;
    UpdateDrowningState();
}

// Each change of flags starts from a full supply of air: after 3 seconds under water, touching the
// surface and sinking again gives the whole drowningTime, not the 2 seconds left of 5.
void DrowningController::UpdateDrowningState() {
    DrowningTimer = 0;
    // The old routine must be stopped before another starts, or it would drown the player at its
    // own earlier time.
    if (pending_) StopRoutine(pending_);
    pending_ = 0;
    if (IsPlayerDrowned) return;  // final until the scene restarts
    if (IsPlayerDrowning()) pending_ = StartRoutine(DrownAfter(drowningTime));
    onPlayerDrowningStateChanged.Invoke(IsPlayerDrowning(), this);
}

engine::Routine DrowningController::DrownAfter(float seconds) {
    co_await engine::Wait(seconds);
    // Cleared first, so a later change of flags does not try to stop a routine that has already
    // run its course.
    pending_ = 0;
    SetPlayerDrowned();
}

// Reached from the countdown and, as a registered operation, from scene data. The flag is set
// before the screen and the bus are called, so a second call, even from one of their handlers,
// does nothing.
void DrowningController::SetPlayerDrowned() {
    if (IsPlayerDrowned) return;
    IsPlayerDrowned = true;
    if (drownedUI) {
        drownedUI->gameObject()->SetActive(true);
        drownedUI->Show();
    }
    GlobalEvents::OnPlayerDrowned();
}

void DrowningController::OnPlayerInCarStateChanged(bool, EnterExitCar*) {
    Refresh();
}

void DrowningController::Update() {
    // Colliders switched off inside a volume send no exit: look again while anything is inside.
    if (!IsPlayerDrowned) {
        bool anything = std::any_of(inside_.begin(), inside_.end(),
                                    [](const Inside& in) { return !in.colliders.empty(); });
        if (anything) Refresh();
    }
    float dt = engine::Time::deltaTime();
    if (!IsPlayerDrowned && IsPlayerDrowning()) DrowningTimer += dt;
    // Takes one unit of volume per second, so full sound is silent after one second.
    if (IsPlayerDrowned)
        engine::AudioListener::SetVolume(std::max(0.0f, engine::AudioListener::volume() - dt));
}

void DrowningTrigger::Awake() {
    ColliderTrigger::Awake();
    if (!controller) controller.Reset(GetComponentInParent<DrowningController>(true));
}

void DrowningTrigger::OnTriggerEnter(engine::Collider& other) {
    ColliderTrigger::OnTriggerEnter(other);
    // Bodies in a surface volume are not slowed, and a collider without a body has no speed to
    // hold back.
    if (type == Type::UnderWater && other.attachedRigidbody() &&
        std::none_of(wet_.begin(), wet_.end(), [&](const auto& c) { return c.Get() == &other; }))
        wet_.emplace_back(&other);
    Report(true, other);
}

void DrowningTrigger::OnTriggerExit(engine::Collider& other) {
    ColliderTrigger::OnTriggerExit(other);
    std::erase_if(wet_, [&](const auto& c) { return !c || c.Get() == &other; });
    Report(false, other);
}

void DrowningTrigger::FixedUpdate() {
    if (wet_.empty() || waterDrag <= 0) return;
    // A collider dropped here is slowed again only after a new enter.
    std::erase_if(wet_, [](const auto& c) { return !c || !c->enabled(); });
    // A car has several colliders in the water: each body is slowed once a step.
    std::vector<engine::Rigidbody*>& bodies = wetBodies_;
    bodies.clear();
    for (const auto& c : wet_)
        if (engine::Rigidbody* body = c->attachedRigidbody();
            body && !body->isKinematic &&
            std::find(bodies.begin(), bodies.end(), body) == bodies.end())
            bodies.push_back(body);
    // Dividing keeps the factor between 0 and 1 however large the drag, so a body slows but never
    // reverses. With waterDrag 4 and a step of 0.02 s it is 1 / 1.08, about 0.93.
    const float keep = 1.0f / (1.0f + waterDrag * engine::Time::fixedDeltaTime());
    for (engine::Rigidbody* body : bodies) {
        body->SetVelocity(body->velocity() * keep);
        body->SetAngularVelocity(body->angularVelocity() * keep);
    }
    // These are raw pointers and a body may be gone by the next step, so none is kept; the
    // vector's storage stays for reuse.
    bodies.clear();
}

// Lets colliders of any car on the car layer through, not just the player's: he may get into that
// car later, and Counts() needs it on record by then.
void DrowningTrigger::Report(bool entered, engine::Collider& other) {
    DrowningController* c = controller.Get();
    if (!c) return;
    int layer = other.gameObject()->layer();
    if (!c->playerLayer.Contains(layer) && !c->carLayer.Contains(layer)) return;
    if (type == Type::UnderWater)
        c->OnPlayerUnderWater(entered, other, this);
    else
        c->OnPlayerAboveWater(entered, other, this);
}

void DrowningUI::OnEnable() {
    if (ui) ui->gameObject()->SetActive(false);
    listener_ = DrowningController::onPlayerDrowningStateChanged.Subscribe(
        this,
        [this](bool drowning, DrowningController* source) { OnStateChanged(drowning, source); });
}

void DrowningUI::OnDisable() {
    DrowningController::onPlayerDrowningStateChanged.Unsubscribe(listener_);
    listener_ = 0;
}

void DrowningUI::OnStateChanged(bool drowning, DrowningController* source) {
    if (ui) {
        if (drowning) {
            ui->gameObject()->SetActive(true);
            ui->Show();
        } else {
            ui->gameObject()->SetActive(false);
        }
    }
    // Held only while drowning, which leaves LateUpdate() idle the rest of the time.
    controller.Reset(drowning ? source : nullptr);
    if (drowning) LateUpdate();  // reads 5.0 from the first frame
}

void DrowningUI::LateUpdate() {
    DrowningController* c = controller.Get();
    // Once the player has drowned the read-out stays at its last value.
    if (!c || c->IsPlayerDrowned) return;
    if (drowningImage) drowningImage->SetFillAmount(c->DrowningProgress());
    if (timerText)
        timerText->SetText(engine::Format("{0:0.0}", c->drowningTime - c->DrowningTimer));
}

}  // namespace game
