#pragma once
// A screen that covers the whole window (the car service, a garage) puts the HUD's corner
// widgets away while it is up: the minimap, the pause and map buttons would otherwise sit on its
// options and take their clicks. Each object in `hides` is deactivated while the cover is
// enabled and comes back when the last cover hiding it goes (only if it was shown before).
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Hierarchy.h"

namespace game {

class ScreenCover : public engine::Component {
public:
    std::string TypeName() const override { return "ScreenCover"; }

    std::vector<engine::Ref<engine::GameObject>> hides;

    void OnEnable() override;
    void OnDisable() override;
    // Something shown under the cover meanwhile (a popup opening on its own) waits for it too.
    void LateUpdate() override;

private:
    std::vector<engine::Ref<engine::GameObject>> held_;  // what this cover is hiding now
};

}  // namespace game
