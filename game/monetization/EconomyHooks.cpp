#include "game/monetization/EconomyHooks.h"

#include <memory>

#include "engine/character/CharacterMotor.h"
#include "engine/runtime/GameObject.h"
#include "game/monetization/AdsShower.h"
#include "game/monetization/ShopScreens.h"
#include "game/service/ServiceWorld.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Gasoline.h"
#include "game/vehicles/RewardedVideo.h"

namespace game {

void InstallEconomyHooks() {
    ServiceWorld::currentCar = []() -> engine::GameObject* {
        GameController* gc = GameController::Instance();
        return gc && gc->CurrentCar.valid() ? gc->CurrentCar.gameObject.Get() : nullptr;
    };
    ServiceWorld::walkingPlayer = []() -> engine::GameObject* {
        GameController* gc = GameController::Instance();
        return gc && gc->player ? gc->player->gameObject() : nullptr;
    };
    ServiceWorld::fuelOf = [](engine::GameObject& car) -> FuelTank {
        Gasoline* g = car.GetComponentInChildren<Gasoline>(true);
        if (!g) return {};
        engine::Ref<Gasoline> tank(g);
        return {[tank] { return tank ? tank->gasoline : 1.0f; },
                [tank](float amount) {
                    if (tank) tank->Refuel(amount);
                }};
    };
    // The service lights the car from straight above; the sun's own angles come back on exit.
    ServiceWorld::serviceLighting = [](bool inService) {
        static engine::Vector3 sunEulers;
        engine::GameObject* sun = engine::GameObject::Find("Sun");
        if (!sun) return;
        if (inService) {
            sunEulers = sun->transform()->eulerAngles();
            sun->transform()->SetEulerAngles({90, 0, 0});
        } else {
            sun->transform()->SetEulerAngles(sunEulers);
        }
    };
    ServiceWorld::showRewardedAd = [](std::function<void()> watched) {
        return AdsShower::ShowRewardedAd(AdsType::USE_ORDER, std::move(watched));
    };
    // The fuel display's refuel button (anywhere, and the pump's payment dialog) plays a real
    // rewarded video: fuel only for one watched to the end.
    RewardedVideo::provider = [](std::function<void(bool)> done) {
        auto finished = std::make_shared<std::function<void(bool)>>(std::move(done));
        if (!AdsShower::ShowRewardedAd(AdsType::USE_ORDER,
                                       [finished] {
                                           if (*finished) (*finished)(true);
                                       }) &&
            *finished)
            (*finished)(false);
    };
    // Any payment that fails anywhere opens the scene's money shop (nothing when it has none).
    PlayerMoney::showMoneyShop = [] { ShopBehaviour::Show(); };
}

void RemoveEconomyHooks() {
    ServiceWorld::currentCar = nullptr;
    ServiceWorld::walkingPlayer = nullptr;
    ServiceWorld::fuelOf = nullptr;
    ServiceWorld::serviceLighting = nullptr;
    ServiceWorld::showRewardedAd = nullptr;
    RewardedVideo::provider = nullptr;
    PlayerMoney::showMoneyShop = nullptr;
}

}  // namespace game
