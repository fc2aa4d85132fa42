// Simulated playback: clips run for their length at their pitch, loop, pause and one-shots.
#include "AudioTestFixture.h"

namespace engine::test {
namespace {

// A clip lasts its length divided by its pitch: 1 s at pitch 2 takes 25 frames, and 0.5 s at pitch
// 0.5 takes 50. Checking one frame before the end and then at the end pins the stop to the exact
// frame.
TEST_F(AudioTest, NonLoopingClipPlaysForItsLengthScaledByPitchThenStops) {
    struct Case {
        float seconds, pitch;
        int framesPlaying;
    };
    // 50 frames of 0.02 s make one second.
    for (Case c : {Case{1.0f, 1.0f, 50}, Case{1.0f, 2.0f, 25}, Case{0.5f, 0.5f, 50}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at pitch " << c.pitch);
        AudioSource* s = Source("S", Tone(c.seconds));
        s->pitch = c.pitch;
        s->Play();
        Frames(c.framesPlaying - 1);
        EXPECT_TRUE(s->isPlaying());
        // time() counts seconds of the clip, not of the game: at pitch 2, 24 frames read 0.96.
        EXPECT_NEAR(s->time(), 0.02f * c.pitch * (c.framesPlaying - 1), 1e-3f);
        Frames(1);
        EXPECT_FALSE(s->isPlaying());
        // A clip that ends by itself also rewinds to its start.
        EXPECT_EQ(s->time(), 0.0f);
        Destroy(s->gameObject());
    }
}

TEST_F(AudioTest, LoopingClipKeepsGoingAndWrapsItsTime) {
    AudioSource* s = Source("S", Tone(1.0f));
    s->loop = true;
    s->Play();
    Frames(130);  // 2.6 s
    EXPECT_TRUE(s->isPlaying());
    // Two full passes are taken off 2.6 s, leaving 0.6.
    EXPECT_NEAR(s->time(), 0.6f, 1e-3f);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseResumesThere) {
    AudioSource* s = Source("S", Tone(1.0f));
    s->Play();
    Frames(10);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(100);  // far longer than the clip
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    s->UnPause();
    Frames(10);
    EXPECT_TRUE(s->isPlaying());
    // 10 frames before the pause and 10 after it make 0.4 s; the 100 frames between count for
    // nothing.
    EXPECT_NEAR(s->time(), 0.4f, 1e-4f);
}

TEST_F(AudioTest, PlaybackFollowsRealTimeSoAPausedGameKeepsItsMusic) {
    AudioSource* s = Source("S", Tone(1.0f));
    s->loop = true;
    s->Play();
    // Game time stands still, yet the ten frames below must still move the clip on by 0.2 s.
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    Time::SetTimeScale(1);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySourceUnlessItIgnoresThePause) {
    AudioSource* held = Source("Held", Tone(1.0f));
    AudioSource* menu = Source("Menu", Tone(1.0f));
    menu->ignoreListenerPause = true;
    held->Play();
    menu->Play();
    // Set after both sources have started, so it has to hold a source that is already playing.
    AudioListener::SetPause(true);
    Frames(10);
    EXPECT_EQ(held->time(), 0.0f);
    EXPECT_NEAR(menu->time(), 0.2f, 1e-4f);
}

TEST_F(AudioTest, OneShotPlaysBesideTheMainClipWithoutStoppingIt) {
    AudioSource* s = Source("S", Tone(1.0f));
    s->loop = true;
    s->Play();
    Frames(5);
    // 0.1 s is 5 frames and 0.3 s is 15, so the two one-shots end at different checks below.
    s->PlayOneShot(Tone(0.1f), 0.5f);
    s->PlayOneShot(Tone(0.3f));
    EXPECT_EQ(s->oneShotsPlaying(), 2);
    EXPECT_TRUE(s->isPlaying());
    Frames(5);  // the 0.1 s one-shot has ended
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    EXPECT_TRUE(s->isPlaying());
    // Ten frames in all since Play: the one-shots have neither restarted nor moved the main clip.
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    Frames(10);
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    EXPECT_TRUE(s->isPlaying());
    s->PlayOneShot(Tone(0.3f));
    s->Stop();  // Stop silences one-shots too
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    GameObject* go = GameObject::Create("Radio");
    // Inactive while it is set up, so the clip is in place before the object is first enabled and
    // play-on-awake takes effect.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Tone(1.0f);
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // a disabled source cannot play
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SwappingTheClipWhilePlayingStopsTheOldOne) {
    AudioSource* s = Source("S", Tone(1.0f));
    s->Play();
    Frames(2);
    // Only a field is assigned here; the source notices the change in the next frame, hence the
    // single frame before the check.
    s->clip = Tone(2.0f);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    // 1.2 s is longer than the old 1 s clip, so only the new 2 s clip can still be playing.
    Frames(60);
    EXPECT_TRUE(s->isPlaying());  // the new, longer clip from its start
}

TEST_F(AudioTest, PlaylistOfThreeClipsAdvancesWithoutAGapLongerThanAFrame) {
    // A component that plays the next clip whenever the source has stopped, as playlists do.
    struct Playlist : Component {
        AudioSource* source = nullptr;
        std::vector<AudioClipPtr> clips;
        std::vector<int> order;
        int index = -1;
        int idleFrames = 0, longestIdle = 0;
        void Update() override {
            if (source->isPlaying()) return;
            // The wait before the very first clip is not a gap, so it is left out. The frame that
            // finds the source stopped counts as one idle frame.
            if (index >= 0) longestIdle = std::max(longestIdle, ++idleFrames);
            index = (index + 1) % static_cast<int>(clips.size());
            source->clip = clips[static_cast<size_t>(index)];
            source->Play();
            order.push_back(index);
            idleFrames = 0;
        }
    };
    // Starts with no clip; Playlist assigns one before each Play.
    AudioSource* s = Source("Music", nullptr);
    auto* p = s->gameObject()->AddComponent<Playlist>();
    p->source = s;
    p->clips = {Tone(0.1f), Tone(0.2f), Tone(0.1f)};
    // The clips take 5, 10 and 5 frames, so a round is 20 and frame 41 starts the third. One extra
    // idle frame anywhere would push that start out of the run and the last 0 would be missing
    // from the order.
    Frames(41);  // 0.8 s: two rounds of the 0.4 s playlist, and the next one begins
    EXPECT_EQ(p->order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_LE(p->longestIdle, 1);
}

}  // namespace
}  // namespace engine::test
