#pragma once
// The player's money: a signed 32-bit amount stored as the base64 text of its four
// little-endian bytes under the hashed "player_money". Every read goes to the store, so any
// number of money components agree. Sums are kept within the 32-bit range.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace game {

class PlayerMoney : public engine::Component {
public:
    std::string TypeName() const override { return "PlayerMoney"; }

    // --- scene data
    int defaultMoney = 0;
    bool withSound = true;
    bool logs = false;
    engine::Notification<std::string> onMoneyUpdate;  // current money as decimal text
    engine::Notification<int> onMoneyChanged;         // the signed amount just added

    // Plays the coin sound: when enabled with sound and not set already (tests set it), the
    // "coin" clip on the object's audio source. Empty means silent.
    std::function<void()> coinSound;

    // The money shop's Show(); the shop sets it. A payment that fails (GetMoney) opens it.
    static std::function<void()> showMoneyShop;

    static const std::string& PREFS_TAG();
    static std::string EncodeMoney(int32_t amount);
    // Null when the text is not base64 of at least four bytes.
    static std::optional<int32_t> DecodeMoney(std::string_view text);

    void OnEnable() override;

    // Decodes the stored text (default money when absent; default money with a logged error
    // when unreadable).
    int Money();
    void SetMoney(int value);
    bool Infinite() const { return false; }

    bool TryToGetMoney(int value);
    bool GetMoney(int value);
    void AddMoney(int value) { AddMoney(value, true); }
    void AddMoney(int value, bool sound);
    void GetAll();
    void UpdateMoney();
    void LoadMoney();

private:
    void Apply(int64_t delta, bool sound);

    std::string mDefaultMoney;     // defaultMoney in storage encoding
    std::string mMoney;            // last stored text
    std::string mReportedBadText;  // unreadable text already reported (log once, not per read)
};

}  // namespace game
