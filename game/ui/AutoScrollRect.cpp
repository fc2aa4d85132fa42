#include "game/ui/AutoScrollRect.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace game {

engine::ScrollRect* AutoScrollRect::scrollRect() {
    if (!scroll_) scroll_ = GetComponent<engine::ScrollRect>();
    return scroll_.Get();
}

engine::ScrollRect::Axis AutoScrollRect::Axis() const {
    return mode == ScrollMode::VERTICAL ? engine::ScrollRect::Axis::Vertical
                                        : engine::ScrollRect::Axis::Horizontal;
}

void AutoScrollRect::Update() {
    engine::ScrollRect* view = scrollRect();
    if (!view) return;
    bias = view->NormalizedPosition(Axis());
    if (bias < 0) forward = true;
    if (bias > 1) forward = false;
    // Real frame time: the menus that show a scrolling line are open while the game is paused.
    bias += engine::Time::unscaledDeltaTime() * (forward ? speed : -speed);
    view->SetNormalizedPosition(Axis(), bias);
}

}  // namespace game
