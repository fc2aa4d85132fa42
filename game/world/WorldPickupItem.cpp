#include "game/world/WorldPickupItem.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerMoney.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Gasoline.h"

namespace game {

bool WorldPickupItem::IsPickedUp() const {
    return isStatic && engine::PlayerPrefs::GetInt(PickedUpKey(), 0) == 1;
}

void WorldPickupItem::SetIsPickedUp(bool value) {
    if (isStatic) engine::PlayerPrefs::SetInt(PickedUpKey(), value ? 1 : 0);
}

void WorldPickupItem::OnEnable() {
    collected_ = false;
    if (IsPickedUp()) {
        // Collected in an earlier game: it stays gone.
        gameObject()->SetActive(false);
        return;
    }
    ColliderTrigger::OnEnable();
}

void WorldPickupItem::OnTriggerEnter(engine::Collider& other) {
    ColliderTrigger::OnTriggerEnter(other);
    if (mask.Contains(other.gameObject()->layer())) Pickup();
}

void WorldPickupItem::Pickup() {
    if (collected_ || IsPickedUp()) return;
    collected_ = true;
    SetIsPickedUp(true);
    if (isStatic) GlobalEvents::OnWorldItemPickedUp(this);
    onItemPickedUp.Invoke(this);
    OnPickup();
    // Spawned items go too: their spawner forgets them, and the pool hands out only inactive
    // copies, so an item left active would stay collectable where no spawner counts it.
    gameObject()->SetActive(false);
}

void MoneyPickup::OnPickup() {
    if (auto* wallet = engine::FindFirstObjectOfType<PlayerMoney>(true)) wallet->AddMoney(money);
}

void FuelPickup::OnPickup() {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->IsPlayerInCar || !gc->CurrentCar.gameObject) return;
    Gasoline* tank = gc->CurrentCar.gameObject->GetComponentInChildren<Gasoline>(true);
    if (!tank) return;
    tank->Refuel(std::clamp(1.0f - tank->gasoline, 0.0f, std::max(0.0f, fuel)));
}

void PoliceLightPickup::OnPickup() {
    if (GameController* gc = GameController::Instance()) gc->ActivatePoliceBlinker();
}

}  // namespace game
