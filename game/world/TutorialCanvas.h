#pragma once
// The tutorial overlay: a panel above every screen that shows copies of chosen interface
// elements (the thing being explained, the "next" button) and removes them again.
#include <vector>

#include "engine/runtime/Component.h"
#include "game/ui/GUIGroup.h"

namespace game {

class TutorialCanvas : public engine::Component {
public:
    std::string TypeName() const override { return "TutorialCanvas"; }

    engine::Ref<GUIGroup> overlay;
    engine::Ref<engine::Transform> overlayTransform;  // taken when first used

    // Copies each element onto the overlay where the original is on screen; shows the overlay.
    // Returns the copies, in the order of `elements`.
    std::vector<engine::GameObject*> ShowTutorialUI(
        const std::vector<engine::GameObject*>& elements);
    engine::GameObject* ShowTutorialUI(engine::GameObject* element);
    // Shows the overlay without copies.
    void ShowOverlay();
    // Destroys every copy under the overlay.
    void ClearCanvas();
    // Clears, then hides the overlay.
    void HideTutorialUI();
};

}  // namespace game
