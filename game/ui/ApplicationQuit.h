#pragma once
// The pause menu's Quit button: ends the game the way closing the window does (the save is
// committed on the way out).
#include "engine/runtime/Component.h"

namespace game {

class ApplicationQuit : public engine::Component {
public:
    std::string TypeName() const override { return "ApplicationQuit"; }

    void Quit();
};

}  // namespace game
