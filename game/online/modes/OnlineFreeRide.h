#pragma once
// Online free ride: an online mission that starts for a player as soon as he is in a room (no
// countdown, the room is never closed), in which players drive the same city and talk in a
// text chat. Losing the connection ends the ride. Each spawn point gets an occupancy trigger.
#include <string>
#include <vector>

#include "engine/runtime/Events.h"
#include "engine/runtime/LayerMask.h"
#include "game/online/SceneReplication.h"
#include "game/online/modes/OnlineMission.h"

namespace game {

class OnlineFreeRide : public OnlineMission {
public:
    std::string TypeName() const override { return "OnlineFreeRide"; }

    // Chat lines longer than this (bytes of UTF-8) are cut before sending and refused when
    // received; the server refuses them too.
    static constexpr size_t MAX_CHAT_BYTES = 280;

    engine::LayerMask spawnTriggerMask;
    std::vector<engine::Ref<NetworkTrigger>> triggers;

    // A chat line the room relayed: (text, sender). The screen shows it.
    engine::Event<const std::string&, const engine::net::NetPlayer&> onChat;

    // Sends a chat line to everyone (the sender included, in the room's one order).
    bool SendChat(const std::string& text);
    // The first spawn point whose trigger is free now, else the first.
    engine::Transform* FreeSpawnPoint();

    void Awake() override;
    void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument& argument) override;
    void OnRemoteCall(const engine::net::ViewId& view, const engine::net::NetPlayer& sender,
                      const std::string& method, const engine::net::Values& args) override;
    void StartCountDown() override {}  // free ride has no countdown
    void OnRaceStart() override {}
};

// Cuts a text to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t bytes);

}  // namespace game
