/*
 * Couples every list of subscribers with a static function that passes its arguments straight to
 * that list's Invoke. Listeners work with the lists, through Add and Remove, while code that has
 * something to announce calls the function, so neither side needs to know the other. The functions
 * keep no state, test no argument and return nothing: a null pointer or an out-of-range number
 * reaches the handlers as it was given. Since handlers run inside the call, code after a raise
 * sees whatever they changed.
 */
#pragma once
// The process-wide event bus: one copy-on-write list of (target, handler) pairs per event.
// Raising calls every current subscriber at once, in subscription order, on the raiser's thread.
// Adding and removing are lock-free; removing takes an equal (target, handler) pair and removes
// the latest such subscription.
//
//   GlobalEvents::onCarHorn.Add(this, &GameController::OnCarHorn);     // in OnEnable
//   GlobalEvents::onCarHorn.Remove(this, &GameController::OnCarHorn);  // in OnDisable
//   GlobalEvents::OnCarHorn(controller);
#include <string>

#include "engine/runtime/Events.h"
#include "engine/runtime/GameObject.h"

namespace engine {
class VehicleController;
}

namespace game {

class EnterExitCar;
class MusicPlayer;
class Mission;
struct CarState;
class WorldPickupItem;
class NetPlayerHolder;

// Args are the parameters a handler receives, in order; an empty list, as in onRestartPressed,
// means a handler without parameters.
template <typename... Args>
using GlobalDelegate = engine::DelegateList<Args...>;

struct GlobalEvents {
    // These members are only declared here, so a new list also needs one definition in a source
    // file or its uses fail to link. The bool is true for entering and false for leaving, as
    // GlobalEventsBehaviour raises it.
    static GlobalDelegate<bool, EnterExitCar*> onPlayerInCarStateChanged;
    static GlobalDelegate<engine::VehicleController*> onCarHorn;
    static GlobalDelegate<MusicPlayer*, bool> onCarMusic;
    static GlobalDelegate<int> onQualityLevelChanged;
    static GlobalDelegate<bool> onInteractiveUIVisible;
    static GlobalDelegate<> onRestartPressed;
    static GlobalDelegate<int> onIntentToSwitchScene;
    static GlobalDelegate<Mission*> onMissionStart;
    static GlobalDelegate<Mission*, bool> onMissionEnd;
    // The victim comes first and the attacker second; both have the same type, so the compiler
    // will not notice a swap.
    static GlobalDelegate<engine::GameObject*, engine::GameObject*> onCivilianDead;
    static GlobalDelegate<engine::GameObject*, engine::GameObject*> onTrafficCarDestroyed;
    static GlobalDelegate<> onWatchedRefuelReward;
    static GlobalDelegate<> onRefuelCarInGasStation;
    static GlobalDelegate<std::string> onPlayerArrested;
    static GlobalDelegate<> onPlayerDrowned;
    static GlobalDelegate<CarState*> onCarBought;
    static GlobalDelegate<CarState*> onWatchedSppedUpDeliveryReward;
    static GlobalDelegate<WorldPickupItem*> onWorldItemPickedUp;
    static GlobalDelegate<std::string, NetPlayerHolder*> onChatMessageSent;

    static void OnPlayerInCarStateChanged(bool playerInCar, EnterExitCar* car) {
        onPlayerInCarStateChanged.Invoke(playerInCar, car);
    }
    static void OnCarHorn(engine::VehicleController* car) { onCarHorn.Invoke(car); }
    static void OnCarMusic(MusicPlayer* player, bool isPlaying) {
        onCarMusic.Invoke(player, isPlaying);
    }
    static void OnQualitylevelChanged(int level) { onQualityLevelChanged.Invoke(level); }
    static void SetInteractiveUIVisible(bool visible) { onInteractiveUIVisible.Invoke(visible); }
    static void OnRestartPressed() { onRestartPressed.Invoke(); }
    // Raising this only announces the wish; the scene changes only if a subscriber acts on it.
    static void OnIntentToSwitchScene(int scene) { onIntentToSwitchScene.Invoke(scene); }
    static void OnMissionStart(Mission* mission) { onMissionStart.Invoke(mission); }
    static void OnMissionEnd(Mission* mission, bool success) {
        onMissionEnd.Invoke(mission, success);
    }
    static void OnCivilianDead(engine::GameObject* civilian, engine::GameObject* attacker) {
        onCivilianDead.Invoke(civilian, attacker);
    }
    static void OnTrafficCarDestroyed(engine::GameObject* car, engine::GameObject* attacker) {
        onTrafficCarDestroyed.Invoke(car, attacker);
    }
    static void OnWatchedRefuelReward() { onWatchedRefuelReward.Invoke(); }
    static void OnRefuelCarInGasStation() { onRefuelCarInGasStation.Invoke(); }
    static void OnPlayerArrested(const std::string& reason) { onPlayerArrested.Invoke(reason); }
    static void OnPlayerDrowned() { onPlayerDrowned.Invoke(); }
    static void OnCarBought(CarState* car) { onCarBought.Invoke(car); }
    static void OnWatchedSpeedUpDeliveryReward(CarState* car) {
        onWatchedSppedUpDeliveryReward.Invoke(car);
    }
    static void OnWorldItemPickedUp(WorldPickupItem* item) { onWorldItemPickedUp.Invoke(item); }
    static void OnChatMessageSent(const std::string& message, NetPlayerHolder* player) {
        onChatMessageSent.Invoke(message, player);
    }
};

}  // namespace game
