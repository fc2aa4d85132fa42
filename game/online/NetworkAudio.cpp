/*
 * Carries engine sound levels from a car's owner to its copies and switches horn and brake sounds
 * there. The engine classes register with the car's view, write floats on the owner and, on a
 * copy, only store what they read; Update() then applies it to the sound source. Horn and brake
 * send nothing here and follow the flags of the car's NetworkConditionManager instead. Without a
 * view, Update() does nothing.
 */
#include "game/online/NetworkAudio.h"

#include <cmath>

#include "engine/runtime/World.h"
#include "game/online/NetworkConditionManager.h"
#include "game/vehicles/Horn.h"

namespace game {

namespace Mathf = engine::Mathf;
using engine::net::NetValue;
using engine::net::ValueType;

void NetworkAudioBase::Awake() {
    controller.Reset(GetComponentInParent<engine::VehicleController>(true));
    view.Reset(GetComponentInParent<NetworkView>(true));
}

// Looked up by `type` on each call, so a type assigned after Awake() still takes effect.
engine::VehicleAudioSource* NetworkAudioBase::Source() const {
    return controller ? controller->audio().Find(type) : nullptr;
}

bool NetworkAudioBase::OnCopy() const {
    return view && view->Assigned() && !view->IsSceneView() && view->Connected() && !view->IsMine();
}

// --- high engine layer

void NetworkEngineHighAudio::Awake() {
    type = engine::AudioType::EngineHigh;
    NetworkAudioBase::Awake();
    if (view) view->Observe(this);
}

void NetworkEngineHighAudio::OnNetworkWrite(engine::net::Values& out) {
    const engine::VehicleAudioSource* s = Source();
    // Defaults are written when there is no source, because the reader expects exactly two floats
    // here and values have no names.
    out.emplace_back(NetValue(s ? s->volume : 0.0f));
    out.emplace_back(NetValue(s ? s->pitch : 1.0f));
}

bool NetworkEngineHighAudio::OnNetworkRead(const engine::net::Values& in, size_t& at) {
    // `at` moves only after both values pass the type check, so a false return leaves it where it
    // was.
    if (at + 2 > in.size() || in[at].type() != ValueType::Float ||
        in[at + 1].type() != ValueType::Float)
        return false;
    const float v = in[at].asFloat(0), p = in[at + 1].asFloat(1);
    at += 2;
    // Sound levels from a peer stay within what a source can play.
    if (std::isfinite(v) && std::isfinite(p)) {
        volume = Mathf::Clamp(v, 0.0f, 1.0f);
        pitch = Mathf::Clamp(p, 0.0f, 3.0f);
    }
    // Non-finite numbers count as read but keep the last good levels, as a NaN would survive the
    // clamp and spread through the easing.
    return true;
}

void NetworkEngineHighAudio::Update() {
    engine::VehicleAudioSource* s = Source();
    if (!s || !OnCopy()) return;
    // At 50 frames a second this is 0.02 * 10 = 0.2, a fifth of the remaining gap per frame.
    const float k = engine::Time::deltaTime() * 10.0f;
    s->volume = Mathf::Lerp(s->volume, volume, k);
    s->pitch = Mathf::Lerp(s->pitch, pitch, k);
    s->playing = true;
}

// --- low and idle engine layers

void NetworkEngineAudio::Awake() {
    NetworkAudioBase::Awake();
    if (view) view->Observe(this);
}

void NetworkEngineAudio::OnNetworkWrite(engine::net::Values& out) {
    out.emplace_back(NetValue(controller ? controller->normalizedEngineRPM() : 0.0f));
}

bool NetworkEngineAudio::OnNetworkRead(const engine::net::Values& in, size_t& at) {
    if (at >= in.size() || in[at].type() != ValueType::Float) return false;
    const float r = in[at++].asFloat(0);
    if (std::isfinite(r)) engineSpeed = Mathf::Clamp01(r);
    return true;
}

void NetworkEngineAudio::Update() {
    engine::VehicleAudioSource* s = Source();
    if (!s || !OnCopy()) return;
    const engine::EngineSoundBand& b = controller->audio().lowBand;
    const float r = engineSpeed;
    s->playing = true;
    if (type == engine::AudioType::EngineLow) {
        s->volume =
            r < b.peak
                ? Mathf::Lerp(b.minVolume, b.maxVolume, Mathf::InverseLerp(b.start, b.peak, r))
                : Mathf::Lerp(b.minVolume, b.maxVolume, Mathf::InverseLerp(b.end, b.peak, r));
        const float target =
            Mathf::Lerp(b.minPitch, b.maxPitch, Mathf::InverseLerp(b.start, b.end, r));
        s->pitch = Mathf::Lerp(s->pitch, target, engine::Time::fixedDeltaTime() * 30.0f);
    } else {
        // The idle layer fades out as the speed rises from 0 to `peak`, where the low layer is
        // loudest.
        const float t = Mathf::InverseLerp(0.0f, b.peak, r);
        s->volume = Mathf::Lerp(b.maxIdleVolume, b.minIdleVolume, t);
        const float target = Mathf::Lerp(b.minIdlePitch, b.maxIdlePitch, t);
        s->pitch = Mathf::Lerp(s->pitch, target, engine::Time::deltaTime() * 30.0f);
    }
}

// --- horn and brake

void NetworkAudioSource::Update() {
    if (!OnCopy()) return;
    auto* state = GetComponentInParent<NetworkConditionManager>(true);
    if (!state) return;
    // Other types want false, which equals the initial playing_, so their sources are never
    // touched.
    const bool want = type == engine::AudioType::Horn    ? state->HornSound
                      : type == engine::AudioType::Brake ? state->BrakeSound
                                                         : false;
    // Acts on changes only; otherwise a held horn would be started again every frame.
    if (want == playing_) return;
    playing_ = want;
    // The car's own horn component sounds the horn where it has one.
    if (type == engine::AudioType::Horn) {
        if (auto* horn = gameObject()->GetComponentInChildren<Horn>(true)) {
            want ? horn->Play() : horn->Stop();
            return;
        }
    }
    if (engine::VehicleAudioSource* s = Source()) {
        s->playing = want;
        s->volume = want ? 1.0f : 0.0f;
    }
}

}  // namespace game
