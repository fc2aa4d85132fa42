/*
 * Hands out process-wide listener ids atomically, counting from 1.
 */
#include "engine/runtime/Events.h"

namespace engine {
ListenerId NextListenerId() {
    static std::atomic<ListenerId> next{1};
    return next++;
}
}  // namespace engine
