#pragma once
// The level choice of the main menu: toggles name a race scene (offline or online); Start loads
// the chosen one, telling it through the scene hand-off whether it is played online.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Selectable.h"

namespace game {

class LevelSelection : public engine::Component {
public:
    std::string TypeName() const override { return "LevelSelection"; }

    engine::Ref<engine::Button> startButton;
    // A screen-wide backdrop shown with the list, so the menu behind it can be neither seen
    // clearly nor pressed while a circuit is chosen.
    engine::Ref<engine::GameObject> blocker;
    // Menu buttons on canvases above the backdrop ("Races", "Play online"): hidden while the list
    // is up, shown again (those it hid) when it closes.
    std::vector<engine::Ref<engine::GameObject>> hideWhileOpen;
    // Start is drawn in this colour until a circuit is chosen, so a player sees it is not ready.
    engine::Color disabledColor = engine::Color(0.25f, 0.25f, 0.25f, 0.6f);
    int SelectedLevel = 0;
    bool Online = false;
    // Which race of the chosen scene starts at once ("" for none: the player drives to one).
    std::string SelectedRace;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLevelSelected(int level, bool online);
    void LoadSelectedLevel();

private:
    void SetStartEnabled(bool on);
    engine::Color startColor_ = engine::Color::white();
    std::vector<engine::Ref<engine::GameObject>> hidden_;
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
