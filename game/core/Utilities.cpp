/*
 * Wipes the player preferences through a single engine call.
 */
#include "game/core/Utilities.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game::Utilities {

void ClearPrefs() {
    engine::PlayerPrefs::DeleteAll();
}

}  // namespace game::Utilities
