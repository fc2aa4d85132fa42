// The coin sound of PlayerMoney and the scene names of the core components.
#include "engine/audio/AudioClipField.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameTimer.h"
#include "game/core/GlobalEventsBehaviour.h"
#include "game/core/PlayerMoney.h"

namespace game {

// Settles which audio source plays the coin: one already set, else one found on this object, else
// a new one, added only when withSound is true. A second call keeps the source already set.
void PlayerMoney::FindCoinSource() {
    if (!source) source.Reset(GetComponent<engine::AudioSource>());
    if (withSound && !source) {
        engine::AudioSource* added = gameObject()->AddComponent<engine::AudioSource>();
        // A source added here should sound only when PlayOneShot asks for it, not by itself on
        // waking.
        added->playOnAwake = false;
        source.Reset(added);
    }
}

// A coinSound callback replaces the clip entirely; without one, a missing source or a missing clip
// means silence.
void PlayerMoney::PlayCoin() {
    if (coinSound) {
        coinSound();
        return;
    }
    if (source && coinClip) source->PlayOneShot(coinClip);
}

// AddMoney is overloaded, so the cast selects the one-argument form, which asks for the sound.
CD_REGISTER_COMPONENT(PlayerMoney) {
    type.Field("defaultMoney", &PlayerMoney::defaultMoney)
        .Field("withSound", &PlayerMoney::withSound)
        .Field("onMoneyUpdate", &PlayerMoney::onMoneyUpdate)
        .Field("onMoneyChanged", &PlayerMoney::onMoneyChanged)
        .Field("logs", &PlayerMoney::logs)
        .Field("source", &PlayerMoney::source)
        .Field("coinClip", &PlayerMoney::coinClip)
        .Operation("AddMoney", static_cast<void (PlayerMoney::*)(int)>(&PlayerMoney::AddMoney))
        .Operation("GetAll", &PlayerMoney::GetAll)
        .Operation("UpdateMoney", &PlayerMoney::UpdateMoney);
}

CD_REGISTER_COMPONENT(GameTimer) {}

// The three car operations are bound to the At forms, which take a path string, under names
// without that suffix.
CD_REGISTER_COMPONENT(GlobalEventsBehaviour) {
    type.Operation("OnPlayerEnterCar", &GlobalEventsBehaviour::OnPlayerEnterCarAt)
        .Operation("OnPlayerExitCar", &GlobalEventsBehaviour::OnPlayerExitCarAt)
        .Operation("OnCarHorn", &GlobalEventsBehaviour::OnCarHornAt)
        .Operation("SetInteractiveUIVisible", &GlobalEventsBehaviour::SetInteractiveUIVisible)
        .Operation("OnRestartPressed", &GlobalEventsBehaviour::OnRestartPressed)
        .Operation("SwitchScene", &GlobalEventsBehaviour::SwitchScene);
}

}  // namespace game
