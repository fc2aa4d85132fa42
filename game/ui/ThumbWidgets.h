#pragma once
// Markers on a thumb's UI template: where the created button's image and control are.
// Button templates carry an InteractiveThumbButton, toggle templates an InteractiveThumbToggle,
// on the object that also holds the Button / Toggle control.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace game {

class InteractiveThumbButton : public engine::Component {
public:
    std::string TypeName() const override { return "InteractiveThumbButton"; }

    engine::Ref<engine::Image> image;  // the background image

    engine::Button* button() const { return GetComponent<engine::Button>(); }
};

class InteractiveThumbToggle : public engine::Component {
public:
    std::string TypeName() const override { return "InteractiveThumbToggle"; }

    engine::Ref<engine::Image> image;  // the background image

    engine::Toggle* toggle() const { return GetComponent<engine::Toggle>(); }
};

}  // namespace game
