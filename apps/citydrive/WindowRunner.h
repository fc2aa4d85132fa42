#pragma once
#include "apps/citydrive/Options.h"

namespace app {

// Runs the game in a desktop window. Returns the process exit status.
int RunWindowed(const Options& options);

}  // namespace app
