// Scene data names of the interaction components, their fields and bindable operations.
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/ButtonThumbs.h"
#include "game/ui/InteractiveCanvas.h"
#include "game/ui/InteractiveObject.h"
#include "game/ui/InteractiveTransform.h"
#include "game/ui/ThumbWidgets.h"
#include "game/ui/ToggleThumbs.h"

namespace game {

using engine::Color;
using engine::Notification;
using engine::Vector3;

// Ties each string used in scene data to a C++ member, so a string must stay as it is even when
// its member is renamed. A component lists its own members and points to its parent with Base, so
// the chain from CarPartThumb through ButtonThumb and DependedInteractiveThumb to InteractiveThumb
// is made of four short entries. Where two components have the same members but no registered
// parent that holds them, the names are listed in both.
CD_REGISTER_COMPONENT(InteractiveObject) {
    type.Field("time", &InteractiveObject::time)
        .Field("onInteract", &InteractiveObject::onInteract)
        .Operation("DoInteraction", &InteractiveObject::DoInteraction);
}

// Has no names of its own: it is the registered parent between InteractiveObject and
// InteractiveCarPart.
CD_REGISTER_COMPONENT(DependableInteractiveObject) {
    type.Base<InteractiveObject>();
}

// Members of the shared swinging behaviour are named through the concrete class.
CD_REGISTER_COMPONENT(InteractiveTransform) {
    using T = InteractiveTransform;
    // For an inherited member, &T::name has the type of the class that declares it, not of T. With
    // the value type given explicitly, it need not be deduced from that pointer, which can then
    // convert to a member pointer of T.
    type.Base<InteractiveObject>()
        .Field<bool>("rotateOnInteract", &T::rotateOnInteract)
        .Field<bool>("moveOnInteract", &T::moveOnInteract)
        .Field<Vector3>("targetLocalPosition", &T::targetLocalPosition)
        .Field<Vector3>("targetLocalRotation", &T::targetLocalRotation);
}

CD_REGISTER_COMPONENT(InteractiveCarPart) {
    using T = InteractiveCarPart;
    // Its registered parents do not include InteractiveTransform, so the four move and rotate
    // names are repeated here; a new shared name has to be added in both places.
    type.Base<DependableInteractiveObject>()
        .Field<bool>("moveOnInteract", &T::moveOnInteract)
        .Field<Vector3>("targetLocalPosition", &T::targetLocalPosition)
        .Field<bool>("rotateOnInteract", &T::rotateOnInteract)
        .Field<Vector3>("targetLocalRotation", &T::targetLocalRotation)
        .Operation("Reset", &T::Reset);
}

CD_REGISTER_COMPONENT(InteractiveThumb) {
    type.Field("thumbTemplate", &InteractiveThumb::thumbTemplate)
        .Field("ignoreCanvasAlpha", &InteractiveThumb::ignoreCanvasAlpha)
        .Field("attachedObject", &InteractiveThumb::attachedObject)
        .Field("scale", &InteractiveThumb::scale)
        .Operation("Show", &InteractiveThumb::Show)
        .Operation("Hide", &InteractiveThumb::Hide)
        .Operation("SetVisible", &InteractiveThumb::SetVisible);
}

CD_REGISTER_COMPONENT(DependedInteractiveThumb) {
    type.Base<InteractiveThumb>().Field("dependedObject",
                                        &DependedInteractiveThumb::dependedObject);
}

CD_REGISTER_COMPONENT(InteractiveButtonThumb) {
    using T = InteractiveButtonThumb;
    type.Base<InteractiveThumb>()
        .Field<std::string>("buttonSprite", &T::buttonSprite)
        .Field<bool>("useCustomColor", &T::useCustomColor)
        .Field<Color>("customColor", &T::customColor)
        .Field<Notification<>>("onClick", &T::onClick);
}

CD_REGISTER_COMPONENT(ButtonThumb) {
    using T = ButtonThumb;
    // InteractiveButtonThumb is not in this chain, so its four names appear again and have to be
    // kept the same in both entries.
    type.Base<DependedInteractiveThumb>()
        .Field<std::string>("buttonSprite", &T::buttonSprite)
        .Field<bool>("useCustomColor", &T::useCustomColor)
        .Field<Color>("customColor", &T::customColor)
        .Field<Notification<>>("onClick", &T::onClick);
}

CD_REGISTER_COMPONENT(CarPartThumb) {
    type.Base<ButtonThumb>().Field("visibleOnOpenDepended", &CarPartThumb::visibleOnOpenDepended);
}

CD_REGISTER_COMPONENT(InteractiveToggleThumb) {
    using T = InteractiveToggleThumb;
    type.Base<InteractiveThumb>()
        .Field("buttonSprite", &T::buttonSprite)
        .Field("imageColor", &T::imageColor)
        .Field("checkMarkColor", &T::checkMarkColor)
        .Field("defaultValue", &T::defaultValue)
        .Field("onValueChanged", &T::onValueChanged)
        .Operation("SetValueWithoutNotify", &T::SetValueWithoutNotify);
}

CD_REGISTER_COMPONENT(InteractiveThumbButton) {
    // The Button control has no field: button() finds it on the same object, so only the image has
    // to be linked in the scene.
    type.Field("image", &InteractiveThumbButton::image);
}

CD_REGISTER_COMPONENT(InteractiveThumbToggle) {
    type.Field("image", &InteractiveThumbToggle::image);
}

CD_REGISTER_COMPONENT(InteractiveCanvas) {
    type.Field("defaultThumbTemplate", &InteractiveCanvas::defaultThumbTemplate)
        .Field("container", &InteractiveCanvas::container)
        .Operation("SetInteractiveUIVisible", &InteractiveCanvas::SetInteractiveUIVisible)
        .Operation("HighlightInteractiveElements",
                   &InteractiveCanvas::HighlightInteractiveElements);
}

}  // namespace game
