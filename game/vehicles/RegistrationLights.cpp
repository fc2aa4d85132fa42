// Scene names of the car lights, horn, siren, dashboard, radio, ship horn and the car thumbs.
#include "engine/audio/AudioClipField.h"
#include "engine/scene/TypeRegistry.h"
#include "game/vehicles/CarLightEmission.h"
#include "game/vehicles/CarLights.h"
#include "game/vehicles/CarThumbs.h"
#include "game/vehicles/DashboardNeedle.h"
#include "game/vehicles/Horn.h"
#include "game/vehicles/MusicPlayer.h"
#include "game/vehicles/PoliceBlinkerPickup.h"
#include "game/vehicles/ShipHornZone.h"
#include "game/vehicles/Siren.h"

namespace game {

// The quoted name is what a scene uses and the member pointer is what it fills. A member can be
// renamed freely while its string stays, but a changed string no longer matches scenes written
// with the old one.
CD_REGISTER_RECORD(EmissiveRenderer) {
    type.Field("renderer", &EmissiveRenderer::renderer)
        .Field("material", &EmissiveRenderer::material)
        .Field("color", &EmissiveRenderer::color);
}

CD_REGISTER_COMPONENT(CarLightGeneric) {
    // The names are registered before the lightType field that relies on them. The numbers have to
    // agree with the enumerators of CarLightType: a scene that says Indicator gets the value 3.
    engine::RegisterEnum<CarLightType>("CarLightType", {{"HeadLight", 0},
                                                        {"BrakeLight", 1},
                                                        {"ReverseLight", 2},
                                                        {"Indicator", 3},
                                                        {"RunningLight", 4}});
    using T = CarLightGeneric;
    // The first four fields spell out their value type; the rest leave it to be deduced from the
    // member pointer.
    type.Field<CarLightType>("lightType", &T::lightType)
        .Field<bool>("overrideInertia", &T::overrideInertia)
        .Field<float>("newInertia", &T::newInertia)
        .Field<bool>("isOnline", &T::isOnline)
        .Field("inertia", &T::inertia)
        .Field("maxLightIntencity", &T::maxLightIntencity)
        .Field("maxFlareBrightness", &T::maxFlareBrightness)
        .Field("emitRenderers", &T::emitRenderers);
}

CD_REGISTER_RECORD(LightConfig) {
    type.Field("sharedLight", &LightConfig::sharedLight).Field("color", &LightConfig::color);
}

CD_REGISTER_COMPONENT(CarLightEmission) {
    type.Field("material", &CarLightEmission::material)
        .Field("colorName", &CarLightEmission::colorName)
        .Field("lightConfigs", &CarLightEmission::lightConfigs)
        .Field("renderer", &CarLightEmission::renderer);
}

CD_REGISTER_COMPONENT(Horn) {
    type.Operation("Play", &Horn::Play)
        .Operation("Stop", &Horn::Stop)
        .Operation("PlayOnShot", &Horn::PlayOnShot);
}

// Both fields are optional for a scene. With no blinkFlares listed, CollectFlares gathers the lens
// flares below the blinker; a listed set is used as it stands, in its own order. Each flare burns
// for `interval` seconds, so three flares at the default 0.5 take 1.5 seconds a turn.
CD_REGISTER_COMPONENT(PoliceBlinker) {
    type.Field("interval", &PoliceBlinker::interval)
        .Field("blinkFlares", &PoliceBlinker::blinkFlares);
}

// Active, horn and bliner have no scene name: SetActive writes the first, and FindParts looks up
// the other two below the siren.
CD_REGISTER_COMPONENT(Siren) {
    type.Field("hornClip", &Siren::hornClip).Operation("SetActive", &Siren::SetActive);
}

CD_REGISTER_COMPONENT(PoliceBlinkerPickup) {
    type.Base<ColliderTrigger>().Field("mask", &PoliceBlinkerPickup::mask);
}

CD_REGISTER_RECORD(DashboardController) {
    type.Field("transform", &DashboardController::transform)
        .Field("minAngle", &DashboardController::minAngle)
        .Field("maxAngle", &DashboardController::maxAngle)
        .Field("text", &DashboardController::text);
}

CD_REGISTER_COMPONENT(Dashboard) {
    type.Field("rpm", &Dashboard::rpm)
        .Field("speed", &Dashboard::speed)
        .Field("car", &Dashboard::car);
}

CD_REGISTER_COMPONENT(MusicPlayer) {
    type.Base<InteractiveObject>()
        .Field("playlist", &MusicPlayer::playlist)
        .Field("duration", &MusicPlayer::duration)
        .Field("randomize", &MusicPlayer::randomize)
        .Operation("Play", &MusicPlayer::Play)
        .Operation("Pause", &MusicPlayer::Pause);
}

// The audio source is not a scene field; ShipHorn::Awake takes it from the horn's own object.
CD_REGISTER_COMPONENT(ShipHorn) {
    type.Field("clip", &ShipHorn::clip).Operation("Play", &ShipHorn::Play);
}

CD_REGISTER_COMPONENT(ShipHornZone) {
    type.Base<ColliderTrigger>().Field("mask", &ShipHornZone::mask);
}

// The three thumbs add no names of their own, only those of their base, but each needs its own
// entry to be known by its type name.
CD_REGISTER_COMPONENT(HornThumb) {
    type.Base<InteractiveButtonThumb>();
}

CD_REGISTER_COMPONENT(EmergencyThumb) {
    type.Base<InteractiveToggleThumb>();
}

CD_REGISTER_COMPONENT(InteractiveMusicThumb) {
    type.Base<InteractiveToggleThumb>();
}

}  // namespace game
