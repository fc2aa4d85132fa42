#include "game/races/LevelSelection.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneTransaction.h"
#include "game/online/OnlineMenu.h"

namespace game {

void LevelSelection::OnEnable() {
    for (auto* toggle : GetComponentsInChildren<engine::Toggle>(true))
        toggle->SetIsOnWithoutNotify(false);
    if (startButton) startButton->interactable = false;
}

void LevelSelection::OnLevelSelected(int level, bool online) {
    if (startButton) startButton->interactable = true;
    SelectedLevel = level;
    Online = online;
}

void LevelSelection::LoadSelectedLevel() {
    auto& handOff = SceneTransaction::Instance();
    handOff.Clear();
    handOff.Put(SceneTransaction::ONLINE_TAG, Online);
    if (!SelectedRace.empty() && !Online) handOff.Put("race", SelectedRace);
    // An online circuit is an online mission: its screen asks the nickname and joins.
    if (Online && !SelectedRace.empty()) handOff.Put(OnlineMenu::MISSION_TAG, SelectedRace);
    KV::SceneLoader::LoadSceneBehaviour(SelectedLevel);  // with the preloader, replacing this scene
}

void LevelSelectionToggle::Awake() {
    if (!selection)
        if (auto* found = GetComponentInParent<LevelSelection>(true))
            selection = engine::Ref<LevelSelection>(found);
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.AddListener(this, [this](bool on) {
        if (!on || !selection) return;
        selection->SelectedRace = race;
        selection->OnLevelSelected(level, online);
    });
}

}  // namespace game
