#include "game/vehicles/Siren.h"

namespace game {

void PoliceBlinker::CollectFlares() {
    if (!blinkFlares.empty()) return;
    for (auto* f : GetComponentsInChildren<engine::LensFlare>(true)) blinkFlares.emplace_back(f);
}

void PoliceBlinker::Awake() {
    CollectFlares();
    SwitchAllOff();
}

void PoliceBlinker::ShowOnly(int index) {
    CollectFlares();
    for (int i = 0; i < static_cast<int>(blinkFlares.size()); ++i)
        if (auto& f = blinkFlares[i]; f && f->gameObject()->activeSelf() != (i == index))
            f->gameObject()->SetActive(i == index);
}

void PoliceBlinker::OnEnable() {
    SwitchAllOff();
    StartRoutine(BlinkLoop());
}

void PoliceBlinker::OnDisable() {
    // The loop stops with the component; leave no lamp burning.
    SwitchAllOff();
}

engine::Routine PoliceBlinker::BlinkLoop() {
    co_await engine::NextFrame();
    // Without flares there is nothing to turn (and no index to wrap).
    if (blinkFlares.empty()) co_return;
    int index = 0;
    for (;;) {
        ShowOnly(index);
        co_await engine::Wait(interval);
        index = (index + 1) % static_cast<int>(blinkFlares.size());
    }
}

void Siren::FindParts() {
    if (!horn) {
        horn.Reset(GetComponentInChildren<Horn>(true));
        // The siren sound plays only while the siren is on, never by itself when enabled.
        if (horn)
            if (auto* source = horn->GetComponent<engine::AudioSource>())
                source->playOnAwake = false;
    }
    if (!bliner) bliner.Reset(GetComponentInChildren<PoliceBlinker>(true));
}

void Siren::Awake() {
    FindParts();
}

void Siren::OnEnable() {
    SetActive(false);
}

void Siren::SetActive(bool active) {
    FindParts();
    Active = active;
    if (bliner) {
        bliner->SetEnabled(active);
        // A blinker that never woke has not switched its lamps off yet.
        if (!active) bliner->SwitchAllOff();
    }
    if (horn) {
        if (active)
            horn->Play();
        else
            horn->Stop();
    }
}

}  // namespace game
