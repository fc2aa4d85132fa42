// Scene names of the online modes and their screens.
#include "engine/scene/TypeRegistry.h"
#include "game/missions/MissionUI.h"
#include "game/missions/TimedMission.h"
#include "game/online/modes/MoneyPickupOnline.h"
#include "game/online/modes/OnlineFreeRide.h"
#include "game/online/modes/OnlineFreeRideUI.h"
#include "game/online/modes/OnlineMission.h"
#include "game/online/modes/OnlineMissionUI.h"
#include "game/online/modes/OnlineWidgets.h"

namespace game {

// The strings are the names scene data uses, so a key such as maxWailingTime has to keep its
// spelling even if the member is renamed.
CD_REGISTER_COMPONENT(OnlineMission) {
    using T = OnlineMission;
    type.Base<TimedMission>()
        .Field("disconnectedTitleId", &T::disconnectedTitleId)
        .Field("disconnectedMessageId", &T::disconnectedMessageId)
        .Field("maxWailingTime", &T::maxWailingTime)
        .Field("popupTitleNoGame", &T::popupTitleNoGame)
        .Field("popupMessageNoGame", &T::popupMessageNoGame)
        .Field("spawn", &T::spawn)
        .Field("countdownDelay", &T::countdownDelay)
        .Field("returnToMenuAfterLoss", &T::returnToMenuAfterLoss)
        .Field("playerIndex", &T::playerIndex)
        .Field("timeLeft", &T::timeLeft)
        .Field("countdownText", &T::countdownText);
}

CD_REGISTER_COMPONENT(OnlineFreeRide) {
    // OnlineMission is named as the base, so the list holds just what the free ride adds to it.
    type.Base<OnlineMission>().Field("spawnTriggerMask", &OnlineFreeRide::spawnTriggerMask);
}

// The keys repeat the members letter for letter, mixed capitals and the spelling of playerBahviour
// included; change one and scene data that uses it no longer finds the field.
CD_REGISTER_COMPONENT(MoneyPickupOnline) {
    type.Base<OnlineMission>()
        .Field("CurrentReward", &MoneyPickupOnline::CurrentReward)
        .Field("MaxReward", &MoneyPickupOnline::MaxReward)
        .Field("audio", &MoneyPickupOnline::audio)
        .Field("playerSpawnPosition", &MoneyPickupOnline::playerSpawnPosition)
        .Field("playerBahviour", &MoneyPickupOnline::playerBahviour);
}

// The item is a ColliderTrigger and not a mission, so its base differs from those of the modes
// above.
CD_REGISTER_COMPONENT(MoneyPickupOnlineItem) {
    type.Base<ColliderTrigger>().Field("money", &MoneyPickupOnlineItem::money);
}

// Operations are methods a scene calls by name: the start and exit buttons are bound to these two,
// so a changed key breaks its button. The mission reference may stay unset, as the screen then
// finds one itself.
CD_REGISTER_COMPONENT(OnlineMissionUI) {
    using T = OnlineMissionUI;
    type.Base<MissionUI>()
        .Field("mission", &T::mission)
        .Field("forceShowOnlineUI", &T::forceShowOnlineUI)
        .Field("countdownUI", &T::countdownUI)
        .Field("gameUI", &T::gameUI)
        .Field("nicknameUI", &T::nicknameUI)
        .Field("hudUI", &T::hudUI)
        .Field("countdownText", &T::countdownText)
        .Field("statusText", &T::statusText)
        .Operation("StartMission", &T::StartMission)
        .Operation("Exit", &T::Exit);
}

// The numbers last shown stay out of the list: they are a runtime cache that has to begin at -1 so
// the first real value gets formatted.
CD_REGISTER_COMPONENT(MoneyPickupOnlineUI) {
    using T = MoneyPickupOnlineUI;
    type.Base<OnlineMissionUI>()
        .Field("currentRewardText", &T::currentRewardText)
        .Field("rewardText", &T::rewardText)
        .Field("timeText", &T::timeText);
}

CD_REGISTER_COMPONENT(ChatMessageHolder) {
    type.Field("avatar", &ChatMessageHolder::avatar)
        .Field("name", &ChatMessageHolder::name)
        .Field("message", &ChatMessageHolder::message);
}

// newMessages, newMessagesUI and newMessagesText are separate members with near names, so keep
// each key paired with its own member when editing.
CD_REGISTER_COMPONENT(OnlineFreeRideUI) {
    using T = OnlineFreeRideUI;
    type.Base<OnlineMissionUI>()
        .Field("chatUI", &T::chatUI)
        .Field("newMessagesUI", &T::newMessagesUI)
        .Field("emptyChatUI", &T::emptyChatUI)
        .Field("newMessagesText", &T::newMessagesText)
        .Field("chatButton", &T::chatButton)
        .Field("sendButton", &T::sendButton)
        .Field("messageField", &T::messageField)
        .Field("chatHolder", &T::chatHolder)
        .Field("newMessages", &T::newMessages)
        .Operation("SendChatMessage", &T::SendChatMessage)
        .Operation("ShowChat", &T::ShowChat)
        .Operation("HideChat", &T::HideChat);
}

// A scene may leave all three references out; Awake then takes the screen from the parents, the
// field from the children and the group from the same object.
CD_REGISTER_COMPONENT(EnterNicknameDialog) {
    using T = EnterNicknameDialog;
    type.Field("ui", &T::ui)
        .Field("nicknameField", &T::nicknameField)
        .Field("selfUI", &T::selfUI)
        .Operation("EnterNickname", &T::EnterNickname)
        .Operation("Cancel", &T::Cancel)
        .Operation("Show", &T::Show);
}

// When the scene gives no text, Awake uses the Text on the same object.
CD_REGISTER_COMPONENT(NetworkPlayersText) {
    type.Field("text", &NetworkPlayersText::text);
}

}  // namespace game
