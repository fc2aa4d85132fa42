/*
 * Runs an interaction as one routine: raise the start, fire onInteract, wait for
 * InteractionProcess, raise the finish. Subclasses change single steps by overriding them, while
 * the order stays fixed in InteractionRoutine. The attach and detach calls look thumbs up by a
 * linear search, and attaching keeps null and repeated thumbs out of the public lists.
 */
#include "game/ui/InteractiveObject.h"

#include <algorithm>

#include "engine/runtime/World.h"
#include "game/ui/InteractiveThumb.h"

namespace game {

namespace {
template <typename T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Ref<T>& r) { return r == item; });
}
template <typename T>
bool Remove(std::vector<engine::Ref<T>>& list, const T* item) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r == item; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

void InteractiveObject::Interact() {
    StartRoutine(InteractionRoutine());
}

engine::Routine InteractiveObject::InteractionRoutine() {
    StartInteraction();
    // StartInteraction has to come first: SwingingObject flips its opened state there, and
    // InteractiveSound reads that state in its onInteract listener to choose the clip.
    onInteract.Invoke();
    co_await InteractionProcess();
    FinishInteraction();
}

engine::Routine InteractiveObject::InteractionProcess() {
    // The default process is one frame of waiting, so the finish is raised a frame after the
    // start.
    co_await engine::NextFrame();
}

void InteractiveObject::StartInteraction() {
    RaiseInteractionStateChanged(true);
}

void InteractiveObject::FinishInteraction() {
    RaiseInteractionStateChanged(false);
}

void InteractiveObject::RaiseInteractionStateChanged(bool isOnInteraction) {
    onInteractionStateChanged_.Invoke(isOnInteraction);
}

bool InteractiveObject::AttachThumb(InteractiveThumb* thumb) {
    if (!thumb || Contains(attachedThumbs, thumb)) return false;
    attachedThumbs.emplace_back(thumb);
    return true;
}

bool InteractiveObject::DetachThumb(InteractiveThumb* thumb) {
    return Remove(attachedThumbs, thumb);
}

engine::ListenerId InteractiveObject::AddInteractionStateListener(
    const engine::Object* owner, std::function<void(bool)> listener) {
    return onInteractionStateChanged_.Subscribe(owner, std::move(listener));
}

void InteractiveObject::RemoveInteractionStateListener(engine::ListenerId id) {
    onInteractionStateChanged_.Unsubscribe(id);
}

void InteractiveObject::OnDisable() {
    // A routine stopped here does not reach FinishInteraction, so listeners that heard true get no
    // matching false.
    StopAllRoutines();
}

void DependableInteractiveObject::AttachDependedThumb(DependedInteractiveThumb* thumb) {
    if (thumb && !Contains(dependedObjects, thumb)) dependedObjects.emplace_back(thumb);
}

void DependableInteractiveObject::DetachDependedThumb(DependedInteractiveThumb* thumb) {
    Remove(dependedObjects, thumb);
}

}  // namespace game
