// Zones fade with the listener's distance between the source's distances; the playlist plays
// its clips in turn without a gap and survives scene switches, handing over to a later copy
// that asks to override it.
#include "LifeFixture.h"
#include "engine/audio/AudioClip.h"
#include "game/citylife/AmbientSound.h"
#include "game/citylife/CityLifeSounds.h"
#include "game/core/GlobalEvents.h"

namespace game::test {
namespace {

using engine::AudioClip;

// Builds zones, listeners and playlist players on fresh objects, runs whole frames, then reads
// back the volume, clip and index they settle on. Zones and players stay at the origin, so a
// listener's z is its distance from a zone. Volumes and clips change while frames run, so a test
// moves the listener or raises the car event first and steps the world before it checks. The
// player is a single live instance: making a second one while the first lives tests the handover
// between them.
class Ambient : public LifeTest {
protected:
    StaticAudioZone* Zone(float lo, float hi) {
        auto* go = engine::GameObject::Create("Zone");
        auto* source = go->AddComponent<engine::AudioSource>();
        source->minDistance = lo;
        source->maxDistance = hi;
        source->spatialBlend = 1;
        return go->AddComponent<StaticAudioZone>();
    }
    engine::AudioListener* Listener(float z) {
        auto* go = engine::GameObject::Create("Ears");
        go->transform()->SetPosition({0, 0, z});
        return go->AddComponent<engine::AudioListener>();
    }
    // A manager on a fresh object with the given clips (not yet awake: its fields first).
    StaticSoundManager* Manager(const char* name, std::vector<engine::AudioClipPtr> clips,
                                bool overrideLoop = false) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        // With playOnAwake off, whatever sounds later was started by the manager and not by the
        // source itself.
        go->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* m = go->AddComponent<StaticSoundManager>();
        m->musicLoop = std::move(clips);
        m->overrideLoop = overrideLoop;
        go->SetActive(true);
        // When another player is already live, this one is gone a frame later, so callers must not
        // keep the pointer of a later copy.
        return m;
    }
    static engine::AudioClipPtr Clip(const std::string& name, float seconds) {
        return AudioClip::Silence(name, seconds);
    }
};

TEST_F(Ambient, ZoneVolumeFadesBetweenItsDistances) {
    StaticAudioZone* zone = Zone(10, 50);
    EXPECT_EQ(zone->source->spatialBlend, 0.0f) << "zones are not positional";
    auto* ears = Listener(0);
    // The fade is linear from full at 10 m to silent at 50 m: at 30 m it gives (50 - 30) / (50 -
    // 10) = 0.5. Both ends are clamped, hence 5 m and 60 m.
    struct Case {
        float distance, volume;
    } cases[] = {{5, 1.0f}, {10, 1.0f}, {30, 0.5f}, {50, 0.0f}, {60, 0.0f}};
    for (const Case& c : cases) {
        ears->transform()->SetPosition({0, 0, c.distance});
        Frames(1);
        EXPECT_NEAR(zone->source->volume, c.volume, 1e-5f) << c.distance << " m";
    }
}

TEST_F(Ambient, InsideACarTheOutsideIsHeardAtItsShare) {
    StaticAudioZone* zone = Zone(10, 50);
    zone->insideCarVolume = 0.25f;
    // With the ears at the zone's centre the distance fade gives 1, so the volume read in the car
    // is the share itself.
    Listener(0);
    StaticSoundManager* m = Manager("Music", {Clip("one", 5)});
    m->insideCarVolume = 0;
    Frames(2);
    EXPECT_EQ(zone->source->volume, 1.0f);
    EXPECT_EQ(m->Audio->volume, 1.0f);
    // One global event reaches both the zone and the player; neither is told directly.
    GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
    Frames(2);
    EXPECT_EQ(zone->source->volume, 0.25f);
    EXPECT_EQ(m->Audio->volume, 0.0f);
    GlobalEvents::OnPlayerInCarStateChanged(false, nullptr);
    Frames(2);
    EXPECT_EQ(zone->source->volume, 1.0f);
    EXPECT_EQ(m->Audio->volume, 1.0f);
}

TEST_F(Ambient, ZoneWithoutAFadeRangeIsFullInsideAndSilentOutside) {
    // Equal distances leave a fade range of 0, where a plain division would fail; 10 m lies inside
    // the edge at 20 m and 25 m outside it.
    StaticAudioZone* zone = Zone(20, 20);
    auto* ears = Listener(10);
    Frames(1);
    EXPECT_EQ(zone->source->volume, 1.0f);
    ears->transform()->SetPosition({0, 0, 25});
    Frames(1);
    EXPECT_EQ(zone->source->volume, 0.0f);
}

TEST_F(Ambient, PlaylistPlaysOneTwoThreeOneWithoutAGap) {
    StaticSoundManager* m =
        Manager("Music", {Clip("one", 0.5f), Clip("two", 0.5f), Clip("three", 0.5f)});
    // Names are added only when they change, so a clip that sounds for some 25 frames is listed
    // once. This works because neighbouring clips have different names.
    std::vector<std::string> heard;
    int silentFrames = 0, longestGap = 0;
    // Four clips of 0.5 s need 2 s, which leaves 0.4 s to spare for the switches between them.
    for (int frame = 0; frame < 120; ++frame) {  // 2.4 s at 50 frames a second
        Frames(1);
        const auto* voice = m->Audio->mainVoice();
        if (!m->Audio->isPlaying() || !voice) {
            // The count restarts with every audible frame, so this keeps the longest single
            // silence and not the sum of them.
            longestGap = std::max(longestGap, ++silentFrames);
            continue;
        }
        silentFrames = 0;
        if (heard.empty() || heard.back() != voice->clip->name())
            heard.push_back(voice->clip->name());
    }
    // Must stop the test here: the next check reads four entries from the start of the list.
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 4),
              (std::vector<std::string>{"one", "two", "three", "one"}));
    EXPECT_LE(longestGap, 1) << "never more than a frame between two clips";
    EXPECT_FALSE(m->Audio->loop) << "a looping source would hold the first clip for good";
}

TEST_F(Ambient, PauseAndStopHoldThePlaylist) {
    // A clip lasts 10 frames, so each wait of 30 frames would move a running playlist past its
    // first clip.
    StaticSoundManager* m = Manager("Music", {Clip("one", 0.2f), Clip("two", 0.2f)});
    Frames(2);
    m->Pause();
    Frames(30);
    EXPECT_EQ(m->currentSoundIndex, 0);
    m->Stop();
    Frames(30);
    EXPECT_EQ(m->currentSoundIndex, 0);
    m->Play();
    // 0.3 s falls in the second clip whether the first starts over (0.2 to 0.4 s) or goes on from
    // where it was paused.
    Frames(15);
    EXPECT_EQ(m->currentSoundIndex, 1);
}

TEST_F(Ambient, OneLivePlayerAcrossScenesAndOverrideLoopHandsOverThePlaylist) {
    StaticSoundManager* first = Manager("Music", {Clip("a1", 1), Clip("a2", 1)});
    // 1.2 s is past the first clip's second and well short of the end of the next one.
    Frames(60);  // into the second clip
    ASSERT_EQ(first->currentSoundIndex, 1);
    EXPECT_EQ(first->gameObject()->scene(), engine::World::Get().PersistentScene())
        << "the player outlives scene switches";

    // A later copy without overrideLoop goes; the old playlist plays on.
    Manager("Music 2", {Clip("b1", 1)});
    Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<StaticSoundManager>().size(), 1u);
    EXPECT_EQ(StaticSoundManager::instance(), first);
    EXPECT_EQ(first->currentSoundIndex, 1);
    EXPECT_EQ(first->musicLoop[0]->name(), "a1");

    // One with overrideLoop gives the live player its playlist from the first clip.
    Manager("Music 3", {Clip("c1", 1), Clip("c2", 1)}, true);
    Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<StaticSoundManager>().size(), 1u);
    EXPECT_EQ(StaticSoundManager::instance(), first);
    // The index stood at 1, so 0 shows that the new list starts over instead of going on at the
    // old place.
    EXPECT_EQ(first->currentSoundIndex, 0);
    EXPECT_EQ(first->Audio->clip->name(), "c1");
    EXPECT_TRUE(first->Audio->isPlaying());
}

TEST_F(Ambient, EmptyPlaylistKeepsTheSourcesOwnClip) {
    auto* go = engine::GameObject::Create("Music");
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = Clip("own", 0.2f);
    auto* m = go->AddComponent<StaticSoundManager>();
    go->SetActive(true);
    // 0.6 s is three times the clip's length, so a source that did not loop would have ended by
    // now.
    Frames(30);
    // An index of -1 stands for having no playlist to step through.
    EXPECT_EQ(m->currentSoundIndex, -1);
    EXPECT_EQ(source->clip->name(), "own");
    EXPECT_TRUE(source->loop) << "a single sound loops";
}

TEST_F(Ambient, TheCitysThemesAreThereByName) {
    for (const char* name : {"city_theme_1", "city_theme_2", "city_theme_3", "ambience_square",
                             "ambience_harbour", "ambience_traffic", "civilian_cry"}) {
        auto clip = AudioClip::Find(name);
        // Ends the test at the first missing name, since the next line reads through the clip.
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.5f) << name;
    }
    EXPECT_NEAR(AudioClip::Find("city_theme_2")->length(), CityLifeSounds::kThemeSeconds, 0.01f);
}

}  // namespace
}  // namespace game::test
