#pragma once
// The sound of a car, on the object of its VehicleController: one audio source per entry of
// the controller's sound-source data (engine idle, low and high layers, tyres, indicator tick,
// horn), each following the volume, pitch and playing state the controller computes for it,
// plus a collision sound whose loudness follows the impact. Sources are child objects named
// after their entry ("Engine Idle", ...), fully 3-D, so the car is heard where it is.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

class VehicleSound : public Component {
public:
    std::string TypeName() const override { return "VehicleSound"; }

    // --- scene data
    float volume = 1.0f;          // scales every sound of the car
    float interiorVolume = 0.7f;  // engine and tyres while the listener sits inside the car
    // Templates give cars a Horn component that sounds the horn; a car without one may let the
    // controller's horn entry sound instead.
    bool playHorn = false;
    AudioClipPtr crashClip;         // null: the built-in "crash"
    float crashThreshold = 2.5f;    // m/s of sudden speed change before an impact is heard
    float crashFullImpact = 12.0f;  // m/s at which the crash plays at full volume
    // Tyres squeal when they slide, and also under braking this hard (m/s²) above 15 km/h.
    float squealDeceleration = 5.0f;
    float minDistance = 6.0f;  // the chase camera hears the car at full volume
    float maxDistance = 120.0f;

    // Whether the active listener (the interior camera) is inside the car's body this frame.
    bool interior() const { return interior_; }

    // The source playing an entry of the controller's data (null before Start or for the horn
    // when playHorn is off); the crash source.
    AudioSource* source(AudioType type) const;
    AudioSource* indicator() const { return indicator_.Get(); }
    AudioSource* crash() const { return crash_.Get(); }
    // The last impact heard: its speed change (m/s) and the volume it played at.
    float lastImpact() const { return lastImpact_; }
    float lastImpactVolume() const { return lastImpactVolume_; }
    int impactsHeard() const { return impacts_; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    struct Channel {
        AudioType type;
        Ref<AudioSource> source;
    };
    AudioSource* MakeSource(const std::string& name, AudioClipPtr clip, bool loop);
    void Impact(float speedChange);
    bool ListenerInside() const;

    Ref<VehicleController> car_;
    std::vector<Channel> channels_;
    Ref<AudioSource> indicator_, crash_;
    int ticksHeard_ = 0;
    bool interior_ = false;
    Vector3 lastVelocity_, lastPosition_;
    bool haveVelocity_ = false;
    float sinceImpact_ = 1.0f;
    float lastImpact_ = 0, lastImpactVolume_ = 0;
    float deceleration_ = 0;  // along the motion, m/s², smoothed over a few steps
    int impacts_ = 0;
};

}  // namespace engine
