/*
 * Makes the car marker components and the StylingType enum known to the engine's type registry,
 * and stores and announces a new plate text.
 */
#include "game/service/TuningMarkers.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void CarNumber::UpdateNumber(const std::string& text) {
    // Stored before the notification goes out, so a listener that calls number() already gets the
    // new text.
    number_ = text;
    onNumberUpdate.Invoke(text);
}

namespace {
const bool kStylingTypeRegistered = [] {
    // These numbers must match the enum's order, SPOILER 0 to TUBE 4.
    engine::RegisterEnum<StylingType>(
        "StylingType",
        {{"SPOILER", 0}, {"FRONT_BAMPER", 1}, {"REAR_BAMPER", 2}, {"UBKA", 3}, {"TUBE", 4}});
    return true;
}();
}  // namespace

CD_REGISTER_COMPONENT(RendererHolder) {
    type.Field("materialIndex", &RendererHolder::materialIndex);
}
CD_REGISTER_COMPONENT(CarChasisRenderer) {
    type.Base<RendererHolder>();
}
CD_REGISTER_COMPONENT(CarToneRenderer) {
    type.Base<RendererHolder>();
}
CD_REGISTER_COMPONENT(CarWheelRenderer) {
    type.Base<RendererHolder>();
}
CD_REGISTER_COMPONENT(CarWheel) {}
CD_REGISTER_COMPONENT(CarNumber) {
    type.Field("onNumberUpdate", &CarNumber::onNumberUpdate)
        .Operation("UpdateNumber", &CarNumber::UpdateNumber);
}
CD_REGISTER_COMPONENT(StylingEntity) {
    type.Field("type", &StylingEntity::type);
}

}  // namespace game
