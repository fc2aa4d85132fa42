/*
 * Runs a service visit: it ties a car to the station, shows the matching screen, switches
 * categories and moves the service camera. BeginService and EndService frame the visit, and
 * category events are ignored outside it. ShowCategory sets the active category, which the
 * FollowCamera routine reads each frame; categories with useRotation leave the camera to the orbit
 * control.
 */
#include "game/service/ServiceStation.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/service/ServiceScreens.h"
#ifdef CD_HAVE_GAME_CAMERA
#include "game/camera/MouseOrbitImproved.h"
#endif
#include "game/service/TuningController.h"
#include "game/ui/InteractiveTransform.h"

namespace game {

void ServiceStation::Awake() {
    for (auto* c : GetComponentsInChildren<CarServiceCategory>(true)) categories_.emplace_back(c);
    if (!camTransform) {
        // The search does not stop at a match, so if several transforms bear this name the last
        // one found is used.
        for (auto* t : GetComponentsInChildren<engine::Transform>(true))
            if (t->name() == "Service Camera") camTransform = engine::Ref<engine::Transform>(t);
    }
#ifdef CD_HAVE_GAME_CAMERA
    if (!rotatingCamera && camTransform)
        rotatingCamera =
            engine::Ref<engine::Component>(camTransform->GetComponent<MouseOrbitImproved>());
#endif
}

void ServiceStation::OnEnable() {
    // The event is shared by all categories, so the subscription lasts just while the station is
    // enabled, and its id is kept for OnDisable.
    categoryListener_ =
        CarServiceCategory::onServiceCategoryChanged.Subscribe(this, [this](CarServiceCategory* c) {
            if (!inService_) return;
            // Only this station's own categories change its screen.
            for (auto& mine : categories_)
                if (mine.Get() == c) return OnServiceCategoryChanged(c);
        });
}

void ServiceStation::OnDisable() {
    CarServiceCategory::onServiceCategoryChanged.Unsubscribe(categoryListener_);
    categoryListener_ = 0;
    StopAllRoutines();
    // Cleared because the routine is already stopped; BeginService would otherwise try to stop it
    // by an old id.
    follow_ = 0;
}

void ServiceStation::BeginService(TuningController* tuned) {
    car_ = engine::Ref<TuningController>(tuned);
    SetPassBehaviour(tuned);
    inService_ = true;
    defaultCategory_ = {};
    // If several categories are marked as default, the first one found counts.
    for (auto& c : categories_)
        if (c && c->isDefault) {
            defaultCategory_ = c;
            break;
        }
    if (ui) ui->Show();
    if (screen) screen->Show(tuned);
    // Ends a routine left from an earlier visit, so that two of them never pull the camera at
    // once.
    if (follow_) StopRoutine(follow_);
    follow_ = StartRoutine(FollowCamera());
}

void ServiceStation::EndService() {
    if (screen) screen->Hide();
    if (ui) ui->Hide();
    if (follow_) StopRoutine(follow_);
    follow_ = 0;
    // Called directly and not through the event, so it does not depend on the inService_ test in
    // the listener.
    OnServiceCategoryChanged(nullptr);
    SetPassBehaviour(nullptr);
    inService_ = false;
}

void ServiceStation::ShowCategory(CarServiceCategory* category) {
    activeCategory_ = engine::Ref<CarServiceCategory>(category);
    // Reverting comes before the screen update, so the screen reads the car's state after the
    // unapplied preview is gone.
    if (car_) car_->Revert();
    // A null category matches no entry and so hides every category panel.
    for (auto& c : categories_)
        if (c && c->ui) c->ui->SetVisible(c.Get() == category);
    SetOrbit(category && category->useRotation);
    if (screen && inService_) screen->UpdateCategory();
}

void ServiceStation::CloseOpenedParts() {
    if (!car_) return;
    // Starts at the root of the car's hierarchy, so parts outside the car's own transform are
    // closed too.
    for (auto* part : car_->transform()->root()->GetComponentsInChildren<InteractiveCarPart>(true))
        if (part->IsOpened()) part->Interact();
}

#ifdef CD_HAVE_GAME_CAMERA
namespace {
MouseOrbitImproved* Orbit(const engine::Ref<engine::Component>& c) {
    return dynamic_cast<MouseOrbitImproved*>(c.Get());
}
}  // namespace

void ServiceStation::SetOrbit(bool on) {
    if (auto* orbit = Orbit(rotatingCamera)) {
        orbit->SetEnabled(on);
        orbit->Reset();
    }
}
void ServiceStation::SetOrbitAutoRotate(bool on) {
    if (auto* orbit = Orbit(rotatingCamera)) orbit->SetAutoRotate(on);
}
void ServiceStation::TurnOrbitTo(engine::Vector3 euler) {
    // Yaw goes first, then pitch; the z part is not used.
    if (auto* orbit = Orbit(rotatingCamera)) orbit->SetAngle(euler.y, euler.x);
}
void ServiceStation::OnRotateCamera(engine::Vector2 delta) {
    // Drags count only while the orbit is enabled, which SetOrbit ties to the category's
    // useRotation.
    if (auto* orbit = Orbit(rotatingCamera); orbit && orbit->enabled()) orbit->OnDrag(delta);
}
#else
// Without the game camera these do nothing, so callers need no #ifdef of their own.
void ServiceStation::SetOrbit(bool) {}
void ServiceStation::SetOrbitAutoRotate(bool) {}
void ServiceStation::TurnOrbitTo(engine::Vector3) {}
void ServiceStation::OnRotateCamera(engine::Vector2) {}
#endif

engine::Routine ServiceStation::FollowCamera() {
    for (;;) {
        // Waiting comes first so that the continue below still gives up the frame; otherwise the
        // loop would spin forever.
        co_await engine::NextFrame();  // one frame's duration between steps
        CarServiceCategory* c = activeCategory_.Get();
        if (!c || c->useRotation || !c->cameraPos || !camTransform) continue;
        // At 0.02 s per frame the camera covers a fifth of the remaining way. From 0.1 s on the
        // clamp makes it arrive in one step and not overshoot.
        float k = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
        engine::Transform* cam = camTransform.Get();
        cam->SetPosition(engine::Vector3::Lerp(cam->position(), c->cameraPos->position(), k));
        cam->SetRotation(engine::Quaternion::Slerp(cam->rotation(), c->cameraPos->rotation(), k));
    }
}

}  // namespace game
