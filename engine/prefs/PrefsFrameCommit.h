#pragma once
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/World.h"

namespace engine {

// Commits the process-wide store once per frame, after deferred destroys. The app adds one to
// the World: World::Get().AddSystem(&commit, order).
class PrefsFrameCommit : public System {
public:
    void FrameEnd() override { PlayerPrefs::Flush(); }
};

}  // namespace engine
