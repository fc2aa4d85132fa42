#pragma once
// Tells the player when the save cannot be used normally (permission denied, disk full, moved
// aside, ...): on the terminal at once, and on screen over the first scene for a while.
#include <string>

namespace app {

class SaveProblemNotice {
public:
    static constexpr float kShownSeconds = 12.0f;
    static constexpr const char* kObjectName = "Save Problem";

    // Nothing for an empty problem.
    static void Report(const std::string& problem);
};

}  // namespace app
