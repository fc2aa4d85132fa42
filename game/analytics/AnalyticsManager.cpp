/*
 * Turns notifications of the game's global event bus into custom analytics events. OnEnable
 * registers the handlers and OnDisable takes the same ones off; in between, a notification reaches
 * its handler, which names the event, gathers the parameters and passes them to one of the two
 * Send helpers, and these hand them to AnalyticsService. The handlers store nothing, so the only
 * state is whether the component is subscribed. A missing car or item is reported as "-" and the
 * event still goes out, while a mission event without a mission is dropped.
 */
#include "game/analytics/AnalyticsManager.h"

#include "engine/vehicle/VehicleController.h"
#include "game/analytics/AnalyticsService.h"
#include "game/core/GlobalEvents.h"
#include "game/missions/Mission.h"
#include "game/online/NetPlayerHolder.h"
#include "game/vehicles/CarState.h"
#include "game/vehicles/MusicPlayer.h"
#include "game/world/WorldPickupItem.h"

namespace game {
namespace {

// For events without parameters: the service formats them with a null table, so the written line
// has no "params" key at all.
void Send(const std::string& name) {
    AnalyticsService::Get().SendCustomEvent(name);
}
// Takes the builder itself, so a handler can pass a chain of Add calls directly. The table is a
// map, so the parameters come out sorted by key, not in the order they were added.
void Send(const std::string& name, const AnalyticsParameterBuilder& parameters) {
    AnalyticsService::Get().SendCustomEvent(name, parameters.Build());
}

}  // namespace

// A missing holder and a holder with an empty id both give "-", so the result is never an empty
// string.
std::string AnalyticsManager::CarIdOf(const engine::GameObject* object) {
    if (!object) return "-";
    const auto* holder = object->GetComponentInParent<CarStateHolder>(true);
    return holder && !holder->state.id.empty() ? holder->state.id : "-";
}

// A handler is registered as this object plus a method, and OnDisable names the same pair to
// remove it. A notification added here needs its Remove there, or its handler stays registered
// after the component is disabled.
void AnalyticsManager::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    GlobalEvents::onCivilianDead.Add(this, &AnalyticsManager::OnCivilianDead);
    GlobalEvents::onMissionStart.Add(this, &AnalyticsManager::OnMissionStart);
    GlobalEvents::onMissionEnd.Add(this, &AnalyticsManager::OnMissionEnd);
    GlobalEvents::onTrafficCarDestroyed.Add(this, &AnalyticsManager::OnTrafficCarDestroyed);
    GlobalEvents::onRestartPressed.Add(this, &AnalyticsManager::OnRestartPressed);
    GlobalEvents::onWatchedRefuelReward.Add(this, &AnalyticsManager::OnWatchedRefuelReward);
    GlobalEvents::onRefuelCarInGasStation.Add(this, &AnalyticsManager::OnRefuelCarInGasStation);
    GlobalEvents::onPlayerDrowned.Add(this, &AnalyticsManager::OnPlayerDrowned);
    GlobalEvents::onPlayerArrested.Add(this, &AnalyticsManager::OnPlayerArrested);
    GlobalEvents::onCarBought.Add(this, &AnalyticsManager::OnCarBought);
    GlobalEvents::onWatchedSppedUpDeliveryReward.Add(
        this, &AnalyticsManager::OnWatchedSpeedUpDeliveryReward);
    GlobalEvents::onWorldItemPickedUp.Add(this, &AnalyticsManager::OnWorldItemPickedUp);
    GlobalEvents::onCarHorn.Add(this, &AnalyticsManager::OnCarHorn);
    GlobalEvents::onCarMusic.Add(this, &AnalyticsManager::OnCarMusic);
    GlobalEvents::onChatMessageSent.Add(this, &AnalyticsManager::OnChatMessageSent);
}

void AnalyticsManager::OnDisable() {
    // The flag pairs the two methods: a disable without an earlier enable does nothing, and a
    // later enable subscribes afresh.
    if (!subscribed_) return;
    subscribed_ = false;
    GlobalEvents::onCivilianDead.Remove(this, &AnalyticsManager::OnCivilianDead);
    GlobalEvents::onMissionStart.Remove(this, &AnalyticsManager::OnMissionStart);
    GlobalEvents::onMissionEnd.Remove(this, &AnalyticsManager::OnMissionEnd);
    GlobalEvents::onTrafficCarDestroyed.Remove(this, &AnalyticsManager::OnTrafficCarDestroyed);
    GlobalEvents::onRestartPressed.Remove(this, &AnalyticsManager::OnRestartPressed);
    GlobalEvents::onWatchedRefuelReward.Remove(this, &AnalyticsManager::OnWatchedRefuelReward);
    GlobalEvents::onRefuelCarInGasStation.Remove(this, &AnalyticsManager::OnRefuelCarInGasStation);
    GlobalEvents::onPlayerDrowned.Remove(this, &AnalyticsManager::OnPlayerDrowned);
    GlobalEvents::onPlayerArrested.Remove(this, &AnalyticsManager::OnPlayerArrested);
    GlobalEvents::onCarBought.Remove(this, &AnalyticsManager::OnCarBought);
    GlobalEvents::onWatchedSppedUpDeliveryReward.Remove(
        this, &AnalyticsManager::OnWatchedSpeedUpDeliveryReward);
    GlobalEvents::onWorldItemPickedUp.Remove(this, &AnalyticsManager::OnWorldItemPickedUp);
    GlobalEvents::onCarHorn.Remove(this, &AnalyticsManager::OnCarHorn);
    GlobalEvents::onCarMusic.Remove(this, &AnalyticsManager::OnCarMusic);
    GlobalEvents::onChatMessageSent.Remove(this, &AnalyticsManager::OnChatMessageSent);
}

void AnalyticsManager::OnCivilianDead(engine::GameObject*, engine::GameObject*) {
    Send("civilian_dead");
}

void AnalyticsManager::OnMissionStart(Mission* mission) {
    if (!mission) return;
    Send("mission_start", AnalyticsParameterBuilder().Add("mission", mission->missionID));
}

void AnalyticsManager::OnMissionEnd(Mission* mission, bool success) {
    if (!mission) return;
    // The outcome is carried by the event name, not by a parameter, so counting mission ends means
    // adding up both names.
    Send(success ? "mission_complete" : "mission_fail",
         AnalyticsParameterBuilder().Add("mission", mission->missionID));
}

void AnalyticsManager::OnTrafficCarDestroyed(engine::GameObject*, engine::GameObject*) {
    Send("traffic_destroyed");
}

void AnalyticsManager::OnRestartPressed() {
    Send("restart_pressed");
}
void AnalyticsManager::OnWatchedRefuelReward() {
    Send("refuel_video");
}
void AnalyticsManager::OnRefuelCarInGasStation() {
    Send("refuel_gas_station");
}
void AnalyticsManager::OnPlayerDrowned() {
    Send("player_drowned");
}

void AnalyticsManager::OnPlayerArrested(std::string reason) {
    Send("player_arrested", AnalyticsParameterBuilder().Add("reason", reason));
}

void AnalyticsManager::OnCarBought(CarState* car) {
    // The CarState is already at hand, so its id is read directly; CarIdOf is for handlers that
    // start from a scene object.
    Send("car_bought", AnalyticsParameterBuilder().Add("car", car ? car->id : std::string("-")));
}

void AnalyticsManager::OnWatchedSpeedUpDeliveryReward(CarState* car) {
    Send("delivering_speeded_up",
         AnalyticsParameterBuilder().Add("car", car ? car->id : std::string("-")));
}

void AnalyticsManager::OnWorldItemPickedUp(WorldPickupItem* item) {
    // The kind of item is the name of its component type (MoneyPickup, FuelPickup...).
    Send("world_item_pickup",
         AnalyticsParameterBuilder().Add("item", item ? item->TypeName() : std::string("-")));
}

void AnalyticsManager::OnCarHorn(engine::VehicleController* car) {
    // The pointer is tested before gameObject() is called through it; CarIdOf then turns the null
    // object into "-".
    Send("car_horn",
         AnalyticsParameterBuilder().Add("car", CarIdOf(car ? car->gameObject() : nullptr)));
}

void AnalyticsManager::OnCarMusic(MusicPlayer* player, bool playing) {
    // The bool stays a JSON boolean: music starting with no known car gives
    // "params":{"car":"-","playing":true}.
    Send("car_music", AnalyticsParameterBuilder()
                          .Add("car", CarIdOf(player ? player->gameObject() : nullptr))
                          .Add("playing", playing));
}

void AnalyticsManager::OnChatMessageSent(std::string message, NetPlayerHolder* sender) {
    // The chat text is used only for this lookup and is not put into the event.
    // GetLanguageOfString answers UNDEFINED for any text, so "language" is sent as "UNDEFINED".
    const auto language = AnalyticsUtility::GetLanguageOfString(message);
    // A message without a sender counts as not from the owner and is sent as "False".
    const bool owner = sender && sender->IsMasterClient();
    // Here the flag is the text "True" or "False", unlike the JSON boolean of car_music, so a
    // reader of the log has to compare strings.
    Send("send_chat_message", AnalyticsParameterBuilder()
                                  .Add("language", AnalyticsUtility::LanguageName(language))
                                  .Add("is owner", owner ? "True" : "False"));
}

void AnalyticsManager::OnWeaponChanged(engine::Component* weapon) {
    (void)weapon;
}

}  // namespace game
