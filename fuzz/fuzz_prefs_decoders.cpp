// Every reader of stored preference text, fed arbitrary text: array, vector and colour blobs,
// money, the profile record, base64 and UTF-16 conversion. None may crash, hang or read out of
// bounds; all rejections are logged and read as empty or default values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "game/core/Base64.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/GameState.h"
#include "game/core/PlayerMoney.h"
#include "game/core/Utf16.h"

using game::ExtendedPrefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size > 8192) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PlayerPrefs::SetString("k", text);

    ExtendedPrefs::GetIntArray("k");
    ExtendedPrefs::GetFloatArray("k");
    ExtendedPrefs::GetVector2Array("k");
    ExtendedPrefs::GetVector3Array("k");
    ExtendedPrefs::GetQuaternionArray("k");
    ExtendedPrefs::GetColorArray("k");
    ExtendedPrefs::GetBoolArray("k");
    ExtendedPrefs::GetStringArray("k");
    ExtendedPrefs::GetVector3("k");
    ExtendedPrefs::GetQuaternion("k");
    ExtendedPrefs::GetColor("k");
    ExtendedPrefs::ShowArrayType("k");
    game::PlayerMoney::DecodeMoney(text);
    game::GameState::Deserialize(text);

    // Round trips that must hold for every input.
    if (auto bytes = game::Base64Decode(text)) {
        if (game::Base64Decode(game::Base64Encode(*bytes)) != bytes) __builtin_trap();
    }
    std::u16string units = game::Utf8ToUtf16(text);
    if (units.size() != game::Utf16Length(text)) __builtin_trap();
    if (game::Utf8ToUtf16(game::Utf16ToUtf8(units)) != units) __builtin_trap();
    return 0;
}
