#pragma once
// The level choice of the main menu: toggles name a race scene (offline or online); Start loads
// the chosen one, telling it through the scene hand-off whether it is played online.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Selectable.h"

namespace game {

class LevelSelection : public engine::Component {
public:
    std::string TypeName() const override { return "LevelSelection"; }

    engine::Ref<engine::Button> startButton;
    int SelectedLevel = 0;
    bool Online = false;
    // Which race of the chosen scene starts at once ("" for none: the player drives to one).
    std::string SelectedRace;

    void OnEnable() override;
    void OnLevelSelected(int level, bool online);
    void LoadSelectedLevel();
};

class LevelSelectionToggle : public engine::Component {
public:
    std::string TypeName() const override { return "LevelSelectionToggle"; }

    int level = 0;
    bool online = false;
    std::string race;  // the race mission id the level starts with
    engine::Ref<LevelSelection> selection;

    void Awake() override;
};

}  // namespace game
