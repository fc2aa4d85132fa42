/*
 * Carries the enabled side of a component's life. SetEnabled and the owning object's activation
 * both lead to DoEnable and DoDisable, which register with the World for callbacks and stop
 * routines. The onEnableCalled_ flag keeps the two paired, so a repeated call from either path
 * does nothing.
 */
#include "engine/runtime/Component.h"

#include <typeinfo>

#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

std::string Component::TypeName() const {
    // Itanium names are "<length><name>" for types in the global namespace, nested otherwise;
    // registered components override this with their scene type name.
    return typeid(*this).name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !IsDestroyed() && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake, or on an inactive object, only the flag changes;
    // GameObject::ActivateComponents reads it later and calls DoEnable then.
    if (!gameObject_ || IsDestroyed() || !awoken_ || !gameObject_->activeInHierarchy()) return;
    if (value)
        DoEnable();
    else
        DoDisable();
}

void Component::DoEnable() {
    if (onEnableCalled_) return;
    // Set before OnEnable runs, so that a SetEnabled(false) made inside it still gets through
    // DoDisable.
    onEnableCalled_ = true;
    World::Get().RegisterCallbacks(this);
    if (!started_) World::Get().QueueStart(this);
    OnEnable();
}

void Component::DoDisable() {
    if (!onEnableCalled_) return;
    onEnableCalled_ = false;
    World::Get().UnregisterCallbacks(this);
    StopAllRoutines();
    OnDisable();
    // A routine started from OnDisable would outlive the enable it belongs to.
    StopAllRoutines();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (IsDestroyed() || !enabled_ || !gameObject_ || !gameObject_->activeInHierarchy()) return 0;
    RoutineId id = World::Get().routines().Start(this, std::move(routine));
    if (id) routines_.push_back(id);
    return id;
}

void Component::StopRoutine(RoutineId id) {
    if (id) World::Get().routines().Stop(id);
}

void Component::StopAllRoutines() {
    // Looping over a copy keeps the iteration valid even if Stop edits routines_.
    auto ids = routines_;
    for (RoutineId id : ids) World::Get().routines().Stop(id);
}

}  // namespace engine
