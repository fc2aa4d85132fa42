/*
 * Registers GirlSitPlace with an empty body, so it exposes no fields.
 */
#include "game/vehicles/HitchPoints.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

CD_REGISTER_COMPONENT(GirlSitPlace) {}

}  // namespace game
