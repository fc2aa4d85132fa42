#pragma once
// Small widgets of the online screens: the nickname dialog shown before an online game, and
// the room occupancy text ("3 / 8", "-" outside a room).
#include <memory>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/ui/GUIGroup.h"

namespace game {

class OnlineMissionUI;
class OnlineService;

class EnterNicknameDialog : public engine::Component {
public:
    std::string TypeName() const override { return "EnterNicknameDialog"; }

    engine::Ref<OnlineMissionUI> ui;
    engine::Ref<engine::InputField> nicknameField;
    engine::Ref<GUIGroup> selfUI;

    // Names others see are at most this many bytes (the room's name limit) and never blank.
    static std::string CleanNickname(const std::string& typed, const std::string& previous);

    void EnterNickname();
    void Cancel();
    void Show();

    void Awake() override;
    void OnEnable() override;
};

class NetworkPlayersText : public engine::Component {
public:
    std::string TypeName() const override { return "NetworkPlayersText"; }
    engine::Ref<engine::Text> text;

    // "{0} / {1}" while in a room, "-" otherwise (a room without limit shows its count alone).
    static std::string Occupancy(const OnlineService& service);

    void Awake() override;
    void Update() override;
};

}  // namespace game
