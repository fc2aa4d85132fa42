/*
 * Defines the single program-wide instance of each static event, so code in different systems can
 * share an event without holding references to each other. The template arguments give the payload
 * in order: onMissionEnd carries a Mission pointer, then a bool.
 */
#include "game/core/GlobalEvents.h"

namespace game {

// These are namespace-scope objects, and C++ does not fix the order of dynamic initialization
// across source files, so static initializers elsewhere should not count on them being constructed
// yet.
GlobalDelegate<bool, EnterExitCar*> GlobalEvents::onPlayerInCarStateChanged;
GlobalDelegate<engine::VehicleController*> GlobalEvents::onCarHorn;
GlobalDelegate<MusicPlayer*, bool> GlobalEvents::onCarMusic;
GlobalDelegate<int> GlobalEvents::onQualityLevelChanged;
GlobalDelegate<bool> GlobalEvents::onInteractiveUIVisible;
GlobalDelegate<> GlobalEvents::onRestartPressed;
GlobalDelegate<int> GlobalEvents::onIntentToSwitchScene;
GlobalDelegate<Mission*> GlobalEvents::onMissionStart;
GlobalDelegate<Mission*, bool> GlobalEvents::onMissionEnd;
GlobalDelegate<engine::GameObject*, engine::GameObject*> GlobalEvents::onCivilianDead;
GlobalDelegate<engine::GameObject*, engine::GameObject*> GlobalEvents::onTrafficCarDestroyed;
GlobalDelegate<> GlobalEvents::onWatchedRefuelReward;
GlobalDelegate<> GlobalEvents::onRefuelCarInGasStation;
GlobalDelegate<std::string> GlobalEvents::onPlayerArrested;
GlobalDelegate<> GlobalEvents::onPlayerDrowned;
GlobalDelegate<CarState*> GlobalEvents::onCarBought;
GlobalDelegate<CarState*> GlobalEvents::onWatchedSppedUpDeliveryReward;
GlobalDelegate<WorldPickupItem*> GlobalEvents::onWorldItemPickedUp;
GlobalDelegate<std::string, NetPlayerHolder*> GlobalEvents::onChatMessageSent;

}  // namespace game
