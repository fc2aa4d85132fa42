#pragma once
// The free-ride screen: the online mission screen with a chat panel. Lines arrive in the
// room's one order (the sender's own too, but never counted as unread); the badge counts what
// came from others while the panel was closed ("99+" from 100). The list keeps the newest
// MAX_MESSAGES lines, and the rows show the newest of them.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/online/NetPlayerHolder.h"
#include "game/online/modes/OnlineFreeRide.h"
#include "game/online/modes/OnlineMissionUI.h"

namespace game {

struct ChatMessage {
    NetPlayerHolder player;
    std::string message;
};

class ChatMessageHolder : public engine::Component {
public:
    std::string TypeName() const override { return "ChatMessageHolder"; }
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> message;
};

class OnlineFreeRideUI : public OnlineMissionUI {
public:
    std::string TypeName() const override { return "OnlineFreeRideUI"; }

    static constexpr size_t MAX_MESSAGES = 100;
    static constexpr float SEND_COOLDOWN = 1.0f;

    engine::Ref<GUIGroup> chatUI, newMessagesUI, emptyChatUI;
    engine::Ref<engine::Text> newMessagesText;
    engine::Ref<engine::Button> chatButton;  // opens the panel
    engine::Ref<engine::Button> sendButton;  // sends the line (resting for a second after)
    engine::Ref<engine::InputField> messageField;
    std::vector<engine::Ref<ChatMessageHolder>> chatHolder;
    std::vector<ChatMessage> chatMessages;
    int newMessages = 0;

    OnlineFreeRide* FreeRide() const { return dynamic_cast<OnlineFreeRide*>(mission.Get()); }

    void SendChatMessage();
    void Chat(const std::string& message, const engine::net::NetPlayer& sender);
    void ShowChat();
    void HideChat();
    // The badge's text for a count ("99+" from 100).
    static std::string BadgeText(int count);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnBeforeStart() override;

private:
    void RefreshRows();
    void RefreshBadge();
    engine::ListenerId chatListener_ = 0;
};

}  // namespace game
