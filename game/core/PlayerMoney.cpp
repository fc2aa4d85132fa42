/*
 * Keeps a balance in PlayerPrefs and tells listeners when it moves. Payments, rewards and emptying
 * the balance all meet in Apply, which reads the stored amount through Money, adds the change,
 * writes it with SetMoney and then raises the notifications. SetMoney alone raises nothing, so
 * code that calls it directly must follow with UpdateMoney if displays are to change. mMoney is
 * overwritten by each call of Money and is not a cache to rely on.
 */
#include "game/core/PlayerMoney.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "game/core/Base64.h"
#include "game/core/HashedPrefsTag.h"
#include "game/core/PrefsKeys.h"

namespace game {

using engine::Log;
using engine::PlayerPrefs;

std::function<void()> PlayerMoney::showMoneyShop;

const std::string& PlayerMoney::PREFS_TAG() {
    static const std::string tag = HashedPrefsTag(PrefsKeys::PlayerMoney);
    return tag;
}

// Lowest byte first, whatever the machine's byte order: 1000 (0x3E8) gives E8 03 00 00, and -1
// gives four FF bytes.
std::string PlayerMoney::EncodeMoney(int32_t amount) {
    uint32_t bits = static_cast<uint32_t>(amount);
    uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                        static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    return Base64Encode(bytes);
}

std::optional<int32_t> PlayerMoney::DecodeMoney(std::string_view text) {
    auto bytes = Base64Decode(text);
    if (!bytes || bytes->size() < 4) return std::nullopt;
    const auto& b = *bytes;
    // Bytes beyond the fourth are ignored. Each byte is widened to uint32_t before shifting, since
    // a top byte of 0x80 or more shifted by 24 would not fit in an int.
    return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                uint32_t{b[3]} << 24);
}

void PlayerMoney::OnEnable() {
    if (!coinSound && withSound) coinSound = engine::OneShotPlayer(gameObject(), "coin");
    mDefaultMoney = EncodeMoney(defaultMoney);
    LoadMoney();
}

int PlayerMoney::Money() {
    if (!PlayerPrefs::HasKey(PREFS_TAG())) {
        mMoney = EncodeMoney(defaultMoney);
        return defaultMoney;
    }
    if (auto stored = PlayerPrefs::Store().Find(PREFS_TAG());
        stored && engine::KindOf(*stored) != engine::PrefKind::String) {
        // Money is text; a number there (a NaN or infinity from a damaged save, say) is not.
        const std::string what = engine::PrefKindName(engine::KindOf(*stored));
        // The \x01 prefix keeps a remembered kind name apart from remembered money text, since
        // both share mReportedBadText.
        if (mReportedBadText != "\x01" + what) {
            Log::Warning(
                engine::Format("PlayerMoney: stored money is a {0}, not money text; "
                               "using the default amount {1} until it next changes",
                               what, defaultMoney));
            mReportedBadText = "\x01" + what;
        }
        mMoney = EncodeMoney(defaultMoney);
        return defaultMoney;
    }
    mMoney = PlayerPrefs::GetString(PREFS_TAG());
    if (std::optional<int32_t> amount = DecodeMoney(mMoney)) return *amount;
    if (mMoney != mReportedBadText) {
        Log::Error(
            engine::Format("PlayerMoney: stored money \"{0}\" is unreadable; using the "
                           "default amount {1} until it next changes",
                           mMoney, defaultMoney));
        mReportedBadText = mMoney;
    }
    return defaultMoney;
}

void PlayerMoney::SetMoney(int value) {
    mMoney = EncodeMoney(value);
    PlayerPrefs::SetString(PREFS_TAG(), mMoney);
}

void PlayerMoney::LoadMoney() {
    mMoney = PlayerPrefs::GetString(PREFS_TAG(), EncodeMoney(defaultMoney));
    // Normalise the stored text, but never replace text we cannot read: it is left as it is
    // until the money next changes.
    auto stored = PlayerPrefs::Store().Find(PREFS_TAG());
    // With no stored value nothing is written, so a changed defaultMoney still takes effect until
    // the first real change.
    if (stored && engine::KindOf(*stored) == engine::PrefKind::String && DecodeMoney(mMoney))
        SetMoney(Money());
    UpdateMoney();
}

void PlayerMoney::UpdateMoney() {
    int money = Money();
    if (logs) Log::Info(engine::Format("Update money {0}", money));
    onMoneyUpdate.Invoke(std::to_string(money));
}

bool PlayerMoney::TryToGetMoney(int value) {
    if (logs) Log::Info(engine::Format("Try to get money {0}", value));
    return Money() >= value;
}

namespace {

int Saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

}  // namespace

// A price equal to the balance is accepted and leaves 0. The money is already taken when true is
// returned, so the caller must not deduct it again.
bool PlayerMoney::GetMoney(int value) {
    if (TryToGetMoney(value)) {
        // Widened before negating, because the lowest int has no positive counterpart in int.
        Apply(-int64_t{value}, true);
        return true;
    }
    if (showMoneyShop) showMoneyShop();
    return false;
}

void PlayerMoney::AddMoney(int value, bool sound) {
    Apply(value, sound);
}

void PlayerMoney::GetAll() {
    Apply(-int64_t{Money()}, false);
}

// The sum is clamped to the 32-bit range instead of wrapping round to a huge debt.
void PlayerMoney::Apply(int64_t delta, bool sound) {
    const int value = Saturate(delta);
    if (logs) Log::Info(engine::Format("Add money {0}", value));
    if (delta == 0) return;
    // The 64-bit sum cannot wrap: 2147483000 + 1000 is stored as 2147483647. Storing comes before
    // both notifications, so a handler that calls Money sees the new balance.
    SetMoney(Saturate(int64_t{Money()} + delta));
    UpdateMoney();
    onMoneyChanged.Invoke(value);
    if (withSound && sound && coinSound) coinSound();
}

}  // namespace game
