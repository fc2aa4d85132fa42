/*
 * Passes the state of a car's openable parts upwards: the interactive object reports to its
 * CarPart, which records the result and raises an event that CarBehaviour relays while enabled.
 * Awake must fill the parts list before OnEnable subscribes to it. Apart from that chain,
 * FixedUpdate switches the navigation obstacles by speed.
 */
#include "game/vehicles/CarBehaviour.h"

#include "game/ui/InteractiveTransform.h"

#ifdef CD_HAVE_ENGINE_NAV
#include "engine/nav/NavMeshObstacle.h"
#endif

namespace game {

void CarPart::Awake() {
    auto* part = GetComponent<InteractiveCarPart>();
    if (!part) return;
    // The callback holds a Ref instead of the raw pointer, so it can tell when the interactive
    // part is gone.
    engine::Ref<InteractiveCarPart> ref(part);
    partListener_ = part->AddInteractionStateListener(this, [this, ref](bool interacting) {
        if (InteractiveCarPart* p = ref.Get())
            OnInteractionStateChanged(interacting, p->IsOpened());
    });
}

void CarPart::OnDestroy() {
    if (auto* part = GetComponent<InteractiveCarPart>(); part && partListener_)
        part->RemoveInteractionStateListener(partListener_);
}

bool CarPart::Toggle() {
    auto* part = GetComponent<InteractiveCarPart>();
    if (!part || moving_ || !part->isActiveAndEnabled()) return false;
    // This only starts the swing; isOpened_ changes later, when OnInteractionStateChanged reports
    // its end.
    part->Interact();
    return true;
}

void CarPart::OnInteractionStateChanged(bool interacting, bool opened) {
    moving_ = interacting;
    // Until the swing ends isOpened_ keeps its old value: an opening door still counts as closed,
    // a closing one as open.
    if (interacting) return;
    isOpened_ = opened;
    onOpenStateChanged.Invoke(this, isOpened_);
}

void CarBehaviour::Awake() {
    parts.clear();
    for (CarPart* p : GetComponentsInChildren<CarPart>(true)) parts.emplace_back(p);
#ifdef CD_HAVE_ENGINE_NAV
    for (auto* o : GetComponentsInChildren<engine::NavMeshObstacle>(true))
        obstacles_.emplace_back(o);
#endif
    controller.Reset(GetComponent<engine::VehicleController>());
}

void CarBehaviour::OnEnable() {
    for (auto& p : parts)
        if (p)
            p->onOpenStateChanged.Subscribe(this, [this](CarPart* part, bool open) {
                onCarPartStateChanged.Invoke(part, open);
            });
}

void CarBehaviour::OnDisable() {
    for (auto& p : parts)
        if (p) p->onOpenStateChanged.UnsubscribeAll(this);
}

void CarBehaviour::FixedUpdate() {
#ifdef CD_HAVE_ENGINE_NAV
    // Without a controller the car never counts as still, so its obstacles are kept off. At 9.9
    // km/h they are on, at 10 off.
    const bool still = controller && controller->speed() < kObstacleSpeedKmh;
    for (auto& o : obstacles_)
        if (o && o->enabled() != still) o->SetEnabled(still);
#endif
}

CarPart* CarBehaviour::Get(CarPartType type) const {
    // If two parts share a type, the first in the list wins.
    for (auto& p : parts)
        if (p && p->type == type) return p.Get();
    return nullptr;
}

bool CarBehaviour::IsCarPartOpened(CarPartType type) const {
    CarPart* p = Get(type);
    return p && p->IsOpened();
}

bool CarBehaviour::AnyDoorOpened() const {
    for (auto& p : parts)
        if (p && IsDoor(p->type) && p->IsOpened()) return true;
    return false;
}

}  // namespace game
