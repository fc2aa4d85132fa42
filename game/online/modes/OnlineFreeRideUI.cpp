/*
 * Drives the chat panel that sits on the mission screen. Incoming lines reach Chat through the
 * onChat subscription made in OnEnable; Chat stores them, trims the list and then redraws rows and
 * badge. SendChatMessage adds nothing to the list itself, so the sender's own line appears once it
 * comes back through onChat. RefreshRows and RefreshBadge draw from chatMessages and newMessages,
 * so a change to either needs its refresh afterwards.
 */
#include "game/online/modes/OnlineFreeRideUI.h"

#include <cctype>
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "game/core/DelayUtility.h"
#include "game/online/NetworkNameplate.h"
#include "game/online/OnlineService.h"

namespace game {

namespace {
// An empty text counts as blank too, because the loop then finds nothing to reject. The characters
// are read as unsigned since std::isspace is undefined for negative values.
bool Blank(const std::string& text) {
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}
}  // namespace

std::string OnlineFreeRideUI::BadgeText(int count) {
    return count >= 100 ? "99+" : std::to_string(count);
}

void OnlineFreeRideUI::Awake() {
    OnlineMissionUI::Awake();
    // Rows assigned beforehand win; the search under the panel runs only when the list is empty.
    if (chatHolder.empty() && chatUI)
        for (auto* row : chatUI->gameObject()->GetComponentsInChildren<ChatMessageHolder>(true))
            chatHolder.emplace_back(row);
}

void OnlineFreeRideUI::OnEnable() {
    OnlineMissionUI::OnEnable();
    if (OnlineFreeRide* ride = FreeRide())
        chatListener_ = ride->onChat.Subscribe(
            this, [this](const std::string& text, const engine::net::NetPlayer& sender) {
                Chat(text, sender);
            });
}

void OnlineFreeRideUI::OnDisable() {
    if (OnlineFreeRide* ride = FreeRide()) ride->onChat.Unsubscribe(chatListener_);
    OnlineMissionUI::OnDisable();  // stops the pending re-enable of the send button too
    if (sendButton) sendButton->SetInteractable(true);
}

void OnlineFreeRideUI::OnBeforeStart() {
    if (chatUI) chatUI->gameObject()->SetActive(false);
    chatMessages.clear();
    newMessages = 0;
    // With the list just cleared, this hides the rows of the previous game and shows the
    // empty-chat hint.
    RefreshRows();
    RefreshBadge();
}

void OnlineFreeRideUI::SendChatMessage() {
    OnlineFreeRide* ride = FreeRide();
    if (!ride || !messageField) return;
    const std::string text = messageField->text;
    if (Blank(text)) return;  // the field keeps what it had
    // A refused send returns before the field is cleared, so the player can try again with the
    // same text.
    if (!ride->SendChat(text)) return;
    messageField->SetTextWithoutNotify("");
    engine::Selectable* button = sendButton ? static_cast<engine::Selectable*>(sendButton.Get())
                                            : static_cast<engine::Selectable*>(chatButton.Get());
    if (button) {
        button->SetInteractable(false);
        // The reference is tested again when the delay ends, as the button may be gone by then.
        engine::Ref<engine::Selectable> keep(button);
        DelayUtility::Do(
            this,
            [keep] {
                if (keep) keep->SetInteractable(true);
            },
            SEND_COOLDOWN);
    }
}

void OnlineFreeRideUI::Chat(const std::string& message, const engine::net::NetPlayer& sender) {
    OnlineFreeRide* ride = FreeRide();
    std::shared_ptr<OnlineService> service = ride ? ride->ServicePtr() : OnlineService::Default();
    chatMessages.push_back({NetPlayerHolder::With(service, sender), message});
    // Drops the oldest lines: with 101 stored, one is erased from the front. The line just added
    // stays at the back, which the log call below relies on.
    if (chatMessages.size() > MAX_MESSAGES)
        chatMessages.erase(chatMessages.begin(),
                           chatMessages.begin() + (chatMessages.size() - MAX_MESSAGES));
    RefreshRows();
    const bool shown = chatUI && chatUI->IsShown();
    if (!shown && !sender.isLocal) ++newMessages;
    RefreshBadge();
    engine::Log::Info("Chat from " + chatMessages.back().player.Nickname() + ": \"" + message +
                      "\" (unread " + BadgeText(newMessages) + ")");
}

void OnlineFreeRideUI::ShowChat() {
    if (chatUI) chatUI->Show();
    newMessages = 0;
    RefreshBadge();
    // This button rests after a send when there is no sendButton, so opening the panel makes it
    // usable again.
    if (chatButton) chatButton->SetInteractable(true);
}

void OnlineFreeRideUI::HideChat() {
    if (chatUI) chatUI->Hide();
}

void OnlineFreeRideUI::RefreshRows() {
    if (emptyChatUI) emptyChatUI->gameObject()->SetActive(chatMessages.empty());
    // The rows show the newest lines, oldest at the top.
    const size_t rows = chatHolder.size();
    const size_t first = chatMessages.size() > rows ? chatMessages.size() - rows : 0;
    for (size_t i = 0; i < rows; ++i) {
        ChatMessageHolder* row = chatHolder[i].Get();
        if (!row) continue;
        const size_t m = first + i;
        if (m >= chatMessages.size()) {
            row->gameObject()->SetActive(false);
            continue;
        }
        row->gameObject()->SetActive(true);
        if (row->name) row->name->SetText(chatMessages[m].player.Nickname());
        if (row->message) row->message->SetText(chatMessages[m].message);
        NetworkUtility::GetAvatar(0, [row](const std::string& sprite) {
            if (row->avatar) row->avatar->sprite = sprite;
        });
    }
}

void OnlineFreeRideUI::RefreshBadge() {
    if (newMessagesUI) newMessagesUI->gameObject()->SetActive(newMessages > 0);
    if (newMessagesText) newMessagesText->SetText(BadgeText(newMessages));
}

}  // namespace game
