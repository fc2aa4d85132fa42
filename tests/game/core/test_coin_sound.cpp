// The coin sound of the money object as the shipped scene has it: no hook set by hand, the
// "coin" clip on the object's own audio source.
#include "PrefsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/PlayerMoney.h"

using game::PlayerMoney;

// Spawns a money object in a freshly reset world and counts the one-shots on the audio source
// beside it after earning, spending, zero changes and silent changes. Both tests build their
// objects through Spawn, which sets the component up while its object is inactive. The prefs
// fixture is set up first and torn down last, around the world resets.
class CoinSound : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    static PlayerMoney* Spawn(bool withSound, engine::AudioClipPtr authoredClip = nullptr) {
        auto* go = engine::GameObject::Create("money");
        // Kept inactive until withSound and the clip are set, so that activation sees the final
        // settings.
        go->SetActive(false);
        if (authoredClip) {
            auto* s = go->AddComponent<engine::AudioSource>();
            s->playOnAwake = false;
            s->clip = authoredClip;
        }
        auto* m = go->AddComponent<PlayerMoney>();
        m->withSound = withSound;
        go->SetActive(true);
        return m;
    }
};

TEST_F(CoinSound, EarningAndSpendingPlayTheCoinOnTheObjectsOwnSource) {
    PlayerMoney* m = Spawn(true);
    auto* source = m->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source) << "a source that does not play by itself is added";
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "coin");
    EXPECT_FALSE(source->isPlaying());

    m->AddMoney(100);
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    m->AddMoney(0);  // no change, no sound
    EXPECT_TRUE(m->GetMoney(30));
    // No frame is ticked in between, so the counts add up: one for earning 100, one for spending
    // 30.
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    m->AddMoney(5, false);
    EXPECT_EQ(source->oneShotsPlaying(), 2);
}

TEST_F(CoinSound, AnAuthoredClipIsKeptAndNoSoundAddsNoSource) {
    auto chime = engine::AudioClip::Silence("chime", 0.2f);
    PlayerMoney* m = Spawn(true, chime);
    EXPECT_EQ(m->GetComponent<engine::AudioSource>()->clip, chime);

    PlayerMoney* quiet = Spawn(false);
    EXPECT_EQ(quiet->GetComponent<engine::AudioSource>(), nullptr);
    // No expectation follows: earning without a source simply has to return.
    quiet->AddMoney(10);
}
