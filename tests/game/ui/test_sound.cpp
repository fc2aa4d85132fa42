// Opening and closing sounds of animated objects.
#include "InteractionFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/ui/InteractiveSound.h"

namespace game::test {
namespace {

// Attaches InteractiveSound to interactive objects and reads which clips its audio source is
// playing as one-shots. SoundOn wires the component with the two clips made in SetUp, and OneShots
// turns the source's current one-shots into names to compare. A door's first Interact should give
// the opening clip and its second the closing one. Finished clips drop off the source's list, so
// the cases let game time pass between presses.
class SoundTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        openClip = engine::AudioClip::Silence("door open", 0.5f);
        closeClip = engine::AudioClip::Silence("door close", 0.5f);
    }
    InteractiveSound* SoundOn(InteractiveObject* object) {
        GameObject* go = object->gameObject();
        // The object is off while the component is set up, so activation finds both clips and the
        // maxDistance of 30 in place.
        go->SetActive(false);
        auto* sound = go->AddComponent<InteractiveSound>();
        sound->open = openClip;
        sound->close = closeClip;
        sound->audioConfig.maxDistance = 30;
        go->SetActive(true);
        return sound;
    }
    static std::vector<std::string> OneShots(const engine::AudioSource* source) {
        std::vector<std::string> names;
        for (auto& v : source->oneShots()) names.push_back(v.clip->name());
        return names;
    }
    engine::AudioClipPtr openClip, closeClip;
};

TEST_F(SoundTest, PlaysOpenThenCloseOnOneReusedSource) {
    InteractiveTransform* door = Door("Door", {0, 0, 5}, 0.2f);
    InteractiveSound* sound = SoundOn(door);
    ASSERT_TRUE(sound->source);
    engine::AudioSource* source = sound->source.Get();
    EXPECT_FLOAT_EQ(source->maxDistance, 30);
    EXPECT_FLOAT_EQ(source->minDistance, 0);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_FALSE(source->loop);
    EXPECT_FALSE(source->playOnAwake);

    // Re-enabling used to add a new source every time.
    for (int i = 0; i < 3; ++i) {
        sound->SetEnabled(false);
        sound->SetEnabled(true);
    }
    EXPECT_EQ(door->gameObject()->GetComponents<engine::AudioSource>().size(), 1u);
    EXPECT_EQ(sound->source.Get(), source);

    door->Interact();
    EXPECT_EQ(OneShots(source), std::vector<std::string>{"door open"});
    // Waiting 0.8 s outlasts both the 0.2 s door movement and the 0.5 s clip, so only the closing
    // clip can be listed after the next press.
    Seconds(0.8f);
    door->Interact();
    EXPECT_EQ(OneShots(source), std::vector<std::string>{"door close"});

    // Disabled: no longer listening.
    sound->SetEnabled(false);
    // The closing clip runs out during this wait, so an empty list afterwards shows that the press
    // started nothing.
    Seconds(0.8f);
    door->Interact();
    EXPECT_TRUE(OneShots(source).empty());
}

TEST_F(SoundTest, OtherObjectsStaySilent) {
    auto* button = Build<InteractiveObject>("Horn", nullptr, {});
    InteractiveSound* sound = SoundOn(button);
    button->Interact();
    EXPECT_TRUE(OneShots(sound->source.Get()).empty());
}

}  // namespace
}  // namespace game::test
