/*
 * Lets a player confirm a nickname and then starts the online mission through its screen, and
 * keeps a text showing how full the room is. Awake fills the references the scene left unset,
 * enabling the dialog loads the stored name, and confirming saves the cleaned name before the
 * mission starts.
 */
#include "game/online/modes/OnlineWidgets.h"

#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "game/core/GameState.h"
#include "game/online/OnlineService.h"
#include "game/online/modes/OnlineFreeRide.h"
#include "game/online/modes/OnlineMissionUI.h"

namespace game {

std::string EnterNicknameDialog::CleanNickname(const std::string& typed,
                                               const std::string& previous) {
    std::string name;
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass the test; as negative signed values they
    // would fail it and accented letters would be lost.
    for (unsigned char c : typed)
        if (c >= 0x20 && c != 0x7F) name.push_back(static_cast<char>(c));
    const size_t a = name.find_first_not_of(' ');
    if (a == std::string::npos) return previous;
    // For "  Al ex " a is 2 and the last non-space is at 6, so 5 bytes remain: "Al ex".
    name = name.substr(a, name.find_last_not_of(' ') - a + 1);
    return CutUtf8(name, 64);
}

void EnterNicknameDialog::Awake() {
    if (!ui) ui.Reset(GetComponentInParent<OnlineMissionUI>(true));
    if (!nicknameField) nicknameField.Reset(GetComponentInChildren<engine::InputField>(true));
    if (!selfUI) selfUI.Reset(GetComponent<GUIGroup>());
}

void EnterNicknameDialog::OnEnable() {
    if (nicknameField) nicknameField->SetTextWithoutNotify(GameState::Nickname());
}

void EnterNicknameDialog::EnterNickname() {
    // Without a field the stored name stays as it is and the mission still starts.
    if (nicknameField)
        GameState::SetNickname(CleanNickname(nicknameField->text, GameState::Nickname()));
    if (ui) ui->StartMission();
    if (selfUI) selfUI->Hide();
}

void EnterNicknameDialog::Cancel() {
    if (selfUI) selfUI->Hide();
}

void EnterNicknameDialog::Show() {
    if (selfUI) selfUI->Show();
}

std::string NetworkPlayersText::Occupancy(const OnlineService& service) {
    const auto& client = service.client();
    const engine::net::NetRoom* room = client.CurrentRoom();
    if (!client.IsConnected() || !room) return "-";
    const size_t count = client.Players().size();
    if (room->maxPlayers == 0) return std::to_string(count);
    return engine::Format("{0} / {1}", static_cast<int>(count), static_cast<int>(room->maxPlayers));
}

void NetworkPlayersText::Awake() {
    if (!text) text.Reset(GetComponent<engine::Text>());
}

void NetworkPlayersText::Update() {
    if (text) text->SetText(Occupancy(*OnlineService::Default()));
}

}  // namespace game
