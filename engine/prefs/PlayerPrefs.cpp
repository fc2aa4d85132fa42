#include "engine/prefs/PlayerPrefs.h"

#include "engine/runtime/Log.h"

namespace engine {

PrefsStore& PlayerPrefs::Store() {
    // Touch the log first so it is constructed before (and so destroyed after) the store,
    // whose destructor flushes at exit and may need to report a failure.
    static PrefsStore& store = []() -> PrefsStore& {
        (void)Log::MinimumLevel();
        static PrefsStore instance;
        return instance;
    }();
    return store;
}

}  // namespace engine
