#pragma once
#include "apps/citydrive/Options.h"

namespace app {

// Runs the game without a window at a fixed frame time, so a run repeats bit for bit with a
// seed. Stops after --seconds of game time, at the end of a script, on a quit request, or on
// SIGINT/SIGTERM. Returns the process exit status.
int RunHeadless(const Options& options);

// The fixed frame time of headless runs.
inline constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

}  // namespace app
