/*
 * Turns an object's onInteract event into a one-shot sound, through an audio source that is
 * configured on enable; the subscription lasts from enable to disable.
 */
#include "game/ui/InteractiveSound.h"

#include "game/ui/InteractiveTransform.h"

namespace game {

void InteractiveSound::OnEnable() {
    interactive = GetComponent<InteractiveObject>();
    // One source for the component's whole life: re-enabling must not pile up sources.
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    engine::AudioSource* s = source.Get();
    s->minDistance = audioConfig.minDistance;
    s->maxDistance = audioConfig.maxDistance;
    s->volume = audioConfig.volume;
    s->loop = false;
    s->playOnAwake = false;
    s->panStereo = 0.5f;
    s->spatialBlend = 1;
    s->bypassListenerEffects = true;
    s->rolloffMode = engine::AudioRolloffMode::Linear;
    if (interactive) {
        // Kept apart from the public interactive field, which may point elsewhere by the time
        // OnDisable has to unsubscribe.
        subscribedTo_ = interactive;
        subscription_ = interactive->onInteract.AddListener(this, [this] { OnInteract(); });
    }
}

void InteractiveSound::OnDisable() {
    if (subscribedTo_) subscribedTo_->onInteract.RemoveListener(subscription_);
    subscribedTo_.Reset();
    subscription_ = 0;
}

void InteractiveSound::OnInteract() {
    bool opened = false;
    // The two classes come from different SwingingObject instantiations and share no base that has
    // IsOpened, hence two casts. The state has already flipped when onInteract fires, so true
    // means the object is opening now.
    if (auto* door = dynamic_cast<InteractiveTransform*>(interactive.Get()))
        opened = door->IsOpened();
    else if (auto* part = dynamic_cast<InteractiveCarPart*>(interactive.Get()))
        opened = part->IsOpened();
    else
        return;
    if (!source) return;
    const engine::AudioClipPtr& clip = opened ? open : close;
    if (clip) source->PlayOneShot(clip);
}

}  // namespace game
