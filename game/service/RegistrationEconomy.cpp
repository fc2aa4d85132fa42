// Scene data names of the service stations, their categories and the gas station.
#include "engine/scene/TypeRegistry.h"
#include "game/service/CarService.h"
#include "game/service/GasStation.h"
#include "game/service/MenuService.h"

namespace game {

CD_REGISTER_COMPONENT(CarServiceCategoryUI) {
    type.Field("button", &CarServiceCategoryUI::button)
        .Field("ui", &CarServiceCategoryUI::ui)
        .Field("main", &CarServiceCategoryUI::main)
        .Field("onUpdateCategory", &CarServiceCategoryUI::onUpdateCategory)
        .Operation("UpdateUI", &CarServiceCategoryUI::UpdateUI)
        .Operation("SetVisible", &CarServiceCategoryUI::SetVisible);
}

CD_REGISTER_COMPONENT(CarServiceCategory) {
    type.Field("ui", &CarServiceCategory::ui)
        .Field("useRotation", &CarServiceCategory::useRotation)
        .Field("cameraPos", &CarServiceCategory::cameraPos)
        .Field("isDefault", &CarServiceCategory::isDefault)
        .Operation("SetCategoryVisible", &CarServiceCategory::SetCategoryVisible);
}

CD_REGISTER_COMPONENT(CarService) {
    using T = CarService;
    type.Field("door", &T::door)
        .Field("carPlace", &T::carPlace)
        .Field("repairCategory", &T::repairCategory)
        .Field("camTransform", &T::camTransform)
        .Field("ui", &T::ui)
        .Field("money", &T::money)
        .Field("onChangesApplied", &T::onChangesApplied)
        .Operation("EnterService", &T::EnterService)
        .Operation("ExitService", &T::ExitService)
        .Operation("ApplyChanges", &T::ApplyChanges)
        .Operation("OnCarRepairPressed", &T::OnCarRepairPressed)
        .Operation("OnExitCategory", &T::OnExitCategory)
        .Operation("SetDoorOpened", &T::SetDoorOpened)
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

CD_REGISTER_COMPONENT(MenuService) {
    using T = MenuService;
    type.Field("carPlace", &T::carPlace)
        .Field("camTransform", &T::camTransform)
        .Field("ui", &T::ui)
        .Field("money", &T::money)
        .Field("onChangesApplied", &T::onChangesApplied)
        .Operation("EnterService", &T::EnterService)
        .Operation("ExitService", &T::ExitService)
        .Operation("ApplyChanges", &T::ApplyChanges)
        .Operation("OnExitCategory", &T::OnExitCategory)
        .Operation("OnCarRepairPressed", &T::OnCarRepairPressed)
        .Operation("OnRewardVideoWatched", &T::OnRewardVideoWatched)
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

CD_REGISTER_COMPONENT(GasStation) {
    type.Field("refuelSpeed", &GasStation::refuelSpeed)
        .Field("onRefuellingStateChanged", &GasStation::onRefuellingStateChanged)
        .Operation("OnCarInPlace", &GasStation::OnCarInPlace);
}

CD_REGISTER_COMPONENT(GasStationPaymentDialog) {
    type.Base<GUIGroup>()
        .Field("priceText", &GasStationPaymentDialog::priceText)
        .Field("onClick", &GasStationPaymentDialog::onClick)
        .Operation("OnButtonClick", &GasStationPaymentDialog::OnButtonClick)
        .Operation("SetVisible", &GasStationPaymentDialog::SetVisible);
}

}  // namespace game
