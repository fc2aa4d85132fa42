// Scene names of the replication components (cars, their lamps and sounds, scene objects).
#include "engine/scene/TypeRegistry.h"
#include "game/online/NameplateOverlay.h"
#include "game/online/NetworkAudio.h"
#include "game/online/NetworkCarController.h"
#include "game/online/NetworkConditionManager.h"
#include "game/online/NetworkNameplate.h"
#include "game/online/NetworkView.h"
#include "game/online/SceneReplication.h"

namespace game {

// Each string is the name a scene uses and the member pointer is where its value goes. Renaming a
// member leaves the scene name as it was; changing the string changes the name scenes must use.
CD_REGISTER_COMPONENT(NetworkView) {
    type.Field("sceneViewId", &NetworkView::sceneViewId);
}

CD_REGISTER_COMPONENT(NetworkSerializer) {
    type.Field("minimum", &NetworkSerializer::minimum)
        .Field("maximum", &NetworkSerializer::maximum)
        .Field("precision", &NetworkSerializer::precision);
}

// The alias T only shortens the member pointers; the registered names are the strings.
CD_REGISTER_COMPONENT(NetworkCarController) {
    using T = NetworkCarController;
    type.Field("layersToChange", &T::layersToChange)
        .Field("targetLayer", &T::targetLayer)
        .Field("selfPos", &T::selfPos)
        .Field("selfRot", &T::selfRot)
        .Field("rigVelocity", &T::rigVelocity)
        .Field("packedSize", &T::packedSize)
        .Field("lastCorrection", &T::lastCorrection)
        .Field("lastSnapped", &T::lastSnapped);
}

CD_REGISTER_COMPONENT(NetworkWheels) {
    type.Field("frontY", &NetworkWheels::frontY)
        .Field("rearY", &NetworkWheels::rearY)
        .Field("packedSize", &NetworkWheels::packedSize);
}

CD_REGISTER_COMPONENT(NetworkConditionManager) {
    using T = NetworkConditionManager;
    type.Field("Indicators", &T::Indicators)
        .Field("HeadLight", &T::HeadLight)
        .Field("BackLight", &T::BackLight)
        .Field("BrakeLight", &T::BrakeLight)
        .Field("RunningLight", &T::RunningLight)
        .Field("HornSound", &T::HornSound)
        .Field("BrakeSound", &T::BrakeSound);
}

CD_REGISTER_COMPONENT(NetworkLight) {
    // The string repeats the member's spelling exactly, and scene data that sets the field depends
    // on that spelling.
    type.Field("intencity", &NetworkLight::intencity);
}

CD_REGISTER_COMPONENT(NetworkEngineHighAudio) {
    type.Field("volume", &NetworkEngineHighAudio::volume)
        .Field("pitch", &NetworkEngineHighAudio::pitch);
}

CD_REGISTER_COMPONENT(NetworkEngineAudio) {
    type.Field("engineSpeed", &NetworkEngineAudio::engineSpeed);
}

// An empty body makes the type known by its name but offers no field to set.
CD_REGISTER_COMPONENT(NetworkAudioSource) {}

CD_REGISTER_COMPONENT(ProfileHolder) {
    type.Field("nicknameText", &ProfileHolder::nicknameText)
        .Field("avatarImage", &ProfileHolder::avatarImage)
        .Field("billboardCanvas", &ProfileHolder::billboardCanvas)
        .Field("nickname", &ProfileHolder::nickname)
        .Field("mine", &ProfileHolder::mine);
}

CD_REGISTER_COMPONENT(NameplateOverlay) {
    using T = NameplateOverlay;
    type.Field("maxDistance", &T::maxDistance)
        .Field("fontSize", &T::fontSize)
        .Field("textColor", &T::textColor)
        .Field("plateColor", &T::plateColor);
}

CD_REGISTER_COMPONENT(NetworkUtility) {
    type.Field("imagePlaceholder", &NetworkUtility::imagePlaceholder);
}

CD_REGISTER_COMPONENT(NetworkObject) {
    // The numbers repeat the enumerators of ObjectType in SceneReplication.h by hand, from
    // LocalOnly 0 to OnlySelf 5. An enumerator that is added or renumbered needs the same change
    // here, and also a case in NetworkObject::ActiveFor, which returns true for a value it has no
    // case for.
    engine::RegisterEnum<ObjectType>("ObjectType", {{"LocalOnly", 0},
                                                    {"NetworkOnly", 1},
                                                    {"NetworkLocal", 2},
                                                    {"NetworkOpponent", 3},
                                                    {"NetworkSwap", 4},
                                                    {"OnlySelf", 5}});
    // The receiver `type` is the registration object, while the string and the pointer name the
    // ObjectType member of NetworkObject. The template argument ties the field to the enum
    // registered just above.
    type.Field<ObjectType>("type", &NetworkObject::type);
}

// NetworkTransform and NetworkSun declare no data members of their own: they read and write the
// transform of the object they sit on.
CD_REGISTER_COMPONENT(NetworkTransform) {}
CD_REGISTER_COMPONENT(NetworkSun) {}

// `collisions` has no scene name because trigger events fill it at run time. A trigger made by
// OnlineFreeRide::Awake gets its mask from code instead of from a scene.
CD_REGISTER_COMPONENT(NetworkTrigger) {
    type.Base<ColliderTrigger>()
        .Field("mask", &NetworkTrigger::mask)
        .Field("Free", &NetworkTrigger::Free);
}

}  // namespace game
