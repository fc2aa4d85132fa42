// Scene names and fields of the city's life: day and night, street lights, looks, police posts,
// ambient sound and water, pedestrians.
#include "engine/audio/AudioClipField.h"
#include "engine/scene/TypeRegistry.h"
#include "game/citylife/AmbientSound.h"
#include "game/citylife/Civilian.h"
#include "game/citylife/CivilianController.h"
#include "game/citylife/PolicePost.h"
#include "game/citylife/PoliceUI.h"
#include "game/citylife/RandomLooks.h"
#include "game/citylife/StreetLights.h"
#include "game/citylife/Sun.h"

namespace game {

// The quoted names are the ones scene data uses, and they stand apart from the C++ members: a
// member can be renamed freely, but changing its string breaks the match with existing data.
CD_REGISTER_RECORD(CurveKey) {
    type.Field("time", &CurveKey::time).Field("value", &CurveKey::value);
}
CD_REGISTER_RECORD(FloatCurve) {
    // Keys may be listed in any order, since Evaluate sorts a copy when they are not ascending by
    // time. Times outside 0 to 1 are never reached by the clamped input, and an empty list
    // evaluates to 1, which leaves the fog density equal to fogScale.
    type.Field("keys", &FloatCurve::keys);
}

CD_REGISTER_COMPONENT(Sun) {
    using T = Sun;
    // The durations are seconds per half turn at a skySpeed of 1: a dayDuration of 60 turns the
    // sun 3 degrees a second, and zero or less stops it. minPoint is the sun height where the
    // light starts to rise: with 0.2, a height of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, halfway from
    // minIntensity to maxIntensity. Lights go on while dayFactor is below lightTreshold, so a
    // threshold of 0 keeps them off. IsLightsEnabled is reset in Start and dayFactor is recomputed
    // on each update, so loaded values for these two do not last.
    type.Field("nightDayColor", &T::nightDayColor)
        .Field("minPoint", &T::minPoint)
        .Field("applyToLensFlare", &T::applyToLensFlare)
        .Field("maxIntensity", &T::maxIntensity)
        .Field("minIntensity", &T::minIntensity)
        .Field("maxAmbient", &T::maxAmbient)
        .Field("minAmbient", &T::minAmbient)
        .Field("minAmbientPoint", &T::minAmbientPoint)
        .Field("dayReflectionIntensity", &T::dayReflectionIntensity)
        .Field("nightReflectionIntensity", &T::nightReflectionIntensity)
        .Field("nightDayFogColor", &T::nightDayFogColor)
        .Field("fogDensityCurve", &T::fogDensityCurve)
        .Field("fogScale", &T::fogScale)
        .Field("dayAtmosphereThickness", &T::dayAtmosphereThickness)
        .Field("nightAtmosphereThickness", &T::nightAtmosphereThickness)
        .Field("skyboxTint", &T::skyboxTint)
        .Field("dayDuration", &T::dayDuration)
        .Field("nightDuration", &T::nightDuration)
        .Field("emissionGradient", &T::emissionGradient)
        .Field("lightTreshold", &T::lightTreshold)
        .Field("skySpeed", &T::skySpeed)
        .Field("developmentKeys", &T::developmentKeys)
        .Field("onLightsStateChanged", &T::onLightsStateChanged)
        .Field("IsLightsEnabled", &T::IsLightsEnabled)
        .Field("dayFactor", &T::dayFactor);
}

CD_REGISTER_COMPONENT(StreetLightsController) {
    using T = StreetLightsController;
    // SetLightsOn is registered as an operation so the sun's light event can reach it by name. It
    // enables or disables the component, and that in turn switches the lamps. With enableFaders
    // false the flare objects stay inactive even when the lights are switched on.
    type.Field("enableFaders", &T::enableFaders)
        .Field("brightness", &T::brightness)
        .Field("maxDistance", &T::maxDistance)
        .Operation("SetLightsOn", &T::SetLightsOn);
}

CD_REGISTER_COMPONENT(StreetLightFlare) {
    using T = StreetLightFlare;
    // With a brightness of 1 and a maxDistance of 200, a flare 50 away from the camera shows at 1
    // - 0.25 = 0.75, and from 200 on it is dark. distance and IsVisible are results that the flare
    // overwrites while it runs, not settings.
    type.Field("fade", &T::fade)
        .Field("brightness", &T::brightness)
        .Field("maxDistance", &T::maxDistance)
        .Field("distance", &T::distance)
        .Field("IsVisible", &T::IsVisible);
}

CD_REGISTER_COMPONENT(RandomColorRenderer) {
    // lastColor is not registered, as it is drawn afresh from the gradient at each enable.
    type.Field("randomGradient", &RandomColorRenderer::randomGradient)
        .Field("material", &RandomColorRenderer::material)
        .Field("r", &RandomColorRenderer::r);
}
CD_REGISTER_COMPONENT(RandomTextureRenderer) {
    // `texture` names the material's texture slot, while `textures` lists the candidates to draw
    // from. With a single candidate the look is the same each time.
    type.Field("texture", &RandomTextureRenderer::texture)
        .Field("materialIndex", &RandomTextureRenderer::materialIndex)
        .Field("textures", &RandomTextureRenderer::textures);
}
CD_REGISTER_COMPONENT(MaterialRenderQueue) {
    type.Field("renderQueue", &MaterialRenderQueue::renderQueue);
}
CD_REGISTER_COMPONENT(EmitRenderer) {
    // Sun::Start collects these materials once, so changing either field later does not alter
    // which material receives the glow. With useSharedMaterial on, the glow reaches other
    // renderers that use the same material.
    type.Field("materialIndex", &EmitRenderer::materialIndex)
        .Field("useSharedMaterial", &EmitRenderer::useSharedMaterial);
}

CD_REGISTER_COMPONENT(PolicePost) {
    using T = PolicePost;
    // The base registration brings in ColliderTrigger, whose trigger serves as the approach zone.
    // Of the state, only the three flags are listed; references such as Car, money and policeUI
    // are left out. IsCarStopped also picks the fine: with the default values Fine() gives 100
    // while it is true and 500 otherwise.
    type.Base<ColliderTrigger>()
        .Field("limitSpeed", &T::limitSpeed)
        .Field("speedLimitTicket", &T::speedLimitTicket)
        .Field("hitPolicemanTicket", &T::hitPolicemanTicket)
        .Field("mask", &T::mask)
        .Field("cars", &T::cars)
        .Field("carSpawn", &T::carSpawn)
        .Field("policemans", &T::policemans)
        .Field("policemanSpawn", &T::policemanSpawn)
        .Field("CarInPost", &T::CarInPost)
        .Field("IsCarStopped", &T::IsCarStopped)
        .Field("IsCriminalCaptired", &T::IsCriminalCaptired)
        .Operation("PayAndGo", &T::PayAndGo)
        .Operation("MoveCarToThePoliceStation", &T::MoveCarToThePoliceStation);
}
CD_REGISTER_COMPONENT(PolicePostTrigger) {
    type.Field("post", &PolicePostTrigger::post);
}
CD_REGISTER_COMPONENT(Policeman) {
    // Hit is overloaded, so the cast below is needed to pick the version without arguments. That
    // one passes a null weapon and a null hitter on to the full version.
    type.Field("defaultStage", &Policeman::defaultStage)
        .Field("caughtStage", &Policeman::caughtStage)
        .Field("stage", &Policeman::stage)
        .Operation("Hit", static_cast<void (Policeman::*)()>(&Policeman::Hit));
}
CD_REGISTER_COMPONENT(PoliceUI) {
    using T = PoliceUI;
    // The attached post is not registered, because AttachPost or OnPolicemanHit sets it during
    // play. The two reason ids are looked up as text keys and appear as written when no text is
    // found, so a wrong id shows up on the dialog.
    type.Field("log", &T::log)
        .Field("ui", &T::ui)
        .Field("image", &T::image)
        .Field("speedText", &T::speedText)
        .Field("speedLimitText", &T::speedLimitText)
        .Field("speedColorGradient", &T::speedColorGradient)
        .Field("stopUI", &T::stopUI)
        .Field("reasonText", &T::reasonText)
        .Field("priceText", &T::priceText)
        .Field("speedLimitReasonTextId", &T::speedLimitReasonTextId)
        .Field("hitPolicemanReasonTextId", &T::hitPolicemanReasonTextId)
        .Operation("OnPayButtonPressed", &T::OnPayButtonPressed)
        .Operation("OnSurrenderButtonPressed", &T::OnSurrenderButtonPressed);
}

CD_REGISTER_COMPONENT(StaticSoundManager) {
    using T = StaticSoundManager;
    type.Field("playOnStart", &T::playOnStart)
        .Field("musicLoop", &T::musicLoop)
        .Field("overrideLoop", &T::overrideLoop)
        .Field("destroyInstance", &T::destroyInstance)
        .Field("stopSound", &T::stopSound)
        .Field("insideCarVolume", &T::insideCarVolume)
        .Field("currentSoundIndex", &T::currentSoundIndex)
        .Operation("Play", &T::Play)
        .Operation("Pause", &T::Pause)
        .Operation("Stop", &T::Stop)
        .Operation("Reset", &T::Reset);
}
CD_REGISTER_COMPONENT(StaticAudioZone) {
    type.Field("volume", &StaticAudioZone::volume)
        .Field("insideCarVolume", &StaticAudioZone::insideCarVolume)
        .Field("distance", &StaticAudioZone::distance);
}
CD_REGISTER_COMPONENT(WaterScript) {
    type.Field("materialIndex", &WaterScript::materialIndex)
        .Field("texture", &WaterScript::texture)
        .Field("speed", &WaterScript::speed);
}

CD_REGISTER_COMPONENT(Civilian) {
    using T = Civilian;
    // As with the officer, the cast at the end selects the overload of Hit that takes no
    // arguments, the form that can be called by name alone.
    type.Field("updateDestinationDistance", &T::updateDestinationDistance)
        .Field("nextPointMaxDistance", &T::nextPointMaxDistance)
        .Field("pointMask", &T::pointMask)
        .Field("logCollisions", &T::logCollisions)
        .Field("alwaysAllive", &T::alwaysAllive)
        .Field("volume", &T::volume)
        .Field("dieSounds", &T::dieSounds)
        .Field("IsKnockedOut", &T::IsKnockedOut)
        .Field("stage", &T::stage)
        .Field("animSpeed", &T::animSpeed)
        .Field("getUpDelay", &T::getUpDelay)
        .Operation("Hit", static_cast<void (Civilian::*)()>(&Civilian::Hit));
}
// Registered with no fields: the name alone lets scene data refer to the component.
CD_REGISTER_COMPONENT(CivilianPoint) {}
CD_REGISTER_COMPONENT(CivilianRagdollPart) {}
CD_REGISTER_COMPONENT(CivilianController) {
    type.Base<BaseCityLifeController>().Field("points", &CivilianController::points);
}

}  // namespace game
