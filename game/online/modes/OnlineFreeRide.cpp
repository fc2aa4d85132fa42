/*
 * Turns OnlineMission into an open ride with chat. Awake gives spawn points a trigger where they
 * lack one, and FreeSpawnPoint later tests those triggers. Joining a room goes straight to the
 * playing stage and creates the player's car, without waiting for others. A chat line passes from
 * SendChat through the room to OnRemoteCall, which checks it and raises onChat; the sender sees
 * his own line by the same path.
 */
#include "game/online/modes/OnlineFreeRide.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "game/online/OnlineService.h"

namespace game {

using engine::net::NetValue;
using engine::net::ValueType;

std::string CutUtf8(const std::string& text, size_t bytes) {
    // Past this test text[bytes] exists, so the loop below reads within the string.
    if (text.size() <= bytes) return text;
    size_t end = bytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // A two-byte character cut at 1 has a continuation byte at index 1, so `end` drops to 0 and
    // the result is empty: the whole character goes, not half of it.
    return text.substr(0, end);
}

void OnlineFreeRide::Awake() {
    OnlineMission::Awake();
    // Zero or a negative value from the scene becomes 180.
    maxWailingTime = maxWailingTime > 0 ? maxWailingTime : 180;
    for (const auto& point : spawn) {
        engine::Transform* p = point.Get();
        // A point that already has a child of this name keeps it, so a trigger placed by hand is
        // not doubled.
        if (!p || p->Find("Spawn Trigger")) continue;
        auto* go = engine::GameObject::Create("Spawn Trigger", p);
        // The object stays inactive until its layer, box and mask are set, so it never works half
        // built.
        go->SetActive(false);
        if (const int layer = engine::LayerNames::Resolve("Trigger"); layer >= 0)
            go->SetLayer(layer);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 2, 6};
        // Raised by half its height, the box reaches from 0 to 2 above the point.
        box->center = {0, 1, 0};
        go->AddComponent<NetworkTrigger>()->mask = spawnTriggerMask;
        go->SetActive(true);
    }
    // Collected after the loop so that triggers just created under this object are included.
    triggers.clear();
    for (auto* t : gameObject()->GetComponentsInChildren<NetworkTrigger>(true))
        triggers.emplace_back(t);
}

// Uses ForceCheck, not the Free flag, so the answer does not depend on trigger events having
// arrived. When every point is occupied, the first one is returned all the same.
engine::Transform* OnlineFreeRide::FreeSpawnPoint() {
    for (const auto& point : spawn)
        if (engine::Transform* p = point.Get())
            if (auto* trigger = p->gameObject()->GetComponentInChildren<NetworkTrigger>(true);
                trigger && trigger->ForceCheck())
                return p;
    return SpawnPoint(0);
}

void OnlineFreeRide::OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument& argument) {
    if (!IsStarted()) return;
    // The room stays open: a full room never counts down.
    if (e == MatchmakerEventType::PLAYER_CONNECTED) {
        Say("Network event PLAYER_CONNECTED");
        return;
    }
    OnlineMission::OnMatchmakerEvent(e, argument);
    // IsStarted is asked again because the base class may have ended the mission while handling
    // the event.
    if (e == MatchmakerEventType::ROOM_JOINED && IsStarted()) {
        SetStage(MissionStage::PLAYING);
        // Routines are stopped before the car is created, so nothing that its creation starts is
        // stopped with them.
        StopAllRoutines();
        CreateNetworkPlayer();
    }
}

// Returns false without a view or outside a room. A text that is too long is shortened, not
// refused.
bool OnlineFreeRide::SendChat(const std::string& text) {
    NetworkView* view = View();
    auto& client = Service().client();
    if (!view || !client.InRoom()) return false;
    const std::string line = CutUtf8(text, MAX_CHAT_BYTES);
    // The player id travels as Int32 and is cast back to unsigned in OnRemoteCall, where it must
    // equal the sender's id.
    return view->Call("Chat", engine::net::RpcTarget::All,
                      {NetValue(line), NetValue(static_cast<int32_t>(client.LocalPlayerId()))});
}

void OnlineFreeRide::OnRemoteCall(const engine::net::ViewId& id,
                                  const engine::net::NetPlayer& sender, const std::string& method,
                                  const engine::net::Values& args) {
    OnlineMission::OnRemoteCall(id, sender, method, args);
    NetworkView* view = View();
    if (method != "Chat" || !view || !(view->id == id) || !IsStarted()) return;
    // The sender argument must be the player the service says sent the line.
    if (args.size() != 2 || args[0].type() != ValueType::String ||
        args[1].type() != ValueType::Int32 ||
        static_cast<uint32_t>(args[1].asInt(0)) != sender.id ||
        args[0].asString().size() > MAX_CHAT_BYTES) {
        Say("Ignored a chat line from player " + std::to_string(sender.id));
        return;
    }
    onChat.Invoke(args[0].asString(), sender);
}

}  // namespace game
