// The player's money: storage encoding, spending and earning rules, notifications, sound,
// and what happens with unreadable text or sums beyond the 32-bit range.
#include <climits>
#include <cmath>
#include <limits>

#include "PrefsFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/Base64.h"
#include "game/core/PlayerMoney.h"

using game::PlayerMoney;

// Checks the money component through what it stores and what it announces. Spawn connects the coin
// hook and both listeners to the fixture's counters and lists, and activating the object loads the
// money and sends the first update. The tests then earn, spend or plant stored text, and compare
// the recorded calls with the balance. That balance lives in the shared store, so several
// components see one amount.
class Money : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        PlayerMoney::showMoneyShop = [this] { ++shopShown; };
    }
    void TearDown() override {
        // The hook is static and captures this fixture, so it must be gone before the fixture is.
        PlayerMoney::showMoneyShop = nullptr;
        engine::World::Reset();
        PrefsFixture::TearDown();
    }

    // A money component as a scene would hold it, with its notifications recorded.
    PlayerMoney* Spawn(int defaultMoney) {
        auto* go = engine::GameObject::Create("money");
        // Activation sends the first update, so the default and the listeners have to be in place
        // before it; otherwise that update would be missed.
        go->SetActive(false);
        auto* m = go->AddComponent<PlayerMoney>();
        m->defaultMoney = defaultMoney;
        m->coinSound = [this] { ++coins; };
        m->onMoneyUpdate.AddListener([this](std::string s) { updates.push_back(s); });
        m->onMoneyChanged.AddListener([this](int v) { changes.push_back(v); });
        go->SetActive(true);  // OnEnable: loads and announces the money
        return m;
    }
    static std::string StoredMoney() { return Stored(PlayerMoney::PREFS_TAG()); }

    int coins = 0, shopShown = 0;
    // Updates hold the new balance as text, changes the signed difference: 500 plus 100 records
    // "600" and 100.
    std::vector<std::string> updates;
    std::vector<int> changes;
};

TEST_F(Money, EncodingIsBase64OfFourLittleEndianBytes) {
    EXPECT_EQ(PlayerMoney::PREFS_TAG(), "929481820");
    // 100 is 0x64, so the bytes are 64 00 00 00; -1 is four bytes of FF.
    EXPECT_EQ(PlayerMoney::EncodeMoney(100), "ZAAAAA==");
    EXPECT_EQ(PlayerMoney::EncodeMoney(-1), "/////w==");
    for (int v : {0, 1, -1, 600, INT_MAX, INT_MIN})
        EXPECT_EQ(PlayerMoney::DecodeMoney(PlayerMoney::EncodeMoney(v)), v);
    EXPECT_EQ(PlayerMoney::DecodeMoney("ZAAAAAAA"), 100);  // longer: the first four bytes
    // Only two bytes, too few for an amount; the next text has a character outside the base64
    // alphabet.
    EXPECT_EQ(PlayerMoney::DecodeMoney("ZAA="), std::nullopt);
    EXPECT_EQ(PlayerMoney::DecodeMoney("money!"), std::nullopt);
}

TEST_F(Money, NewPlayerSeesTheDefaultAndNothingIsStoredUntilAChange) {
    PlayerMoney* money = Spawn(500);
    EXPECT_EQ(money->Money(), 500);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerMoney::PREFS_TAG()));
    EXPECT_EQ(updates, std::vector<std::string>{"500"});

    money->AddMoney(100);
    EXPECT_EQ(PlayerMoney::DecodeMoney(StoredMoney()), 600);
    EXPECT_EQ(changes, std::vector<int>{100});
    EXPECT_EQ(updates.back(), "600");
    EXPECT_EQ(coins, 1);
}

TEST_F(Money, SpendingNeedsEnoughMoney) {
    PlayerMoney* money = Spawn(600);
    // One more than the balance: nothing is stored or announced, and the single update is the one
    // from Spawn.
    EXPECT_FALSE(money->GetMoney(601));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(shopShown, 1);  // a failed payment opens the money shop
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerMoney::PREFS_TAG()));

    EXPECT_TRUE(money->TryToGetMoney(600));
    EXPECT_EQ(shopShown, 1) << "asking is not paying";
    // A price equal to the balance is accepted and leaves 0.
    EXPECT_TRUE(money->GetMoney(600));
    EXPECT_EQ(money->Money(), 0);
    EXPECT_EQ(changes, std::vector<int>{-600});
    EXPECT_EQ(coins, 1);
}

TEST_F(Money, AddingZeroDoesNothingAndGetAllIsSilent) {
    PlayerMoney* money = Spawn(250);
    money->AddMoney(0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerMoney::PREFS_TAG()));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(coins, 0);

    // The change of -250 is still announced; only the coin is left out.
    money->GetAll();
    EXPECT_EQ(money->Money(), 0);
    EXPECT_EQ(changes, std::vector<int>{-250});
    EXPECT_EQ(coins, 0);
    money->AddMoney(-40, false);  // only GetMoney guards against debt
    EXPECT_EQ(money->Money(), -40);
}

TEST_F(Money, SumsClampToThe32BitRange) {
    PlayerMoney* money = Spawn(INT_MAX - 5);
    // The plain sum would pass INT_MAX by 95; the subtraction below passes INT_MIN by the same
    // amount.
    money->AddMoney(100);
    EXPECT_EQ(money->Money(), INT_MAX);
    money->SetMoney(INT_MIN + 5);
    money->AddMoney(-100);
    EXPECT_EQ(money->Money(), INT_MIN);
    // The amount needed to reach zero from INT_MIN is 2147483648, one more than an int can hold.
    money->GetAll();  // taking all of the deepest debt still ends at zero
    EXPECT_EQ(money->Money(), 0);
}

TEST_F(Money, UnreadableTextReadsAsTheDefaultUntilTheNextChange) {
    Store(PlayerMoney::PREFS_TAG(), "ZAA=");  // two bytes: not an amount
    PlayerMoney* money = Spawn(300);
    EXPECT_EQ(money->Money(), 300);
    EXPECT_EQ(money->Money(), 300);
    // Loading in Spawn and two reads after it make one error between them.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "reported once, not on every read";
    EXPECT_EQ(StoredMoney(), "ZAA=") << "loading leaves text it cannot read alone";

    // Counts from the default, 300 + 5, and replaces the unreadable text.
    money->AddMoney(5);
    EXPECT_EQ(PlayerMoney::DecodeMoney(StoredMoney()), 305);
}

TEST_F(Money, AStoredNumberInsteadOfMoneyTextReadsAsTheDefaultWithAWarning) {
    // Neither NaN nor infinity has an int value, so the stored number cannot be taken over as an
    // amount.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), INFINITY}) {
        engine::PlayerPrefs::SetFloat(PlayerMoney::PREFS_TAG(), bad);
        // Cleared each round, so the warning of the first value cannot satisfy the check for the
        // second.
        log.Clear();
        PlayerMoney* money = Spawn(300);
        EXPECT_EQ(money->Money(), 300) << bad;
        EXPECT_TRUE(log.Contains("stored money is a float", engine::LogLevel::Warning)) << bad;
        // The key exists, yet the string getter returns its fallback: together they show that the
        // number is still there.
        EXPECT_TRUE(engine::PlayerPrefs::Store().Find(PlayerMoney::PREFS_TAG()).has_value());
        EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerMoney::PREFS_TAG(), "x"), "x")
            << "the number is left in place until the money next changes";
        money->AddMoney(5);
        EXPECT_EQ(PlayerMoney::DecodeMoney(StoredMoney()), 305);
        engine::DestroyImmediate(money->gameObject());
    }
}

// The text holds 100 in six bytes; loading writes it back in the four-byte form, although no money
// changed.
TEST_F(Money, LoadingNormalisesReadableText) {
    Store(PlayerMoney::PREFS_TAG(), "ZAAAAAAA");
    Spawn(0);
    EXPECT_EQ(StoredMoney(), "ZAAAAA==");
}

TEST_F(Money, EveryComponentReadsTheStore) {
    PlayerMoney* a = Spawn(10);
    PlayerMoney* b = Spawn(10);
    a->AddMoney(5);
    // b never changed anything itself, yet it reads 10 + 5 from the store.
    EXPECT_EQ(b->Money(), 15);
    b->withSound = false;
    b->AddMoney(1);
    EXPECT_EQ(a->Money(), 16);
    // Both components share the fixture's counter, so the one coin is a's; b had its sound turned
    // off.
    EXPECT_EQ(coins, 1);
    EXPECT_FALSE(a->Infinite());
}
