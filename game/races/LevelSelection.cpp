/*
 * Drives the circuit list of the menu: opening it clears the choice and greys Start, picking a
 * toggle stores level, race and mode and enables Start, and loading passes them on to the next
 * scene. LevelSelectionToggle feeds its values into the LevelSelection it belongs to.
 */
#include "game/races/LevelSelection.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneTransaction.h"
#include "game/online/OnlineMenu.h"

namespace game {

void LevelSelection::Awake() {
    // The colour has to be read before SetStartEnabled first greys the image, as it is what the
    // button returns to.
    if (startButton)
        if (auto* image = startButton->GetComponent<engine::Image>()) startColor_ = image->color;
}

void LevelSelection::OnEnable() {
    // Without notify, so clearing the toggles does not run their listeners.
    for (auto* toggle : GetComponentsInChildren<engine::Toggle>(true))
        toggle->SetIsOnWithoutNotify(false);
    SetStartEnabled(false);
    if (blocker) blocker->SetActive(true);
    hidden_.clear();
    // Only buttons that were active are remembered, so one hidden for another reason stays hidden
    // when the list closes.
    for (auto& button : hideWhileOpen)
        if (button && button->activeSelf()) {
            button->SetActive(false);
            hidden_.push_back(button);
        }
}

void LevelSelection::OnDisable() {
    if (blocker) blocker->SetActive(false);
    for (auto& button : hidden_)
        if (button) button->SetActive(true);
    hidden_.clear();
}

void LevelSelection::SetStartEnabled(bool on) {
    if (!startButton) return;
    startButton->interactable = on;
    if (auto* image = startButton->GetComponent<engine::Image>())
        image->color = on ? startColor_ : disabledColor;
}

void LevelSelection::OnLevelSelected(int level, bool online) {
    SetStartEnabled(true);
    SelectedLevel = level;
    Online = online;
}

void LevelSelection::LoadSelectedLevel() {
    auto& handOff = SceneTransaction::Instance();
    // Clears what an earlier hand-off left. The race then goes under "race" offline or under the
    // mission tag online, never both, and under neither when none is chosen.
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
        // Picking another toggle also switches the old one off; that event must not change the
        // choice.
        if (!on || !selection) return;
        // Set by hand before the call, because OnLevelSelected takes only the level and the mode.
        selection->SelectedRace = race;
        selection->OnLevelSelected(level, online);
    });
}

}  // namespace game
