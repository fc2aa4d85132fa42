// Language files are data anyone can edit: reading one must never crash, hang or leak, and a
// document that reads must write out as one that reads back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/localization/LanguageData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bounded well below the loader's file cap: the parser is linear, so small inputs cover it.
    if (size > 64 * 1024) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto parsed = game::LanguageData::Parse(text, "fuzz", error);
    if (!parsed) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (const std::string& id : parsed->Ids())
        if (!parsed->Find(id)) std::abort();
    auto again = game::LanguageData::Parse(parsed->Serialize(), "fuzz again", error);
    if (!again) std::abort();
    // Entries read back to the same values (whitespace-only texts aside, which XML drops).
    for (const std::string& id : parsed->Ids()) {
        auto a = parsed->Find(id), b = again->Find(id);
        if (!b) std::abort();
        if (*a != *b && a->find_first_not_of(" \t\r\n") != std::string::npos) std::abort();
    }
    return 0;
}
