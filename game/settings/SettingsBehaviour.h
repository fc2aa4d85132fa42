#pragma once
// One choice of the settings panel: stores its value in the preferences and applies it.
#include "engine/runtime/Component.h"

namespace game {

class SettingsBehaviour : public engine::Component {
public:
    virtual void ApplySettings() = 0;
};

}  // namespace game
