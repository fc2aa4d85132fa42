#include "engine/audio/VehicleSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {
// One crash per collision: the body bounces for a few steps after a hit.
constexpr float kImpactGap = 0.3f;
// A quiet knock is still heard.
constexpr float kQuietestImpact = 0.25f;
}  // namespace

AudioSource* VehicleSound::MakeSource(const std::string& name, AudioClipPtr clip, bool loop) {
    // A copy of a car that already sounded brings its sources along: use them, never a second set.
    AudioSource* s = nullptr;
    if (Transform* existing = transform()->Find(name))
        s = existing->gameObject()->GetComponent<AudioSource>();
    if (!s) s = GameObject::Create(name, transform())->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    s->loop = loop;
    s->spatialBlend = 1.0f;
    s->minDistance = minDistance;
    s->maxDistance = maxDistance;
    s->volume = 0.0f;
    return s;
}

void VehicleSound::Start() {
    car_.Reset(GetComponent<VehicleController>());
    if (!car_) {
        Log::Warning("VehicleSound on '" + gameObject()->name() +
                     "' has no VehicleController: silent");
        return;
    }
    for (const VehicleAudioSource& entry : car_->audio().sources()) {
        if (entry.type == AudioType::Horn && !entry.isIndicator && !playHorn) continue;
        AudioClipPtr clip = AudioClip::Find(entry.clip);
        if (!clip) {
            Log::Warning("VehicleSound: no clip '" + entry.clip + "' for " + entry.name +
                         "; it stays silent");
            continue;
        }
        AudioSource* s = MakeSource(entry.name, clip, entry.loop);
        if (entry.isIndicator) {
            // The tick is for the driver: it fades within a few metres.
            s->minDistance = entry.minDistance;
            s->maxDistance = std::max(entry.maxDistance, minDistance);
            indicator_.Reset(s);
            ticksHeard_ = entry.oneShots;
        } else {
            channels_.push_back({entry.type, Ref<AudioSource>(s)});
        }
    }
    crash_.Reset(MakeSource("Crash", crashClip ? crashClip : AudioClip::Find("crash"), false));
}

AudioSource* VehicleSound::source(AudioType type) const {
    for (const Channel& c : channels_)
        if (c.type == type) return c.source.Get();
    return nullptr;
}

bool VehicleSound::ListenerInside() const {
    AudioListener* ears = AudioListener::current();
    if (!ears) return false;
    // The body box (the car object sits at its centre), a little taller for the cabin.
    Vector3 local = transform()->InverseTransformPoint(ears->transform()->position());
    Vector3 half = car_->handling.bodyHalfExtents;
    return std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z && local.y >= -half.y &&
           local.y <= half.y * 3.0f;
}

void VehicleSound::Update() {
    if (!car_) return;
    interior_ = ListenerInside();
    VehicleAudio& data = car_->audio();
    const float scale = std::max(0.0f, volume);
    for (Channel& c : channels_) {
        AudioSource* s = c.source.Get();
        const VehicleAudioSource* entry = data.Find(c.type);
        if (!s || !entry) continue;
        bool heardInside = c.type != AudioType::Horn;
        float v = entry->volume;
        bool playing = entry->playing;
        if (c.type == AudioType::Brake && !playing && car_->speed() > 15.0f &&
            deceleration_ > squealDeceleration) {
            playing = true;
            v = Mathf::Lerp(0.4f, 1.0f, (deceleration_ - squealDeceleration) / 4.0f);
        }
        s->volume = v * scale * (interior_ && heardInside ? interiorVolume : 1.0f);
        s->pitch = entry->pitch;
        if (playing && !s->isPlaying())
            s->Play();
        else if (!playing && s->isPlaying())
            s->Stop();
    }
    if (AudioSource* tick = indicator_.Get()) {
        if (const VehicleAudioSource* entry = data.indicatorSource()) {
            // However many lamps asked for this blink's tick, it is heard once.
            if (entry->oneShots != ticksHeard_ && tick->clip) {
                tick->volume = 1.0f;  // the one-shot carries the tick's own loudness
                tick->PlayOneShot(tick->clip, entry->volume * scale);
            }
            ticksHeard_ = entry->oneShots;
        }
    }
}

void VehicleSound::FixedUpdate() {
    if (!car_ || !car_->chassis()) return;
    const float dt = Time::fixedDeltaTime();
    sinceImpact_ += dt;
    Vector3 v = car_->chassis()->velocity();
    Vector3 p = car_->chassis()->position();
    // A car put somewhere else (a respawn, a script's teleport) is stopped there without a crash.
    float reach = std::max(v.magnitude(), lastVelocity_.magnitude()) * dt * 2.0f + 0.5f;
    if (haveVelocity_ && (p - lastPosition_).magnitude() > reach) haveVelocity_ = false;
    lastPosition_ = p;
    if (haveVelocity_) {
        Vector3 dv = v - lastVelocity_;
        dv.y += 9.81f * dt;  // falling is no impact
        Impact(dv.magnitude());
        float along = lastVelocity_.magnitude() > 0.5f
                          ? -Vector3::Dot(dv, lastVelocity_.normalized()) / dt
                          : 0.0f;
        deceleration_ = Mathf::Lerp(deceleration_, along, 0.3f);
    }
    lastVelocity_ = v;
    haveVelocity_ = true;
}

void VehicleSound::Impact(float speedChange) {
    if (speedChange < crashThreshold || sinceImpact_ < kImpactGap || !crash_ || !crash_->clip)
        return;
    float span = std::max(crashFullImpact - crashThreshold, 0.01f);
    float loudness = Mathf::Lerp(kQuietestImpact, 1.0f, (speedChange - crashThreshold) / span);
    crash_->PlayOneShot(crash_->clip, loudness);
    // The crash is as loud as the car's other sounds allow, and never louder inside.
    crash_->volume = std::max(0.0f, volume);
    sinceImpact_ = 0;
    lastImpact_ = speedChange;
    lastImpactVolume_ = loudness;
    ++impacts_;
}

void VehicleSound::OnDisable() {
    for (Channel& c : channels_)
        if (c.source) c.source->Stop();
    haveVelocity_ = false;
}

}  // namespace engine
