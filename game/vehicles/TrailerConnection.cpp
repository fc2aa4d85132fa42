/*
 * Puts a trailer on a car's hitch and lets it go again. Connect parents and places the trailer,
 * locks its joint and only then enables it, because the trailer looks for its car on being
 * enabled. Disconnect reverses this and starts a short routine that slides the trailer away from
 * the car. Both stop a slide still running before they start, using the id kept in movement_.
 */
#include "game/vehicles/TrailerConnection.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "game/vehicles/Trailer.h"

namespace game {

using engine::ConfigurableJointMotion;

void TrailerConnection::Awake() {
    if (!anchor) anchor.Reset(transform());
}

void TrailerConnection::OnDisable() {
    movement_ = 0;  // routines stop with the component
}

void TrailerConnection::Connect(Trailer* newTrailer) {
    // A hitch holds one trailer at a time; another is ignored until Disconnect has run.
    if (trailer || !newTrailer) return;
    StopRoutine(movement_);
    movement_ = 0;
    trailer.Reset(newTrailer);
    engine::Transform* a = anchor ? anchor.Get() : transform();
    engine::Transform* t = newTrailer->transform();
    // The trailer becomes a sibling of the anchor, so the anchor's local position and rotation can
    // be copied unchanged.
    t->SetParent(a->parent(), false);
    t->SetLocalPosition(a->localPosition());
    t->SetLocalRotation(a->localRotation());

    trailerJoint = newTrailer->joint;
    if (trailerJoint) {
        engine::Rigidbody* car = GetComponentInParent<engine::Rigidbody>(true);
        trailerJoint->connectedBody.Reset(car);
        trailerJoint->autoConfigureConnectedAnchor = false;
        // The anchor point is given in the car's space, or in world space without a body. For an
        // unrotated, unscaled car at (10, 0, 5) and an anchor at (10, 0.5, 3) it is (0, 0.5, -2).
        trailerJoint->connectedAnchor =
            car ? car->transform()->InverseTransformPoint(a->position()) : a->position();
        trailerJoint->xMotion = trailerJoint->yMotion = trailerJoint->zMotion =
            ConfigurableJointMotion::Locked;
        trailerJoint->angularZMotion = ConfigurableJointMotion::Locked;
        // The trailer can still swing about these two joint axes, within the joint's limits, while
        // the third turns rigidly with the car.
        trailerJoint->angularXMotion = trailerJoint->angularYMotion =
            ConfigurableJointMotion::Limited;
    }
    newTrailer->SetEnabled(true);  // finds the towing car above it
    newTrailer->OnConnected(this);
}

void TrailerConnection::Disconnect(engine::Transform* newParent) {
    Trailer* t = trailer.Get();
    if (!t) return;
    StopRoutine(movement_);
    movement_ = 0;
    t->transform()->SetParent(newParent, true);
    // The routine belongs to the hitch because the trailer is disabled a few lines below, and
    // routines stop with their component.
    movement_ = StartRoutine(PullBack(engine::Ref<Trailer>(t)));
    if (trailerJoint) {
        trailerJoint->connectedBody.Reset();
        trailerJoint->connectedAnchor = {};
        trailerJoint->SetAllMotions(ConfigurableJointMotion::Free);
    }
    t->OnDisconnected(this);
    t->SetEnabled(false);  // heavy and still
    trailer.Reset();
    trailerJoint.Reset();
}

engine::Routine TrailerConnection::PullBack(engine::Ref<Trailer> moving) {
    engine::Vector3 placed = moving->transform()->position();
    // By the next frame Disconnect has finished, so IsConnected no longer reports the old hitch as
    // a reason to stop.
    co_await engine::NextFrame();
    if (!moving) co_return;
    engine::Transform* t = moving->transform();
    engine::Vector3 target = t->position() - t->forward() * kPullBack;
    // It stops when the trailer is put away or parked somewhere else meanwhile (a mission puts
    // it back at its place: a jump, not the drift of settling onto its props), or is hitched
    // again: the pull is only to clear the car.
    auto interrupted = [&] {
        if (!moving || !moving->gameObject()->activeInHierarchy() || moving->IsConnected())
            return true;
        engine::Vector2 now{t->position().x, t->position().z};
        return engine::Vector2::Distance(now, {placed.x, placed.z}) > kParkedElsewhere;
    };
    for (float remaining = MOVE_TRAILER_TIME; remaining > 0;
         remaining -= engine::Time::deltaTime()) {
        if (interrupted()) co_return;
        // Each step starts from the current position, so the slide eases in. With frames of 0.1
        // seconds the fractions are about 0, 1/3 and 2/3, leaving 0.5, 0.33 and 0.11 metres to go;
        // the line after the loop covers the rest.
        float fraction = std::clamp(1.0f - remaining / MOVE_TRAILER_TIME, 0.0f, 1.0f);
        t->SetPosition(engine::Vector3::Lerp(t->position(), target, fraction));
        // Remembering the routine's own step means only movement by others counts as an
        // interruption: a drift of 0.2 metres between frames passes, a jump of 1.5 ends the pull.
        placed = t->position();
        co_await engine::NextFrame();
    }
    if (!interrupted()) t->SetPosition(target);
    movement_ = 0;
}

CD_REGISTER_COMPONENT(TrailerConnection) {
    // The cast picks the overload without arguments, which leaves the trailer at the scene root.
    type.Field("anchor", &TrailerConnection::anchor)
        .Field("trailer", &TrailerConnection::trailer)
        .Operation("Disconnect",
                   static_cast<void (TrailerConnection::*)()>(&TrailerConnection::Disconnect));
}

}  // namespace game
