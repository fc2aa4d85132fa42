// Scene data names for the UI components, their fields and bindable operations.
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// Before the components, so that their fields are described with the enum names.
const bool cdUiEnumsRegistered = [] {
    // These numbers repeat the enumerator values in Canvas.h by hand, so a change to either side
    // has to be made in both.
    RegisterEnum<CanvasScaleMode>("CanvasScaleMode",
                                  {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    RegisterEnum<ScreenMatchMode>("ScreenMatchMode",
                                  {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    // The enumerators after UpperLeft are numbered implicitly, so inserting one in Graphic.h
    // shifts those behind it and this table must follow. The value is row * 3 + column, counted
    // from the upper left: LowerCenter is 2 * 3 + 1 = 7.
    RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                            {"UpperCenter", 1},
                                            {"UpperRight", 2},
                                            {"MiddleLeft", 3},
                                            {"MiddleCenter", 4},
                                            {"MiddleRight", 5},
                                            {"LowerLeft", 6},
                                            {"LowerCenter", 7},
                                            {"LowerRight", 8}});
    RegisterEnum<ImageType>("ImageType",
                            {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    RegisterEnum<SliderDirection>(
        "SliderDirection",
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    // The value exists only so that the lambda can initialize a namespace-scope constant and
    // thereby run during static initialization. Such initializers run in order of definition
    // within one source file, so this block has to stay above the registrations that depend on it.
    return true;
}();

}  // namespace

// The fields are bound by member pointer and have no setter to check them. Bad numbers are dealt
// with on use instead: scaleFactor falls back to 1 for a reference size or constant factor that is
// not positive.
CD_REGISTER_COMPONENT(Canvas) {
    type.Field("scaleMode", &Canvas::scaleMode)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

// Alpha is kept as given and clamped when GroupStateOf reads it, so 1.5 counts as 1.
CD_REGISTER_COMPONENT(CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Only the inputs of the layout are listed. The size and screen rectangle are worked out from them
// and the parent on demand, so there is no stored result to load or keep in step.
CD_REGISTER_COMPONENT(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

// Described once here; Text and Image name this type as their base instead of repeating its
// fields.
CD_REGISTER_COMPONENT(Graphic) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// SetText here is a plain assignment with no limit and no event, unlike the operation of the same
// name on InputField.
CD_REGISTER_COMPONENT(Text) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Operation("SetText", &Text::SetText);
}

// SetFillAmount clamps before storing, while the field takes a value as it is. Readers go through
// fill(), which makes both routes agree: a stored 1.5 reads as 1.
CD_REGISTER_COMPONENT(Image) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Operation("SetFillAmount", &Image::SetFillAmount);
}

CD_REGISTER_COMPONENT(Selectable) {
    type.Field("interactable", &Selectable::interactable)
        .Operation("SetInteractable", &Selectable::SetInteractable);
}

// The event is registered as a field and the method as an operation, so Press can itself be bound
// as a target.
CD_REGISTER_COMPONENT(Button) {
    type.Base<Selectable>().Field("onClick", &Button::onClick).Operation("Press", &Button::Press);
}

// Both setters are offered, so a binding can choose whether the change is announced.
CD_REGISTER_COMPONENT(Toggle) {
    type.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn)
        .Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Operation("Press", &Toggle::Press);
}

CD_REGISTER_COMPONENT(ToggleGroup) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

CD_REGISTER_COMPONENT(Slider) {
    type.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

// Writing the text field directly skips Set, so neither the limit nor onValueChanged applies. Both
// operations go through Set and differ only in notifying: with a limit of 3, SetText stores "abcd"
// as "abc".
CD_REGISTER_COMPONENT(InputField) {
    type.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Operation("SetText", &InputField::SetText)
        .Operation("SetTextWithoutNotify", &InputField::SetTextWithoutNotify);
}

// The empty body is complete: a mask has no fields of its own and takes its clip from the object's
// rectangle and its enabled flag.
CD_REGISTER_COMPONENT(RectMask2D) {}

// The scroll position is not a field, because it is computed from the content and view rectangles;
// what persists is the content's anchoredPosition. Setting it is therefore offered through
// operations.
CD_REGISTER_COMPONENT(ScrollRect) {
    type.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Operation("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Operation("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

}  // namespace engine
