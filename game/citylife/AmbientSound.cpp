#include "game/citylife/AmbientSound.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"

namespace game {

engine::Ref<StaticSoundManager> StaticSoundManager::instance_;

void StaticSoundManager::Awake() {
    Audio.Reset(GetComponent<engine::AudioSource>());
    if (Audio) baseVolume_ = Audio->volume;
    currentSoundIndex = musicLoop.empty() ? -1 : 0;
    if (instance_ && instance_.Get() != this && destroyInstance) {
        engine::Destroy(instance_->gameObject());
        instance_.Reset();
    }
    if (instance_ && instance_.Get() != this) {
        StaticSoundManager* live = instance_.Get();
        if (overrideLoop) {
            live->musicLoop = musicLoop;
            live->playOnStart = playOnStart;
            live->currentSoundIndex = live->musicLoop.empty() ? -1 : 0;
            if (playOnStart) live->PlayCurrent();
        }
        // This copy's own source must not start before it goes.
        duplicate_ = true;
        if (Audio) Audio->Stop();
        engine::Destroy(gameObject());
        return;
    }
    instance_.Reset(this);
    if (!transform()->parent()) gameObject()->DontDestroyOnLoad();
    held_ = stopSound;
    if (Audio && Audio->clip) {
        if (stopSound)
            Audio->Stop();
        else
            Audio->Play();
    }
}

void StaticSoundManager::OnEnable() {
    GlobalEvents::onPlayerInCarStateChanged.Add(this, &StaticSoundManager::OnPlayerInCar);
}

void StaticSoundManager::OnDisable() {
    GlobalEvents::onPlayerInCarStateChanged.Remove(this, &StaticSoundManager::OnPlayerInCar);
}

void StaticSoundManager::OnPlayerInCar(bool inCar, EnterExitCar*) {
    inCar_ = inCar;
    if (Audio && !duplicate_) Audio->volume = baseVolume_ * (inCar_ ? insideCarVolume : 1.0f);
}

void StaticSoundManager::Start() {
    if (duplicate_ || !Audio) return;
    Audio->bypassReverbZones = true;
    Audio->bypassListenerEffects = true;
    Audio->bypassEffects = true;
    // A looping source never ends, so it would hold a playlist on its first clip for good:
    // only a single clip (or the source's own) loops.
    Audio->loop = musicLoop.size() <= 1;
    if ((Audio->clip || !musicLoop.empty()) && playOnStart && !stopSound) PlayCurrent();
}

void StaticSoundManager::PlayCurrent() {
    if (!Audio || musicLoop.empty() || currentSoundIndex < 0) return;
    held_ = false;
    if (currentSoundIndex >= static_cast<int>(musicLoop.size())) currentSoundIndex = 0;
    Audio->loop = musicLoop.size() <= 1;
    Audio->clip = musicLoop[currentSoundIndex];
    Audio->Play();
}

void StaticSoundManager::Advance() {
    currentSoundIndex =
        musicLoop.empty() ? -1 : (currentSoundIndex + 1) % static_cast<int>(musicLoop.size());
    PlayCurrent();
}

void StaticSoundManager::Update() {
    if (duplicate_ || !Audio) return;
    // Pause and Stop hold the playlist where it is; only a clip that played out moves it on.
    if (held_ || Audio->isPaused() || !Audio->clip) return;
    if (!Audio->isPlaying()) {
        Advance();
        return;
    }
    // A clip that ends within this frame hands over now: the next one starts in this frame's
    // sound instead of after a frame of silence.
    if (musicLoop.size() > 1 && !Audio->loop &&
        Audio->time() + engine::Time::unscaledDeltaTime() >= Audio->clip->length())
        Advance();
}

void StaticSoundManager::Reset() {
    currentSoundIndex = musicLoop.empty() ? -1 : 0;
    if (playOnStart) PlayCurrent();
}

void StaticSoundManager::Play() {
    if (!Audio) return;
    held_ = false;
    if (Audio->isPaused())
        Audio->UnPause();
    else
        Audio->Play();
}

void StaticSoundManager::Pause() {
    if (Audio) Audio->Pause();
}

void StaticSoundManager::Stop() {
    held_ = true;
    if (Audio) Audio->Stop();
}

void StaticSoundManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

float StaticAudioZone::VolumeAt(float d) const {
    const float lo = source ? source->minDistance : 1.0f;
    const float hi = source ? source->maxDistance : 500.0f;
    if (d <= lo) return volume;
    // No fade range: full inside the minimum distance, silent outside.
    if (hi <= lo) return 0;
    return engine::Mathf::Lerp(volume, 0, (d - lo) / (hi - lo));
}

void StaticAudioZone::OnEnable() {
    GlobalEvents::onPlayerInCarStateChanged.Add(this, &StaticAudioZone::OnPlayerInCar);
}

void StaticAudioZone::OnDisable() {
    GlobalEvents::onPlayerInCarStateChanged.Remove(this, &StaticAudioZone::OnPlayerInCar);
}

void StaticAudioZone::OnPlayerInCar(bool inCar, EnterExitCar*) {
    inCar_ = inCar;
}

void StaticAudioZone::Awake() {
    source.Reset(GetComponent<engine::AudioSource>());
    if (source) source->spatialBlend = 0;
}

void StaticAudioZone::FixedUpdate() {
    if (!source) return;
    auto usable = [](const engine::AudioListener* l) {
        return l && l->enabled() && l->gameObject()->activeInHierarchy();
    };
    // The audio system knows every enabled listener: when it has none, a search of the scene
    // would find none either (and cost a walk of every object).
    if (!usable(listener.Get())) listener.Reset(engine::AudioListener::current());
    if (!usable(listener.Get())) return;
    distance =
        engine::Vector3::Distance(listener->transform()->position(), transform()->position());
    source->volume = VolumeAt(distance) * (inCar_ ? insideCarVolume : 1.0f);
}

void WaterScript::LateUpdate() {
    offset = engine::Mathf::PingPong(engine::Time::time() * speed, 15.0f);
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer || materialIndex < 0) return;
    const auto& list = renderer->materials();
    if (materialIndex >= static_cast<int>(list.size()) || !list[materialIndex]) return;
    list[materialIndex]->SetTextureOffset(texture, {offset, offset});
}

}  // namespace game
