#pragma once
// The tuning car of CarFixture inside a service station: a wallet, a repair and two tuning
// categories, a walking player and hooks that make the car the player's current car.
#include "CarFixture.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/PlayerMoney.h"
#include "game/service/CarService.h"
#include "game/service/MenuService.h"
#include "game/service/ServiceWorld.h"

namespace tuning_test {

class ServiceFixture : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        game::ServiceWorld::currentCar = [this] { return car; };
        game::ServiceWorld::walkingPlayer = [this] { return walker; };
        game::PlayerMoney::showMoneyShop = [this] { ++shopOpened; };
        walker = engine::GameObject::Create("Walker");
        damage = &car->AddComponent<engine::VehicleController>()->damage();
        wallet = engine::GameObject::Create("Money")->AddComponent<game::PlayerMoney>();
        wallet->withSound = false;
    }
    void TearDown() override {
        game::ServiceWorld::currentCar = nullptr;
        game::ServiceWorld::walkingPlayer = nullptr;
        game::ServiceWorld::showRewardedAd = nullptr;
        game::PlayerMoney::showMoneyShop = nullptr;
        CarFixture::TearDown();
    }

    // A station object with the categories as children; the first non-repair one is default.
    template <typename Station>
    Station* MakeStation() {
        engine::GameObject* go = engine::GameObject::Create("Service");
        auto category = [&](const char* name, bool isDefault) {
            auto* c = engine::GameObject::Create(name, go->transform())
                          ->AddComponent<game::CarServiceCategory>();
            c->isDefault = isDefault;
            return c;
        };
        repairCategory = category("Repair", false);
        defaultCategory = category("Colors", true);
        auto* station = go->AddComponent<Station>();
        station->money = engine::Ref<game::PlayerMoney>(wallet);
        return station;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(0.02f);
    }

    engine::GameObject* walker = nullptr;
    engine::VehicleDamage* damage = nullptr;
    game::PlayerMoney* wallet = nullptr;
    game::CarServiceCategory* repairCategory = nullptr;
    game::CarServiceCategory* defaultCategory = nullptr;
    int shopOpened = 0;
};

}  // namespace tuning_test
