// Tuning text comes from other players: reading it must never crash, hang or leak, and whatever
// it reads must write out as text that reads back to the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/service/TuningState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A little past the reader's own cap, so the cap itself is exercised.
    if (size > 2 * game::TuningState::kMaxTextSize) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    game::TuningState state = game::TuningState::Create(text);
    std::string written = state.Serialize();
    game::TuningState again;
    std::string error;
    if (!game::TuningState::TryRead(written, again, error) || !(again == state)) std::abort();
    if (again.Serialize() != written) std::abort();
    return 0;
}
