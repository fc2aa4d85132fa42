#pragma once
// Swings a scroll view slowly back and forth between its ends along one axis (a line of text
// wider than its frame reads itself out without the player dragging it).
#include "engine/runtime/Component.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class AutoScrollRect : public engine::Component {
public:
    std::string TypeName() const override { return "AutoScrollRect"; }

    enum class ScrollMode { VERTICAL = 0, HORIZONTAL = 1 };

    ScrollMode mode = ScrollMode::HORIZONTAL;
    float speed = 1;      // normalized positions per second
    float bias = 0;       // the position last read and written
    bool forward = true;  // moving toward 1

    engine::ScrollRect* scrollRect();

    void Update() override;

private:
    engine::ScrollRect::Axis Axis() const;
    engine::Ref<engine::ScrollRect> scroll_;
};

}  // namespace game
