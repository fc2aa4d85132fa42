/*
 * Holds the one shared listener list, created on first use.
 */
#include "game/ui/InteractiveUIEvents.h"

namespace game {

engine::DelegateList<bool>& InteractiveUIEvents::onInteractiveUIVisible() {
    static engine::DelegateList<bool> list;
    return list;
}

}  // namespace game
