#pragma once
// The online money hunt: the players of a full room collect money items against the clock.
// An item taken by one player vanishes for all; the room's one order of "OnItemPickedUp"
// messages decides who took it, so two players reaching one item at once never both get it.
// Each player is paid what he collected when the time is up. While the hunt runs the player
// can only drive: his on-foot component and his own car's fuel use are off until its end.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/character/CharacterMotor.h"
#include "engine/runtime/Events.h"
#include "game/online/modes/OnlineMission.h"
#include "game/ui/ColliderTrigger.h"

namespace game {

// A money item of the hunt: a trigger the player's car drives through. Taking it pays nothing
// at once; the mission counts it.
class MoneyPickupOnlineItem : public ColliderTrigger {
public:
    std::string TypeName() const override { return "MoneyPickupOnlineItem"; }
    int money = 500;
    engine::Event<MoneyPickupOnlineItem*> onPickedUp;
    void OnTriggerEnter(engine::Collider& other) override;
};

class MoneyPickupOnline : public OnlineMission {
public:
    std::string TypeName() const override { return "MoneyPickupOnline"; }

    int CurrentReward = 0;
    int MaxReward = 0;
    std::vector<engine::Ref<MoneyPickupOnlineItem>> items;
    engine::Ref<engine::AudioSource> audio;
    int playerSpawnPosition = -1;
    engine::Ref<engine::CharacterMotor> playerBahviour;  // the on-foot player, off while it runs

    MoneyPickupOnline();

    // The local player drove through an item.
    void OnItemPickedUp(MoneyPickupOnlineItem* item);
    // "OnItemPickedUp"(index) from the room: the first message for an index wins.
    void ItemTaken(int index, const engine::net::NetPlayer& taker);
    void ResetItems();
    int Collected() const { return CurrentReward; }
    // Who took item `index` (0: nobody yet).
    uint32_t TakenBy(int index) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument& argument) override;
    void OnRemoteCall(const engine::net::ViewId& view, const engine::net::NetPlayer& sender,
                      const std::string& method, const engine::net::Values& args) override;
    void StartCountDown() override;
    void OnReward() override;
    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;

protected:
    void OnOnlineMissionEnd(bool success) override;

private:
    // Walking and the own car's fuel use: off for the hunt, on again after it.
    void SetPlayerControl(bool onFoot);
    std::vector<uint32_t> takenBy_;
    std::vector<engine::ListenerId> itemListeners_;
};

}  // namespace game
