#pragma once
// Fades and locks a whole panel: alpha multiplies down the hierarchy, interactable and
// blocksRaycasts are and-ed. A group with ignoreParentGroups stops the walk at itself.
// Only active, enabled groups count.
#include "engine/runtime/Hierarchy.h"

namespace engine {

class CanvasGroup : public Component {
public:
    std::string TypeName() const override { return "CanvasGroup"; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// What the groups above an object (itself included) make of it.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* go);

}  // namespace engine
