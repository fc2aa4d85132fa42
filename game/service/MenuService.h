#pragma once
// The garage of the main menu: tunes the car on the garage platform. Options are unlocked once
// by their lock kind (free, paid with money, or a rewarded video watched to the end) and stay
// unlocked; an unlocked option applies free from then on.
#include <optional>

#include "game/core/PlayerMoney.h"
#include "game/service/ServiceOptions.h"
#include "game/service/ServiceStation.h"

namespace game {

class MenuService : public ServiceStation {
public:
    std::string TypeName() const override { return "MenuService"; }

    engine::Ref<engine::Transform> carPlace;
    engine::Ref<PlayerMoney> money;

    // The option last chosen (a copy: the car's config may be rebuilt), or none.
    const std::optional<BaseConfig>& selectedConfig() const { return selectedConfig_; }

    void EnterService();
    void ExitService() override;
    void ApplyChanges() override;
    void OnExitCategory() override;
    void OnServiceCategoryChanged(CarServiceCategory* category) override;
    void OnCarRepairPressed() override {}
    void OnRewardVideoWatched() {}

    void SetEngine(int level) override;
    void SetSuspension(int level) override;
    void SetBrakes(int level) override;
    void SetChasisColor(int index) override;
    void SetGlassTint(float fraction) override;
    void SetWheel(int index) override;
    void SetWheelColor(int index) override;
    void SetFrontClirrens(float fraction) override;
    void SetRearClirrens(float fraction) override;
    void SetCarNumber(const std::string& text) override;
    void SetDoors(int index) override;

private:
    void Select(ServiceSlot slot, int index);
    void Finish(const BaseConfig& config);

    std::optional<BaseConfig> selectedConfig_;
    uint64_t visit_ = 0;  // a video that ends after the visit changed applies nothing
};

}  // namespace game
