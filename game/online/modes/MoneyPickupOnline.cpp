/*
 * Runs the money hunt on top of OnlineMission. When the local car enters an item, the item's event
 * leads to OnItemPickedUp, which only sends the item's index to the room. The message comes back
 * through OnRemoteCall to ItemTaken, and only there is the item marked, hidden and counted.
 * `items` and `takenBy_` share that index, so they must keep the same length and order. ResetItems
 * prepares a new hunt on joining a room, and OnReward pays the sum.
 */
#include "game/online/modes/MoneyPickupOnline.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/PlayerMoney.h"
#include "game/online/OnlineService.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Gasoline.h"

namespace game {

using engine::net::NetValue;
using engine::net::ValueType;

void MoneyPickupOnlineItem::OnTriggerEnter(engine::Collider& other) {
    ColliderTrigger::OnTriggerEnter(other);
    GameController* gc = GameController::Instance();
    engine::Rigidbody* body = other.attachedRigidbody();
    // Without a controller, a rigidbody or a current car there is nobody to credit. The comparison
    // then keeps other players' cars, which also drive through, from raising the event here.
    if (!gc || !body || !gc->CurrentCar.gameObject) return;
    if (body->gameObject() == gc->CurrentCar.gameObject.Get()) onPickedUp.Invoke(this);
}

MoneyPickupOnline::MoneyPickupOnline() {
    joinType = RoomType::TIME_TRIAL;
    countdownDelay = 0;  // the room is full: count down at once
    missionTime = 120;
}

void MoneyPickupOnline::Awake() {
    OnlineMission::Awake();
    if (!audio) audio.Reset(GetComponent<engine::AudioSource>());
    items.clear();
    MaxReward = 0;
    for (auto* item : gameObject()->GetComponentsInChildren<MoneyPickupOnlineItem>(true)) {
        items.emplace_back(item);
        MaxReward += item->money;
    }
    // One entry for each item, holding the taker's player id; 0 means not taken.
    takenBy_.assign(items.size(), 0);
}

void MoneyPickupOnline::OnEnable() {
    OnlineMission::OnEnable();
    itemListeners_.clear();
    for (const auto& r : items)
        if (MoneyPickupOnlineItem* item = r.Get())
            itemListeners_.push_back(item->onPickedUp.Subscribe(
                this, [this](MoneyPickupOnlineItem* i) { OnItemPickedUp(i); }));
}

void MoneyPickupOnline::OnDisable() {
    StopAllRoutines();
    for (size_t i = 0; i < items.size() && i < itemListeners_.size(); ++i)
        if (MoneyPickupOnlineItem* item = items[i].Get())
            item->onPickedUp.Unsubscribe(itemListeners_[i]);
    itemListeners_.clear();
    OnlineMission::OnDisable();
}

uint32_t MoneyPickupOnline::TakenBy(int index) const {
    return index >= 0 && index < static_cast<int>(takenBy_.size()) ? takenBy_[index] : 0;
}

void MoneyPickupOnline::ResetItems() {
    CurrentReward = 0;
    takenBy_.assign(items.size(), 0);
    for (const auto& r : items)
        if (MoneyPickupOnlineItem* item = r.Get()) item->gameObject()->SetActive(true);
}

void MoneyPickupOnline::OnMatchmakerEvent(MatchmakerEventType e,
                                          const MatchmakerArgument& argument) {
    // Items are reset before the base class handles the join, so it starts from a zero reward and
    // visible items.
    if (e == MatchmakerEventType::ROOM_JOINED && IsStarted()) ResetItems();
    OnlineMission::OnMatchmakerEvent(e, argument);
    // Copied after the base call, so it holds playerIndex as the base class leaves it.
    if (e == MatchmakerEventType::ROOM_JOINED) playerSpawnPosition = playerIndex;
}

void MoneyPickupOnline::StartCountDown() {
    // Restores the index remembered at joining, so a change made to playerIndex since then does
    // not affect the countdown.
    playerIndex = playerSpawnPosition;
    OnlineMission::StartCountDown();
}

// Nothing is marked here, so touching the item again before the message returns sends a second
// one, which ItemTaken drops.
void MoneyPickupOnline::OnItemPickedUp(MoneyPickupOnlineItem* item) {
    // Money counts only once the hunt is on for everyone.
    if (Stage() != MissionStage::PLAYING || !item) return;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] != item) continue;
        if (takenBy_[i] != 0) return;
        if (audio) audio->Play();
        // The index names the same item for every player only if their `items` lists have the same
        // order. It goes out as Int32, the one type OnRemoteCall accepts.
        SendToAll("OnItemPickedUp", {NetValue(static_cast<int32_t>(i))});
        return;
    }
}

void MoneyPickupOnline::ItemTaken(int index, const engine::net::NetPlayer& taker) {
    if (index < 0 || index >= static_cast<int>(items.size())) {
        Say("Ignored item " + std::to_string(index) + " from player " + std::to_string(taker.id) +
            ": there is no such item");
        return;
    }
    // If players 3 and 5 both send index 2 and the message of 3 arrives first, takenBy_[2] becomes
    // 3 and the message of 5 ends here.
    if (takenBy_[index] != 0) {
        Say("Item " + std::to_string(index) + " was already taken");
        return;
    }
    // The taker is recorded even when the item object is gone, so later messages for this index
    // are still refused.
    takenBy_[index] = taker.id;
    MoneyPickupOnlineItem* item = items[index].Get();
    if (item) item->gameObject()->SetActive(false);
    // Every client hides the item, but only the taker's own client adds the money.
    if (taker.id == Service().client().LocalPlayerId() && item) CurrentReward += item->money;
    Say("Item " + std::to_string(index) + " taken by player " + std::to_string(taker.id) +
        "; collected " + std::to_string(CurrentReward));
}

void MoneyPickupOnline::OnRemoteCall(const engine::net::ViewId& id,
                                     const engine::net::NetPlayer& sender,
                                     const std::string& method, const engine::net::Values& args) {
    OnlineMission::OnRemoteCall(id, sender, method, args);
    NetworkView* view = View();
    // Calls for other methods or other views end here; the base class has already seen them.
    if (method != "OnItemPickedUp" || !view || !(view->id == id)) return;
    if (Stage() != MissionStage::PLAYING) {
        Say("Ignored an item message from player " + std::to_string(sender.id) +
            " before the hunt started");
        return;
    }
    if (args.size() != 1 || args[0].type() != ValueType::Int32) {
        Say("Ignored a malformed item message from player " + std::to_string(sender.id));
        return;
    }
    // The taker is the sender given with the call, not an argument, so a message cannot name
    // someone else.
    ItemTaken(args[0].asInt(-1), sender);
}

void MoneyPickupOnline::SetPlayerControl(bool onFoot) {
    GameController* game = GameController::Instance();
    // The on-foot component is remembered when it is switched off, and the call with true switches
    // that same one on again.
    if (!onFoot && game) playerBahviour = game->player;
    if (auto* motor = playerBahviour.Get()) motor->SetEnabled(onFoot);
    if (game && game->CurrentCar.gameObject)
        if (auto* fuel = game->CurrentCar.gameObject->GetComponentInChildren<Gasoline>(true))
            fuel->SetEnabled(onFoot);
}

// The base class runs first here and in OnMissionEnd, so SetPlayerControl works on whatever car is
// current after it.
void MoneyPickupOnline::OnMissionStart() {
    OnlineMission::OnMissionStart();
    SetPlayerControl(false);
}

void MoneyPickupOnline::OnMissionEnd(bool success) {
    OnlineMission::OnMissionEnd(success);
    // The car he drove before is his current car again.
    SetPlayerControl(true);
}

// ResetItems makes the items visible again when the next room is joined.
void MoneyPickupOnline::OnOnlineMissionEnd(bool) {
    // The hunt's money is there only while a hunt is on.
    for (const auto& r : items)
        if (MoneyPickupOnlineItem* item = r.Get()) item->gameObject()->SetActive(false);
}

void MoneyPickupOnline::OnReward() {
    PlayerMoney* wallet = money.Get();
    // The wallet assigned to the mission is preferred, and the world is searched only without one;
    // if neither exists, nothing is paid.
    if (!wallet) wallet = engine::World::Get().FindFirstObjectOfType<PlayerMoney>();
    if (wallet) wallet->AddMoney(CurrentReward);
    Say("Reward " + std::to_string(CurrentReward));
}

}  // namespace game
