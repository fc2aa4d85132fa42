// Scene data names of the panels, popups, HUD widgets and maps, their fields and operations.
#include "engine/scene/TypeRegistry.h"
#include "game/ui/ApplicationQuit.h"
#include "game/ui/AutoScrollRect.h"
#include "game/ui/FloatingMessage.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/InteractiveMap.h"
#include "game/ui/MapIcon.h"
#include "game/ui/Minimap.h"
#include "game/ui/TimedPopup.h"
#include "game/ui/UIPopup.h"
#include "game/ui/VirtualJoistick.h"
#include "game/ui/WidgetsRelay.h"
#include "game/ui/WidgetsSlider.h"
#include "game/ui/WidgetsText.h"
#include "game/ui/WidgetsToggle.h"

namespace game {

namespace {
// Connects scene data to panels, popups, maps and small widgets by tying string keys to C++
// members. Enum names come first, registered by a lambda whose bool result exists only so that it
// runs during static initialisation. Records such as GradientKey are plain values described field
// by field, while components may also offer operations and name a parent through Base. A key is a
// contract with existing scenes, so a renamed member keeps its old string.
const bool kPanelEnumsRegistered = [] {
    // Each pair ties a name to the enum's number, so the numbers have to match the C++ enum: UP is
    // 0 and DOWN is 1.
    engine::RegisterEnum<FloatingMessage::Direction>("FloatingMessage.Direction",
                                                     {{"UP", 0}, {"DOWN", 1}});
    // This enum sits at namespace level and has no prefix, which keeps it apart from
    // MinimapController.MapType below, a different enum with its own value names.
    engine::RegisterEnum<MapType>("MapType", {{"STATIC", 0}, {"DYNAMIC", 1}});
    engine::RegisterEnum<DisplayingValue>("DisplayingValue", {{"ZOOM", 0}});
    engine::RegisterEnum<AutoScrollRect::ScrollMode>("AutoScrollRect.ScrollMode",
                                                     {{"VERTICAL", 0}, {"HORIZONTAL", 1}});
    engine::RegisterEnum<MinimapController::MapType>("MinimapController.MapType",
                                                     {{"STATIC_MAP", 0}, {"DYNAMIC_MAP", 1}});
    engine::RegisterEnum<SliderText::SliderTextType>(
        "SliderText.SliderTextType",
        {{"NONE", 0}, {"PERCENT", 1}, {"SHOW_WITH_MAX", 2}, {"SHOW_VALUE_ONLY", 3}});
    return true;
}();
}  // namespace

CD_REGISTER_RECORD(GradientKey) {
    type.Field("time", &GradientKey::time).Field("color", &GradientKey::color);
}
CD_REGISTER_RECORD(ColorGradient) {
    type.Field("keys", &ColorGradient::keys);
}

CD_REGISTER_COMPONENT(GUIGroup) {
    using T = GUIGroup;
    // Show and Hide each have two overloads, so a plain &T::Show would be ambiguous and the casts
    // choose one. The form without arguments keeps the plain name, and the form taking a float
    // gets a second name, so that a scene can bind either.
    type.Field("autoShow", &T::autoShow)
        .Field("fade", &T::fade)
        .Field("fadeDuration", &T::fadeDuration)
        .Field("useScale", &T::useScale)
        .Field("minScale", &T::minScale)
        .Field("maxScale", &T::maxScale)
        .Field("group", &T::group)
        .Operation("Show", static_cast<void (T::*)()>(&T::Show))
        .Operation("Hide", static_cast<void (T::*)()>(&T::Hide))
        .Operation("ShowDelayed", static_cast<void (T::*)(float)>(&T::Show))
        .Operation("HideDelayed", static_cast<void (T::*)(float)>(&T::Hide))
        .Operation("SetVisible", &T::SetVisible);
}

CD_REGISTER_COMPONENT(ApplicationQuit) {
    // There is no state to load, only an action for a scene to bind.
    type.Operation("Quit", &ApplicationQuit::Quit);
}

CD_REGISTER_COMPONENT(GUIGroupKey) {
    type.Field("key", &GUIGroupKey::key).Field("group", &GUIGroupKey::group);
}

CD_REGISTER_COMPONENT(TimedPopup) {
    using T = TimedPopup;
    // timer has a key too, but PopupRoutine sets it to 0 before the fade-in, so a loaded value
    // does not shift the start. The canvas group has no key because OnEnable finds or adds it.
    type.Field("durationSeconds", &T::durationSeconds)
        .Field("fadeInTime", &T::fadeInTime)
        .Field("fadeOutTime", &T::fadeOutTime)
        .Field("timer", &T::timer);
}

CD_REGISTER_COMPONENT(InfiniteTimedPopup) {
    // The three durations come from TimedPopup; only the notification sent between two runs is
    // added.
    type.Base<TimedPopup>().Field("onPopupRestart", &InfiniteTimedPopup::onPopupRestart);
}

CD_REGISTER_COMPONENT(UIPopup) {
    using T = UIPopup;
    type.Field("popupTransform", &T::popupTransform)
        .Field("title", &T::title)
        .Field("message", &T::message)
        .Field("defaultTime", &T::defaultTime)
        .Field("defaultFadeTime", &T::defaultFadeTime);
}

CD_REGISTER_COMPONENT(FloatingMessage) {
    using T = FloatingMessage;
    type.Field("direction", &T::direction)
        .Field("maxOffset", &T::maxOffset)
        .Field("maxLifeTime", &T::maxLifeTime)
        .Field("alpha", &T::alpha);
}

// A record, not a component: it pairs two transform links and lives as a value inside whatever
// holds it.
CD_REGISTER_RECORD(GPSPoint) {
    type.Field("pos3dTransform", &GPSPoint::pos3dTransform)
        .Field("pos2dTransform", &GPSPoint::pos2dTransform);
}

CD_REGISTER_COMPONENT(InteractiveMap) {
    using T = InteractiveMap;
    // The word type has two roles here: the variable is the registration object, while the key and
    // &T::type further down are the map's own field.
    type.Field("target", &T::target)
        .Field("mapSprite", &T::mapSprite)
        .Field("type", &T::type)
        .Field("bottomLeft", &T::bottomLeft)
        .Field("topRight", &T::topRight)
        .Field("rotationOffset", &T::rotationOffset)
        .Field("maskRect", &T::maskRect)
        .Field("minimapRect", &T::minimapRect)
        .Field("positionRect", &T::positionRect)
        .Field("legendIcons", &T::legendIcons)
        .Field("container", &T::container)
        .Field("objectTemplate", &T::objectTemplate)
        .Field("maxZoomFactor", &T::maxZoomFactor)
        .Field("defaultZoomFactor", &T::defaultZoomFactor)
        .Field("zoomSpeed", &T::zoomSpeed)
        .Field("moveSpeed", &T::moveSpeed)
        .Field("maxOffset", &T::maxOffset)
        .Field("zoomTime", &T::zoomTime)
        .Field("calculateOnPhysicsStep", &T::calculateOnPhysicsStep)
        .Operation("ZoomIn", &T::ZoomIn)
        .Operation("ZoomOut", &T::ZoomOut)
        .Operation("Gesture_onZoom", &T::Gesture_onZoom);
}

CD_REGISTER_COMPONENT(MapText) {
    type.Field("valueToDisplay", &MapText::valueToDisplay)
        .Field("format", &MapText::format)
        .Field("text", &MapText::text)
        .Field("map", &MapText::map);
}

CD_REGISTER_COMPONENT(MapProjectable) {
    using T = MapProjectable;
    type.Field("mainMap", &T::mainMap)
        .Field("additionalMaps", &T::additionalMaps)
        .Field("color", &T::color)
        .Field("icon", &T::icon)
        .Field("holdInMap", &T::holdInMap)
        .Field("scale", &T::scale)
        .Field("selfTransform", &T::selfTransform);
}
// Adds no keys, but its own entry lets scenes name this type while the fields come from
// MapProjectable.
CD_REGISTER_COMPONENT(PlaceMapProjectable) {
    type.Base<MapProjectable>();
}
CD_REGISTER_COMPONENT(CarMapProjectable) {
    type.Base<MapProjectable>();
}

CD_REGISTER_COMPONENT(MinimapController) {
    using T = MinimapController;
    // mapType uses the enum nested in this class, so its value names are STATIC_MAP and
    // DYNAMIC_MAP, not the STATIC and DYNAMIC of the namespace-level MapType.
    type.Field("target", &T::target)
        .Field("mapType", &T::mapType)
        .Field("minimapRect", &T::minimapRect)
        .Field("positionRect", &T::positionRect)
        .Field("rotationOffset", &T::rotationOffset)
        .Field("positionOffset", &T::positionOffset)
        .Field("scaleFactor", &T::scaleFactor)
        .Field("drawPath", &T::drawPath)
        .Field("pathGraphic", &T::pathGraphic);
}

CD_REGISTER_COMPONENT(MinimapPathGraphic) {
    // color and raycastTarget are inherited and are listed directly, as this entry names no
    // parent. pathPoint is also written by DrawPoint; a loaded value other than zero is added at
    // the next mesh fill and then cleared.
    type.Field("color", &MinimapPathGraphic::color)
        .Field("raycastTarget", &MinimapPathGraphic::raycastTarget)
        .Field("pathColor", &MinimapPathGraphic::pathColor)
        .Field("pathPoint", &MinimapPathGraphic::pathPoint);
}

CD_REGISTER_COMPONENT(BillboardObject) {
    using T = BillboardObject;
    // selfTransform and mainTransform have no keys because Awake fills them, taking
    // customTransform for mainTransform only when useCustomTransform is on and the link is set.
    type.Field("useCustomTransform", &T::useCustomTransform)
        .Field("customTransform", &T::customTransform)
        .Field("lookTransform", &T::lookTransform)
        .Field("freezeX", &T::freezeX)
        .Field("freezeY", &T::freezeY)
        .Field("freezeZ", &T::freezeZ);
}

CD_REGISTER_COMPONENT(VirtualJoistick) {
    using T = VirtualJoistick;
    // The spelling joistick is part of the key and of the type name, so changing it here would
    // break the match with scenes that use it.
    type.Field("joistick", &T::joistick)
        .Field("thumb", &T::thumb)
        .Field("onPositionUpdate", &T::onPositionUpdate)
        .Field("useKeyboardInputInEditor", &T::useKeyboardInputInEditor);
}

CD_REGISTER_COMPONENT(SliderTimer) {
    using T = SliderTimer;
    // StartTimer has two overloads, told apart by the casts; the one taking a float is bound as
    // StartTimerSeconds.
    type.Field("seconds", &T::seconds)
        .Field("inverse", &T::inverse)
        .Field("inverseTimer", &T::inverseTimer)
        .Field("timerText", &T::timerText)
        .Field("onStarted", &T::onStarted)
        .Field("onFinished", &T::onFinished)
        .Operation("StartTimer", static_cast<void (T::*)()>(&T::StartTimer))
        .Operation("StartTimerSeconds", static_cast<void (T::*)(float)>(&T::StartTimer))
        .Operation("StopTimer", &T::StopTimer);
}

CD_REGISTER_COMPONENT(SliderText) {
    type.Field("type", &SliderText::type)
        .Field("integerOnly", &SliderText::integerOnly)
        .Field("format", &SliderText::format)
        .Field("gradient", &SliderText::gradient);
}
CD_REGISTER_COMPONENT(SliderFillGradient) {
    type.Field("gradient", &SliderFillGradient::gradient);
}
CD_REGISTER_COMPONENT(ImageFillGradient) {
    type.Field("gradient", &ImageFillGradient::gradient);
}

CD_REGISTER_COMPONENT(ToggleGroupSelection) {
    type.Field("prefsTag", &ToggleGroupSelection::prefsTag)
        .Operation("SetSelectedToggle", &ToggleGroupSelection::SetSelectedToggle);
}
CD_REGISTER_COMPONENT(ToggleScaler) {
    type.Field("defaultScale", &ToggleScaler::defaultScale)
        .Field("selectedScale", &ToggleScaler::selectedScale)
        .Field("fadeSpeed", &ToggleScaler::fadeSpeed);
}
CD_REGISTER_COMPONENT(ToggleText) {
    type.Field("fadeSpeed", &ToggleText::fadeSpeed).Field("gradient", &ToggleText::gradient);
}
CD_REGISTER_COMPONENT(RatingBar) {
    // ChangeRating and CleanRating are inputs for a scene to bind to, and onRatingChanged is the
    // output that others can listen to.
    type.Field("onRatingChanged", &RatingBar::onRatingChanged)
        .Operation("ChangeRating", &RatingBar::ChangeRating)
        .Operation("CleanRating", &RatingBar::CleanRating);
}

CD_REGISTER_COMPONENT(DotAnimationText) {
    type.Field("dots", &DotAnimationText::dots).Field("updateTime", &DotAnimationText::updateTime);
}
// The empty body still registers the type, so scenes can name the component although it has no
// settings here.
CD_REGISTER_COMPONENT(TimerText) {}
CD_REGISTER_COMPONENT(AutoScrollRect) {
    using T = AutoScrollRect;
    type.Field("mode", &T::mode)
        .Field("speed", &T::speed)
        .Field("bias", &T::bias)
        .Field("forward", &T::forward);
}
CD_REGISTER_COMPONENT(RandomImage) {
    type.Field("images", &RandomImage::images)
        .Operation("RefreshImage", &RandomImage::RefreshImage);
}
CD_REGISTER_COMPONENT(LocalizedFormatText) {
    type.Field("formatId", &LocalizedFormatText::formatId).Field("arg", &LocalizedFormatText::arg);
}
CD_REGISTER_COMPONENT(ApplicationNameText) {}
CD_REGISTER_COMPONENT(RenderVisibility) {
    type.Field("onVisibilityChanged", &RenderVisibility::onVisibilityChanged);
}
CD_REGISTER_COMPONENT(ColliderEventTrigger) {
    // Three separate notifications, so a scene can bind one without the others. ColliderTrigger is
    // another type, registered only in builds with engine/physics.
    type.Field("onEnter", &ColliderEventTrigger::onEnter)
        .Field("onStay", &ColliderEventTrigger::onStay)
        .Field("onExit", &ColliderEventTrigger::onExit);
}

}  // namespace game
