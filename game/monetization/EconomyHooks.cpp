#include "game/monetization/EconomyHooks.h"

#include "engine/character/CharacterMotor.h"
#include "engine/runtime/GameObject.h"
#include "game/monetization/AdsShower.h"
#include "game/service/ServiceWorld.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Gasoline.h"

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
}

}  // namespace game
