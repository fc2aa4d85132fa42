// libFuzzer target: the client's decoder of server messages. Anything that decodes must encode
// back to the very same bytes (one encoding per message).
#include <cstdint>
#include <cstdlib>

#include "engine/net/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto message = engine::net::DecodeServerMessage(data, size);
    if (!message) return 0;
    const engine::net::Bytes again = engine::net::Encode(*message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    if (engine::net::Measure(*message) != size) std::abort();
    return 0;
}
