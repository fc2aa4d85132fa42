#pragma once
// A small hint panel, shown until the player dismisses it once ("{id}_viewed" = 1).
#include <string>

#include "engine/runtime/Component.h"
#include "game/ui/GUIGroup.h"

namespace game {

class HelpIndicator : public engine::Component {
public:
    std::string TypeName() const override { return "HelpIndicator"; }

    std::string id;
    engine::Ref<GUIGroup> group;  // the GUIGroup on the same object when not set

    bool IsViewed() const;
    std::string ViewedKey() const { return id + "_viewed"; }
    // Bound to the hint's close control.
    void MarkViewed();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
