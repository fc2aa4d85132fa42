#pragma once
// The handle of a scene load or unload that runs over several frames.
#include <memory>
#include <string>

#include "engine/runtime/Events.h"

namespace engine {

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    // 0-1; a load waiting for allowSceneActivation stays at 0.9.
    float progress() const { return progress_; }
    // When false, a finished load waits (at 0.9) before its objects wake.
    bool allowSceneActivation = true;
    // Set when the operation failed; the scene was not published.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    int buildIndex() const { return buildIndex_; }

    // Raised once, when the operation is done (successfully or not).
    Event<const AsyncOperation&> completed;

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
    int buildIndex_ = -1;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
