#pragma once
// One category of a service station (repair, body colour, wheels, ...): its panel with the
// selector button, whether the camera may orbit there, and the camera anchor.
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/Selectable.h"
#include "game/ui/GUIGroup.h"

namespace game {

class CarServiceCategory;

// On each category's panel.
class CarServiceCategoryUI : public engine::Component {
public:
    std::string TypeName() const override { return "CarServiceCategoryUI"; }

    engine::Ref<engine::Button> button;   // the category's selector
    engine::Ref<GUIGroup> ui;             // the panel
    engine::Ref<engine::Transform> main;  // holds the option buttons, sliders or text field
    engine::Notification<> onUpdateCategory;

    void SetVisible(bool visible);
    void UpdateUI() { onUpdateCategory.Invoke(); }
};

class CarServiceCategory : public engine::Component {
public:
    std::string TypeName() const override { return "CarServiceCategory"; }

    engine::Ref<CarServiceCategoryUI> ui;
    bool useRotation = false;
    engine::Ref<engine::Transform> cameraPos;
    bool isDefault = false;

    // Raised when a category's selector is pressed; the services listen while enabled.
    static engine::Event<CarServiceCategory*> onServiceCategoryChanged;

    void SetCategoryVisible() { onServiceCategoryChanged.Invoke(this); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId clickListener_ = 0;
};

}  // namespace game
