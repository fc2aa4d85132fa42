// Scene data names of the service stations, their categories and the gas station.
#include "engine/scene/TypeRegistry.h"
#include "game/service/CarService.h"
#include "game/service/CurrentCarArea.h"
#include "game/service/GasStation.h"
#include "game/service/MenuService.h"
#include "game/service/ServiceScreens.h"

namespace game {

// The strings are the names scene data uses, so changing one cuts off scenes that hold the old
// name, while a C++ member can be renamed freely if its string stays. Field exposes a data member
// or event, Operation a method.
CD_REGISTER_COMPONENT(CarServiceCategoryUI) {
    // UpdateUI does nothing but raise onUpdateCategory, so a panel's refresh consists of whatever
    // listens to that event.
    type.Field("button", &CarServiceCategoryUI::button)
        .Field("ui", &CarServiceCategoryUI::ui)
        .Field("main", &CarServiceCategoryUI::main)
        .Field("onUpdateCategory", &CarServiceCategoryUI::onUpdateCategory)
        .Operation("UpdateUI", &CarServiceCategoryUI::UpdateUI)
        .Operation("SetVisible", &CarServiceCategoryUI::SetVisible);
}

// The event onServiceCategoryChanged is static, shared by all categories, and so is not a field of
// one. OnEnable already connects the selector button to SetCategoryVisible; binding the same
// button to the operation in a scene would raise the event twice per press.
CD_REGISTER_COMPONENT(CarServiceCategory) {
    type.Field("ui", &CarServiceCategory::ui)
        .Field("useRotation", &CarServiceCategory::useRotation)
        .Field("cameraPos", &CarServiceCategory::cameraPos)
        .Field("isDefault", &CarServiceCategory::isDefault)
        .Operation("SetCategoryVisible", &CarServiceCategory::SetCategoryVisible);
}

// Members such as camTransform, screen and onChangesApplied are inherited, yet they are listed by
// hand because no Base call is made here. A member added to the station base therefore needs its
// own line in both this list and the one for MenuService.
CD_REGISTER_COMPONENT(CarService) {
    using T = CarService;
    // SetDoorOpened takes a bool and EnterService takes nothing, which matches the onCarInside and
    // onCarEntered events of CurrentCarArea: the forecourt can drive the door and the bay can
    // start the service.
    type.Field("door", &T::door)
        .Field("carPlace", &T::carPlace)
        .Field("repairCategory", &T::repairCategory)
        .Field("camTransform", &T::camTransform)
        .Field("ui", &T::ui)
        .Field("screen", &T::screen)
        .Field("money", &T::money)
        .Field("onChangesApplied", &T::onChangesApplied)
        .Operation("EnterService", &T::EnterService)
        .Operation("ExitService", &T::ExitService)
        .Operation("ApplyChanges", &T::ApplyChanges)
        .Operation("OnCarRepairPressed", &T::OnCarRepairPressed)
        .Operation("OnExitCategory", &T::OnExitCategory)
        .Operation("SetDoorOpened", &T::SetDoorOpened)
        .Operation("OnRotateCamera", &T::OnRotateCamera)
        .Operation("SetEngine", &T::SetEngine)
        .Operation("SetSuspension", &T::SetSuspension)
        .Operation("SetBrakes", &T::SetBrakes)
        .Operation("SetChasisColor", &T::SetChasisColor)
        .Operation("SetGlassTint", &T::SetGlassTint)
        .Operation("SetWheel", &T::SetWheel)
        .Operation("SetWheelColor", &T::SetWheelColor)
        .Operation("SetFrontClirrens", &T::SetFrontClirrens)
        .Operation("SetRearClirrens", &T::SetRearClirrens)
        .Operation("SetCarNumber", &T::SetCarNumber)
        .Operation("SetDoors", &T::SetDoors);
}

// The chosen option and the visit counter are left out on purpose of use: they are state of a
// running visit, set by EnterService, the setters and Finish, and have no meaning in scene data.
CD_REGISTER_COMPONENT(MenuService) {
    using T = MenuService;
    // OnCarRepairPressed and OnRewardVideoWatched have empty bodies in MenuService, so a scene may
    // bind them but the calls change nothing; a watched video is settled by the callback in
    // ApplyChanges.
    type.Field("carPlace", &T::carPlace)
        .Field("camTransform", &T::camTransform)
        .Field("ui", &T::ui)
        .Field("screen", &T::screen)
        .Field("money", &T::money)
        .Field("onChangesApplied", &T::onChangesApplied)
        .Operation("EnterService", &T::EnterService)
        .Operation("ExitService", &T::ExitService)
        .Operation("ApplyChanges", &T::ApplyChanges)
        .Operation("OnExitCategory", &T::OnExitCategory)
        .Operation("OnCarRepairPressed", &T::OnCarRepairPressed)
        .Operation("OnRewardVideoWatched", &T::OnRewardVideoWatched)
        .Operation("OnRotateCamera", &T::OnRotateCamera)
        .Operation("SetEngine", &T::SetEngine)
        .Operation("SetSuspension", &T::SetSuspension)
        .Operation("SetBrakes", &T::SetBrakes)
        .Operation("SetChasisColor", &T::SetChasisColor)
        .Operation("SetGlassTint", &T::SetGlassTint)
        .Operation("SetWheel", &T::SetWheel)
        .Operation("SetWheelColor", &T::SetWheelColor)
        .Operation("SetFrontClirrens", &T::SetFrontClirrens)
        .Operation("SetRearClirrens", &T::SetRearClirrens)
        .Operation("SetDoors", &T::SetDoors);
}

// A record, like PaintMaterial, rather than a component.
CD_REGISTER_RECORD(PriceMark) {
    type.Field("ui", &PriceMark::ui).Field("text", &PriceMark::text);
}

CD_REGISTER_COMPONENT(ServiceButton) {
    type.Field("button", &ServiceButton::button)
        .Field("image", &ServiceButton::image)
        .Field("money", &ServiceButton::money)
        .Field("free", &ServiceButton::free)
        .Field("ad", &ServiceButton::ad);
}

CD_REGISTER_COMPONENT(ServiceApplyButton) {
    type.Field("price", &ServiceApplyButton::price)
        .Field("text", &ServiceApplyButton::text)
        .Field("ad", &ServiceApplyButton::ad);
}

// One list for both service screens. It is a template because the builder and the member pointers
// depend on the screen type, so each name below must exist in CarServiceUI and in
// CarServiceMenuUI, or the calls further down fail to compile.
template <typename T>
void ScreenFields(engine::TypeBuilder<T>& type) {
    // Spelling counts, including the three t's of currentButttonColor: the string is the key in
    // scene data, and altering it alone would leave the field unset for scenes that use the
    // present one.
    type.Field("baseUI", &T::baseUI)
        .Field("repair", &T::repair)
        .Field("categories", &T::categories)
        .Field("chasisColor", &T::chasisColor)
        .Field("wheels", &T::wheels)
        .Field("wheelsColor", &T::wheelsColor)
        .Field("glassTint", &T::glassTint)
        .Field("clirrens", &T::clirrens)
        .Field("doors", &T::doors)
        .Field("engine", &T::engine)
        .Field("suspension", &T::suspension)
        .Field("brakes", &T::brakes)
        .Field("number", &T::number)
        .Field("selectedButtonColor", &T::selectedButtonColor)
        .Field("currentButttonColor", &T::currentButttonColor)
        .Field("defaultButtonColor", &T::defaultButtonColor)
        .Field("applyButton", &T::applyButton)
        .Field("frontClirrens", &T::frontClirrens)
        .Field("rearClirrens", &T::rearClirrens)
        .Field("glassTintSlider", &T::glassTintSlider)
        .Field("numberField", &T::numberField)
        .Field("service", &T::service)
        .Operation("UpdateCategory", &T::UpdateCategory)
        .Operation("OnExitPressed", &T::OnExitPressed)
        .Operation("OnApplyPressed", &T::OnApplyPressed)
        .Operation("OnExitCategoryPressed", &T::OnExitCategoryPressed)
        .Operation("OnCarRepairPressed", &T::OnCarRepairPressed)
        .Operation("UpdateColorsUI", &T::UpdateColorsUI)
        .Operation("UpdateWheelsUI", &T::UpdateWheelsUI)
        .Operation("UpdateWheelsColorUI", &T::UpdateWheelsColorUI)
        .Operation("UpdateDoorsUI", &T::UpdateDoorsUI)
        .Operation("UpdateEngineUI", &T::UpdateEngineUI)
        .Operation("UpdateSuspensionUI", &T::UpdateSuspensionUI)
        .Operation("UpdateBrakesUI", &T::UpdateBrakesUI)
        .Operation("SetFrontClirrens", &T::SetFrontClirrens)
        .Operation("SetRearClirrens", &T::SetRearClirrens)
        .Operation("SetGlassTint", &T::SetGlassTint)
        .Operation("SetCarNumber", &T::SetCarNumber);
}

// Has only the shared members. Something that exists in this screen alone belongs here after the
// call, not in ScreenFields.
CD_REGISTER_COMPONENT(CarServiceUI) {
    ScreenFields(type);
}

CD_REGISTER_COMPONENT(CarServiceMenuUI) {
    ScreenFields(type);
    // MenuService::Finish already calls OnChangedApplied directly, right after raising
    // onChangesApplied; a scene that also binds the two would run it twice for each applied
    // option.
    type.Field("adVideoDialog", &CarServiceMenuUI::adVideoDialog)
        .Operation("OnChangedApplied", &CarServiceMenuUI::OnChangedApplied)
        .Operation("UpdateServiceButton", &CarServiceMenuUI::UpdateServiceButton);
}

// The step time is a constant, so refuelSpeed alone sets the pace. At its default of 1 each step
// adds 0.3, so an empty tank goes 0.3, 0.6, 0.9 and is full with the fourth step, about 1.2 s in
// all, leaving aside fuel burned meanwhile.
CD_REGISTER_COMPONENT(GasStation) {
    type.Field("refuelSpeed", &GasStation::refuelSpeed)
        .Field("onRefuellingStateChanged", &GasStation::onRefuellingStateChanged)
        .Operation("OnCarInPlace", &GasStation::OnCarInPlace);
}

// One arrival raises onCarInside with true and then onCarEntered; one departure raises onCarInside
// with false and then onCarLeft. Bind an action to one of the pair, or it runs twice.
CD_REGISTER_COMPONENT(CurrentCarArea) {
    type.Field("onCarInside", &CurrentCarArea::onCarInside)
        .Field("onCarEntered", &CurrentCarArea::onCarEntered)
        .Field("onCarLeft", &CurrentCarArea::onCarLeft);
}

// Names GUIGroup as its base, unlike the stations above. The dialog needs two bindings in the
// scene: the button's press to OnButtonClick, and the wanted action to onClick, which that
// operation raises.
CD_REGISTER_COMPONENT(GasStationPaymentDialog) {
    type.Base<GUIGroup>()
        .Field("priceText", &GasStationPaymentDialog::priceText)
        .Field("onClick", &GasStationPaymentDialog::onClick)
        .Operation("OnButtonClick", &GasStationPaymentDialog::OnButtonClick)
        .Operation("SetVisible", &GasStationPaymentDialog::SetVisible);
}

}  // namespace game
