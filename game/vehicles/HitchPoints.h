#pragma once
// Marker points on a car model where the game puts something, beside the trailer hitch
// (TrailerConnection): the front passenger seat a rider sits at.
#include <string>

#include "engine/runtime/Component.h"

namespace game {

class GirlSitPlace : public engine::Component {
public:
    std::string TypeName() const override { return "GirlSitPlace"; }
};

}  // namespace game
