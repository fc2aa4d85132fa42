/*
 * Keeps the unlock flags of tuning options in the player preferences and registers the option
 * records with the type registry. Each option record names its base, so the shared ID, price and
 * lock fields are registered once, in BaseConfig. TuningConfig comes last and gathers the options
 * into one record per car. A new field in the header needs a matching Field entry here to be known
 * to the registry.
 */
#include "game/service/TuningConfig.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

// A NONE option is unlocked whatever the flag says. For MONEY and AD alike a missing flag reads as
// 0, so the option starts locked.
bool BaseConfig::Unlocked() const {
    return lockType == LockType::NONE || engine::PlayerPrefs::GetInt(ID, 0) == 1;
}

// Const because the flag lives in the preferences, not in the record. Options with the same ID
// therefore share one flag, and changing an ID loses the unlock stored under the old one.
void BaseConfig::SetUnlocked(bool value) const {
    engine::PlayerPrefs::SetInt(ID, value ? 1 : 0);
}

namespace {
// The initialiser of this constant runs the registration as a side effect. The numbers must stay
// equal to the LockType enumerators, which skip 2.
const bool kLockTypeRegistered = [] {
    engine::RegisterEnum<LockType>("LockType", {{"NONE", 0}, {"MONEY", 1}, {"AD", 3}});
    return true;
}();
}  // namespace

CD_REGISTER_RECORD(BaseConfig) {
    type.Field("ID", &BaseConfig::ID)
        .Field("localized", &BaseConfig::localized)
        .Field("name", &BaseConfig::name)
        .Field("lockType", &BaseConfig::lockType)
        .Field("price", &BaseConfig::price)
        .Field("icon", &BaseConfig::icon)
        .Field("iconColor", &BaseConfig::iconColor);
}

CD_REGISTER_RECORD(ColorConfig) {
    type.Base<BaseConfig>().Field("color", &ColorConfig::color);
}

// Going through ColorConfig brings in color as well as the BaseConfig fields.
CD_REGISTER_RECORD(ChasisColorConfig) {
    type.Base<ColorConfig>().Field("material", &ChasisColorConfig::material);
}

CD_REGISTER_RECORD(ModelConfig) {
    type.Base<BaseConfig>()
        .Field("model", &ModelConfig::model)
        .Field("positionOffset", &ModelConfig::positionOffset)
        .Field("rotationOffset", &ModelConfig::rotationOffset)
        .Field("scale", &ModelConfig::scale)
        .Field("colorable", &ModelConfig::colorable);
}

// min and max are the suspension distances at fractions 0 and 1; with the header's defaults,
// fraction 0.5 gives 0.275.
CD_REGISTER_RECORD(ClirrensConfig) {
    type.Base<BaseConfig>().Field("min", &ClirrensConfig::min).Field("max", &ClirrensConfig::max);
}

CD_REGISTER_RECORD(WheelCamberConfig) {
    type.Base<BaseConfig>()
        .Field("min", &WheelCamberConfig::min)
        .Field("max", &WheelCamberConfig::max);
}

CD_REGISTER_RECORD(EngineConfig) {
    type.Base<BaseConfig>()
        .Field("power", &EngineConfig::power)
        .Field("maxSpeed", &EngineConfig::maxSpeed);
}

// min and max bound the alpha of the glass colour, whose red, green and blue come from material.
CD_REGISTER_RECORD(GlassTintConfig) {
    type.Base<BaseConfig>()
        .Field("material", &GlassTintConfig::material)
        .Field("min", &GlassTintConfig::min)
        .Field("max", &GlassTintConfig::max);
}

// front, rear and forward are handed to the vehicle together as anti-roll values, spring and
// damping as a second pair.
CD_REGISTER_RECORD(SuspensionConfig) {
    type.Base<BaseConfig>()
        .Field("front", &SuspensionConfig::front)
        .Field("rear", &SuspensionConfig::rear)
        .Field("forward", &SuspensionConfig::forward)
        .Field("spring", &SuspensionConfig::spring)
        .Field("damping", &SuspensionConfig::damping);
}

CD_REGISTER_RECORD(BrakesConfig) {
    type.Base<BaseConfig>().Field("power", &BrakesConfig::power);
}

CD_REGISTER_RECORD(NitroConfig) {
    type.Base<BaseConfig>().Field("power", &NitroConfig::power);
}

// Has no fields of its own; the number plate is only priced and locked.
CD_REGISTER_RECORD(NumberConfig) {
    type.Base<BaseConfig>();
}

// position and rotation are offsets from a door's closed pose, written for the front left door;
// SetDoors mirrors them for the right one.
CD_REGISTER_RECORD(DoorsConfig) {
    type.Base<BaseConfig>()
        .Field("partsMask", &DoorsConfig::partsMask)
        .Field("rotate", &DoorsConfig::rotate)
        .Field("move", &DoorsConfig::move)
        .Field("position", &DoorsConfig::position)
        .Field("rotation", &DoorsConfig::rotation);
}

// A category has a flag saying whether the car offers it, apart from its options. Saved states
// refer to list options by index, so reordering or removing entries changes what a stored tuning
// shows.
CD_REGISTER_RECORD(TuningConfig) {
    type.Field("chasisColor", &TuningConfig::chasisColor)
        .Field("clirrens", &TuningConfig::clirrens)
        .Field("wheels", &TuningConfig::wheels)
        .Field("wheelColor", &TuningConfig::wheelColor)
        .Field("engine", &TuningConfig::engine)
        .Field("suspension", &TuningConfig::suspension)
        .Field("brakes", &TuningConfig::brakes)
        .Field("nitro", &TuningConfig::nitro)
        .Field("glassTint", &TuningConfig::glassTint)
        .Field("number", &TuningConfig::number)
        .Field("spoilers", &TuningConfig::spoilers)
        .Field("hoods", &TuningConfig::hoods)
        .Field("doors", &TuningConfig::doors)
        .Field("wheelCamber", &TuningConfig::wheelCamber)
        .Field("maxRepairCost", &TuningConfig::maxRepairCost)
        .Field("glassTintConfig", &TuningConfig::glassTintConfig)
        .Field("chasisColors", &TuningConfig::chasisColors)
        .Field("wheelColors", &TuningConfig::wheelColors)
        .Field("wheelConfigs", &TuningConfig::wheelConfigs)
        .Field("clirrensConfig", &TuningConfig::clirrensConfig)
        .Field("engineConfigs", &TuningConfig::engineConfigs)
        .Field("suspensionConfigs", &TuningConfig::suspensionConfigs)
        .Field("brakesConfigs", &TuningConfig::brakesConfigs)
        .Field("nitroConfigs", &TuningConfig::nitroConfigs)
        .Field("numberConfig", &TuningConfig::numberConfig)
        .Field("spoilersConfig", &TuningConfig::spoilersConfig)
        .Field("hoodsConfig", &TuningConfig::hoodsConfig)
        .Field("wheelCamberConfig", &TuningConfig::wheelCamberConfig)
        .Field("doorConfigs", &TuningConfig::doorConfigs);
}

}  // namespace game
