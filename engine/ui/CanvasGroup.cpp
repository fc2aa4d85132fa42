/*
 * Folds the active groups from an object up through its ancestors into one state, starting from
 * opaque and interactive, which is also the answer for a null object.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

GroupState GroupStateOf(const GameObject* go) {
    GroupState s;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            s.alpha *= Mathf::Clamp01(g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so other groups on the same object still count whatever
        // their order.
        if (stop) break;
    }
    return s;
}

}  // namespace engine
