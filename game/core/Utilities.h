#pragma once
// Small game-wide helpers.

namespace game::Utilities {

// Deletes every stored key: all progress, settings and flags. Committed with the frame.
void ClearPrefs();

}  // namespace game::Utilities
