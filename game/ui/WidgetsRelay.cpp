/*
 * Stores each visibility change before notifying, so listeners calling IsVisible get the new
 * state.
 */
#include "game/ui/WidgetsRelay.h"

namespace game {

void RenderVisibility::OnBecameVisible() {
    visible_ = true;
    onVisibilityChanged.Invoke(true);
}

void RenderVisibility::OnBecameInvisible() {
    visible_ = false;
    onVisibilityChanged.Invoke(false);
}

}  // namespace game
