// Scene data names of the camera components, their fields and bindable operations.
#include "engine/scene/TypeRegistry.h"
#include "game/camera/CameraTarget.h"
#include "game/camera/CameraTargetController.h"
#include "game/camera/CameraTargetManager.h"
#include "game/camera/LayerCullDistances.h"
#include "game/camera/MouseOrbitImproved.h"

namespace game {

// The strings are the keys used in scene data, so a C++ member can be renamed freely, but changing
// its string means changing the data too.
CD_REGISTER_COMPONENT(CameraTargetController) {
    using T = CameraTargetController;
    // Among the public fields, screenRect is the one left without a key.
    type.Field("target", &T::target)
        .Field("titleText", &T::titleText)
        .Field("distanceText", &T::distanceText)
        .Field("DisplayDistance", &T::DisplayDistance)
        .Field("cam", &T::cam)
        .Field("camTransform", &T::camTransform)
        .Field("rectTransform", &T::rectTransform)
        .Field("targetScreenPos", &T::targetScreenPos)
        .Field("correctScreenPos", &T::correctScreenPos)
        .Field("distance", &T::distance)
        .Field("screenOffset", &T::screenOffset);
}

CD_REGISTER_COMPONENT(CameraTargetManager) {
    // activeTargets has a key too, although ProjectTransform fills it at run time.
    type.Field("targetTemplate", &CameraTargetManager::targetTemplate)
        .Field("activeTargets", &CameraTargetManager::activeTargets);
}

CD_REGISTER_COMPONENT(CameraTarget) {
    using T = CameraTarget;
    // The key displayDistance is spelled with a small letter here and with a capital in
    // CameraTargetController, so the two must not be mixed up.
    type.Field("localized", &T::localized)
        .Field("title", &T::title)
        .Field("displayDistance", &T::displayDistance)
        .Field("scale", &T::scale)
        .Field("controller", &T::controller)
        .Field("manager", &T::manager);
}

CD_REGISTER_COMPONENT(MouseOrbitImproved) {
    using T = MouseOrbitImproved;
    // The goal angles, the eased angles and the timer values have keys beside the settings, so the
    // live orbit state is exposed as well. The operations UseTouch and AutoRotate bind to the
    // setters that take a bool, not to the getters of the same name.
    type.Field("useTouch", &T::useTouch)
        .Field("autoRotate", &T::autoRotate)
        .Field("target", &T::target)
        .Field("distance", &T::distance)
        .Field("speed", &T::speed)
        .Field("rotateSpeedX", &T::rotateSpeedX)
        .Field("rotateSpeedY", &T::rotateSpeedY)
        .Field("yMinLimit", &T::yMinLimit)
        .Field("yMaxLimit", &T::yMaxLimit)
        .Field("offsetRotation", &T::offsetRotation)
        .Field("x", &T::x)
        .Field("targetX", &T::targetX)
        .Field("y", &T::y)
        .Field("targetY", &T::targetY)
        .Field("isManualRotate", &T::isManualRotate)
        .Field("startTime", &T::startTime)
        .Field("endTime", &T::endTime)
        .Field("delay", &T::delay)
        .Field("initialAngles", &T::initialAngles)
        .Operation("Reset", &T::Reset)
        .Operation("ManualRotate", &T::ManualRotate)
        .Operation("UseTouch", &T::SetUseTouch)
        .Operation("AutoRotate", &T::SetAutoRotate);
}

// A record rather than a component, because LayerDistance is a plain struct held by value in the
// layerDistances list.
CD_REGISTER_RECORD(LayerDistance) {
    type.Field("name", &LayerDistance::name)
        .Field("mask", &LayerDistance::mask)
        .Field("distance", &LayerDistance::distance);
}

CD_REGISTER_COMPONENT(LayerCullDistances) {
    // cam may stay unset in the data: Awake then takes the camera on the same object.
    type.Field("cam", &LayerCullDistances::cam)
        .Field("layerDistances", &LayerCullDistances::layerDistances);
}

}  // namespace game
