// A car's sound sources following its controller on the test track: engine layers by rpm and
// throttle, the indicator tick, and collisions heard by their force.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VehicleSound.h"
#include "engine/vehicle/Cars.h"
#include "engine/vehicle/TestTrack.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {
namespace {

// Drives a real car on the test track and reads back the volume, pitch and playing state that
// VehicleSound gives its sources. Each test sets inputs or a chassis velocity, steps the World
// with Frames, then looks at the result, so nothing is expected to change until a frame has run.
// The listener is an object of its own and can be moved into the car. Track, car and sound are
// built after World::Reset, and the track is released before the World is reset again.
class VehicleSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        VehicleSettings::Reset();
        AudioListener::SetVolume(1);
        track_ = std::make_unique<TestTrack>();
        car = track_->SpawnCar(Hatchback(), Vector3::zero());
        sound = car->gameObject()->AddComponent<VehicleSound>();
        ears = GameObject::Create("Ears");
        ears->transform()->SetPosition({0, 2, -8});  // the chase camera
        ears->AddComponent<AudioListener>();
        Frames(25);  // settle on the springs
    }
    void TearDown() override {
        track_.reset();
        World::Reset();
    }
    // Fixed steps of 0.02 s make the waits exact: 50 frames are one second, 150 are three.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(0.02f);
    }
    // Only for types that have a source: source() gives null for the Horn, and the result is
    // dereferenced here.
    float Volume(AudioType t) const { return sound->source(t)->volume; }
    float Pitch(AudioType t) const { return sound->source(t)->pitch; }

    std::unique_ptr<TestTrack> track_;
    VehicleController* car = nullptr;
    VehicleSound* sound = nullptr;
    GameObject* ears = nullptr;
};

TEST_F(VehicleSoundTest, EngineLayersFollowRpmAndThrottleAndFallSilentWhenStopped) {
    ASSERT_TRUE(sound->source(AudioType::EngineIdle));
    ASSERT_TRUE(sound->source(AudioType::EngineLow));
    ASSERT_TRUE(sound->source(AudioType::EngineHigh));
    ASSERT_TRUE(sound->source(AudioType::Brake));
    EXPECT_EQ(sound->source(AudioType::Horn), nullptr) << "the car's Horn sounds the horn";
    EXPECT_FALSE(sound->source(AudioType::EngineIdle)->isPlaying()) << "engine off";

    car->StartEngine();
    Frames(50);
    EXPECT_TRUE(sound->source(AudioType::EngineIdle)->isPlaying());
    EXPECT_TRUE(sound->source(AudioType::EngineLow)->isPlaying());
    // The idling values are the baseline for the full-throttle checks below, so they must be read
    // before the throttle opens.
    const float idleVolume = Volume(AudioType::EngineIdle);
    const float idleLowPitch = Pitch(AudioType::EngineLow);
    EXPECT_GT(idleVolume, 0.3f);
    EXPECT_LT(Volume(AudioType::EngineHigh), 0.05f);

    car->SetInputs(1, 0, 0);
    Frames(150);
    EXPECT_GT(car->normalizedEngineRPM(), 0.4f);
    EXPECT_GT(Volume(AudioType::EngineHigh), 0.3f);
    EXPECT_LT(Volume(AudioType::EngineIdle), idleVolume);
    EXPECT_GT(Pitch(AudioType::EngineLow), idleLowPitch + 0.3f);
    EXPECT_GT(Pitch(AudioType::EngineHigh), 1.0f);

    car->SetInputs(0, 0, 0);
    car->StopEngine();
    // The throttle is released and the engine stopped first; the three layers then have two
    // frames, 0.04 s, to fall silent.
    Frames(2);
    for (AudioType t : {AudioType::EngineIdle, AudioType::EngineLow, AudioType::EngineHigh})
        EXPECT_FALSE(sound->source(t)->isPlaying()) << static_cast<int>(t);
}

TEST_F(VehicleSoundTest, ACarThatAlreadyHasItsSourcesGetsNoSecondSet) {
    VehicleController* other = track_->SpawnCar(Hatchback(), Vector3{10, 0, 0});
    // The child source has to exist before VehicleSound is added, since the point is that it gets
    // adopted by its name.
    auto* existing =
        GameObject::Create("Engine Idle", other->transform())->AddComponent<AudioSource>();
    auto* second = other->gameObject()->AddComponent<VehicleSound>();
    Frames(1);
    EXPECT_EQ(second->source(AudioType::EngineIdle), existing);
    // Counts children by name, because a duplicate would not show in the pointer check above:
    // source() could return the old one while a second sat beside it.
    int idles = 0;
    for (int i = 0; i < other->transform()->childCount(); ++i)
        idles += other->transform()->GetChild(i)->gameObject()->name() == "Engine Idle";
    EXPECT_EQ(idles, 1);
}

TEST_F(VehicleSoundTest, FromInsideTheCarTheEngineIsQuieterAndTheCrashIsNot) {
    car->StartEngine();
    Frames(20);
    EXPECT_FALSE(sound->interior());
    // Taken at the same idling engine as the later reading, so that only the listener's move
    // should separate the two.
    const float outside = Volume(AudioType::EngineIdle);
    ears->transform()->SetPosition(
        car->transform()->TransformPoint({-0.35f, 0.5f, 0.2f}));  // the driver's seat
    Frames(2);
    EXPECT_TRUE(sound->interior());
    EXPECT_NEAR(Volume(AudioType::EngineIdle), outside * sound->interiorVolume, 0.02f);
    // From standing to 10 m/s in one step is sudden enough to matter to the crash source. Its
    // volume must equal the plain master value, without the interiorVolume factor the engine has
    // just been shown to get.
    car->chassis()->SetVelocity(car->transform()->forward() * 10.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(sound->crash()->volume, sound->volume);
}

TEST_F(VehicleSoundTest, IndicatorTicksOncePerBlinkHoweverManyLampsAsk) {
    ASSERT_TRUE(sound->indicator());
    car->SetIndicators(Indicators::All);
    // Counts rising edges: a tick lasting several frames adds one, on the frame where the source
    // goes from silent to sounding. The sound must therefore end before the next blink, or two
    // blinks would count as one.
    int ticks = 0;
    bool sounding = false;
    for (int i = 0; i < 150; ++i) {  // three seconds: three blinks
        Frames(1);
        bool now = sound->indicator()->oneShotsPlaying() > 0;
        ticks += now && !sounding;
        sounding = now;
    }
    EXPECT_EQ(ticks, 3);

    car->SetIndicators(Indicators::Off);
    // Lets the last tick die away, so the single one-shot counted below can only come from the
    // four requests made within one frame.
    Frames(10);
    for (int lamp = 0; lamp < 4; ++lamp) car->audio().PlayIndicatorTick();
    Frames(1);
    EXPECT_EQ(sound->indicator()->oneShotsPlaying(), 1);
}

TEST_F(VehicleSoundTest, TyresSquealUnderHardBrakingButNotWhenCoasting) {
    AudioSource* tyres = sound->source(AudioType::Brake);
    car->StartEngine();
    // 25 m/s is 90 km/h, the unit speed() is reported in. With no pedal pressed the tyres must
    // stay silent even this fast.
    car->chassis()->SetVelocity(car->transform()->forward() * 25.0f);
    Frames(30);
    EXPECT_FALSE(tyres->isPlaying()) << "coasting";
    car->SetInputs(0, 1, 0);
    Frames(10);
    EXPECT_TRUE(tyres->isPlaying()) << "braking hard at " << car->speed() << " km/h";
    EXPECT_GT(tyres->volume, 0.3f);
    // Three more seconds of braking bring the car almost to rest; the brake is still held, so
    // silence here depends on the speed and not on the pedal.
    Frames(150);
    EXPECT_LT(car->speed(), 5.0f);
    EXPECT_FALSE(tyres->isPlaying()) << "stopped";
}

TEST_F(VehicleSoundTest, ImpactsAreHeardLouderTheHarderTheyAre) {
    ASSERT_TRUE(sound->crash());
    ASSERT_TRUE(sound->crash()->clip);
    // Hard braking is no crash (the launch itself is a sudden change of speed).
    car->chassis()->SetVelocity(car->transform()->forward() * 15.0f);
    Frames(5);
    // The launch may count as an impact itself, so braking is judged by whether this number grows,
    // not by zero.
    const int launched = sound->impactsHeard();
    car->SetInputs(0, 1, 0);
    Frames(60);
    EXPECT_EQ(sound->impactsHeard(), launched);
    car->SetInputs(0, 0, 0);
    Frames(100);

    // A sudden stop from 5 m/s, then from 15 m/s: a wall stops the body within a step.
    float volumes[2] = {};
    int k = 0;
    for (float speed : {5.0f, 15.0f}) {
        // The frame between the two velocity changes lets the sound see the car moving; without it
        // the stop would not show as a change of speed.
        car->chassis()->SetVelocity(car->transform()->forward() * speed);
        Frames(1);
        car->chassis()->SetVelocity(Vector3::zero());
        Frames(2);
        EXPECT_NEAR(sound->lastImpact(), speed, 1.5f);
        EXPECT_GE(sound->crash()->oneShotsPlaying(), 1);
        volumes[k++] = sound->lastImpactVolume();
        // 1.2 s of rest keeps the first impact apart from the second.
        Frames(60);
    }
    EXPECT_GT(volumes[0], 0.0f);
    EXPECT_GT(volumes[1], volumes[0] + 0.3f);

    // Put back on the road at rest from full speed (a respawn, a teleport): no crash.
    car->chassis()->SetVelocity(car->transform()->forward() * 20.0f);
    Frames(3);
    // Read after the launch, so that only the jump is measured. The drop of 20 m/s is greater than
    // the 15 m/s stop heard above; what differs is the 30 m move made in the same step.
    const int before = sound->impactsHeard();
    Vector3 there = car->chassis()->position() + Vector3{30, 0, 0};
    car->chassis()->SetPose(there, car->chassis()->rotation());
    car->chassis()->SetVelocity(Vector3::zero());
    Frames(3);
    EXPECT_EQ(sound->impactsHeard(), before);
}

}  // namespace
}  // namespace engine
