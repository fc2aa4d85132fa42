/*
 * Runs a tuning visit in the menu garage. EnterService finds the car on the platform, the setters
 * pass each change to TuningBehaviour and keep a copy of the matching option in selectedConfig_,
 * and ApplyChanges settles that option by its lock. A free or paid option reaches Finish at once,
 * a video option only when the video's callback arrives. visit_ changes on entering and on
 * leaving, which lets a late callback tell that its visit is over.
 */
#include "game/service/MenuService.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/service/ServiceScreens.h"
#include "game/service/ServiceWorld.h"
#include "game/service/TuningController.h"

namespace game {

void MenuService::EnterService() {
    if (InService()) return;
    TuningController* tuned = nullptr;
    // Inactive children are passed over, so with several cars on the platform the first active one
    // that yields a TuningController is tuned.
    if (carPlace)
        for (engine::Transform* child : carPlace->children())
            if (child->gameObject()->activeSelf())
                if ((tuned = child->GetComponentInChildren<TuningController>(true))) break;
    if (!tuned) {
        engine::Log::Warning("MenuService : no car on the garage platform");
        return;
    }
    ++visit_;
    SetOrbitAutoRotate(false);
    BeginService(tuned);
    // The default anchor takes the camera's present pose before its category is shown, so the
    // orbit is turned to the angle the camera already has and the view does not jump.
    if (defaultCategory() && defaultCategory()->cameraPos && camTransform)
        defaultCategory()->cameraPos->SetPositionAndRotation(camTransform->position(),
                                                             camTransform->rotation());
    OnServiceCategoryChanged(defaultCategory());
    CloseOpenedParts();
    ServiceWorld::Send("enter_car_service");
}

void MenuService::ExitService() {
    if (!InService()) return;
    // Counted on leaving too, so a video started in this visit no longer matches when it ends.
    ++visit_;
    SetOrbitAutoRotate(true);
    EndService();
    SetOrbit(true);
    selectedConfig_.reset();
}

void MenuService::OnServiceCategoryChanged(CarServiceCategory* category) {
    if (category && category->ui) category->ui->UpdateUI();
    if (category && category->cameraPos) TurnOrbitTo(category->cameraPos->eulerAngles());
    ShowCategory(category);
}

void MenuService::OnExitCategory() {
    OnServiceCategoryChanged(defaultCategory());
    // With the choice dropped, ApplyChanges does nothing until a setter selects an option again.
    selectedConfig_.reset();
}

void MenuService::ApplyChanges() {
    if (!InService() || !selectedConfig_) return;
    // A copy, because the video callback below may run after selectedConfig_ has been reset or
    // replaced.
    BaseConfig chosen = *selectedConfig_;
    if (chosen.Unlocked()) return Finish(chosen);
    if (chosen.lockType == LockType::MONEY) {
        PlayerMoney* wallet =
            money ? money.Get() : engine::FindFirstObjectOfType<PlayerMoney>(true);
        if (wallet ? wallet->GetMoney(chosen.price) : false) return Finish(chosen);
        // With a wallet present, this is reached only after a refused payment and nothing more is
        // done here; the shop is opened from here only when no wallet was found.
        if (!wallet && PlayerMoney::showMoneyShop) PlayerMoney::showMoneyShop();
        return;
    }
    if (chosen.lockType == LockType::AD) {
        if (!ServiceWorld::showRewardedAd) return;
        // The callback tests this reference first, since the garage may be gone by the time the
        // video ends.
        engine::Ref<MenuService> self(this);
        uint64_t visit = visit_;
        ServiceWorld::showRewardedAd([self, visit, chosen] {
            if (!self) return;
            ServiceWorld::Send("tuning_unlocked", "id", chosen.ID);
            // The option stays unlocked even if the player left meanwhile; only the preview
            // of this visit is saved.
            if (self->visit_ != visit) return chosen.SetUnlocked(true);
            self->Finish(chosen);
        });
    }
}

// Common end of the free, paid and video paths. The unlock and the reset come before the event and
// the screen updates, so listeners and panels read the finished state.
void MenuService::Finish(const BaseConfig& config) {
    if (car()) car()->Save();
    config.SetUnlocked(true);
    selectedConfig_.reset();
    // Raised here as in the city, so a level bought in the garage advances the level unlocks.
    onChangesApplied.Invoke();
    // The screen's apply button and marks follow at once (a video ends outside any press).
    if (auto* menuUi = dynamic_cast<CarServiceMenuUI*>(screen.Get())) menuUi->OnChangedApplied();
    if (activeCategory() && activeCategory()->ui) activeCategory()->ui->UpdateUI();
}

// Finds the option behind a slot and index in the car's config. Without a car, a config or a
// matching option the earlier choice is cleared, so ApplyChanges cannot charge for a stale one.
void MenuService::Select(ServiceSlot slot, int index) {
    const TuningConfig* config = car() ? car()->config() : nullptr;
    const BaseConfig* option = config ? ServiceOptions::OptionFor(*config, slot, index) : nullptr;
    if (option)
        selectedConfig_ = *option;
    else
        selectedConfig_.reset();
}

void MenuService::SetEngine(int level) {
    // The qualified name calls the base version; unqualified, the setter would call itself. The
    // comma operator runs the change first and the selection second, as in the setters below.
    TuningBehaviour::SetEngine(level), Select(ServiceSlot::Engine, level);
}
void MenuService::SetSuspension(int level) {
    TuningBehaviour::SetSuspension(level), Select(ServiceSlot::Suspension, level);
}
void MenuService::SetBrakes(int level) {
    TuningBehaviour::SetBrakes(level), Select(ServiceSlot::Brakes, level);
}
void MenuService::SetChasisColor(int index) {
    TuningBehaviour::SetChasisColor(index), Select(ServiceSlot::ChasisColor, index);
}
void MenuService::SetGlassTint(float fraction) {
    // The tint is one option whatever its strength: fractions 0.3 and 0.8 both select index 0.
    TuningBehaviour::SetGlassTint(fraction), Select(ServiceSlot::GlassTint, 0);
}
void MenuService::SetWheel(int index) {
    TuningBehaviour::SetWheel(index), Select(ServiceSlot::Wheel, index);
}
void MenuService::SetWheelColor(int index) {
    TuningBehaviour::SetWheelColor(index), Select(ServiceSlot::WheelColor, index);
}
void MenuService::SetFrontClirrens(float fraction) {
    // Front and rear share the Clirrens slot, so moving either selects the same option.
    TuningBehaviour::SetFrontClirrens(fraction), Select(ServiceSlot::Clirrens, 0);
}
void MenuService::SetRearClirrens(float fraction) {
    TuningBehaviour::SetRearClirrens(fraction), Select(ServiceSlot::Clirrens, 0);
}
void MenuService::SetCarNumber(const std::string& text) {
    TuningBehaviour::SetCarNumber(text), Select(ServiceSlot::Number, 0);
}
void MenuService::SetDoors(int index) {
    TuningBehaviour::SetDoors(index), Select(ServiceSlot::Doors, index);
}

}  // namespace game
