#pragma once
// A marker on any scene object that a mission shows or hides with its state, or (with `any`)
// that the mission manager switches off while a MAIN mission runs. It has no behaviour of its
// own: Mission and MissionManager read it.
#include "engine/runtime/Component.h"

namespace game {

class Mission;

enum class MissionObjectType : int {
    ENABLE_OWNED = 0,   // active while the owner runs
    DISABLE_OWNED = 1,  // active while the owner is available
};

class MissionObject : public engine::Component {
public:
    std::string TypeName() const override { return "MissionObject"; }

    bool any = false;  // a global object: the owner is ignored
    engine::Ref<Mission> owner;
    MissionObjectType type = MissionObjectType::ENABLE_OWNED;
    bool supportOnline = false;  // left on when an online MAIN mission starts
};

}  // namespace game
