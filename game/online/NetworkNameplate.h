#pragma once
// The nameplate above an online car (the owner's nickname and avatar, turned toward the car
// camera; the scene's `NameplateOverlay` draws it on screen) and the scene's avatar source,
// which answers every request with its placeholder.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "game/ui/Minimap.h"

namespace game {

class ProfileHolder : public engine::Component {
public:
    std::string TypeName() const override { return "ProfileHolder"; }

    engine::Ref<engine::Text> nicknameText;
    engine::Ref<engine::Image> avatarImage;
    engine::Ref<BillboardObject> billboardCanvas;

    // --- state: whose car this is
    std::string nickname;
    bool mine = false;

    // Shows the owner's name and the placeholder avatar.
    void Show(const std::string& nickname, bool mine);
    // The enabled nameplates (those on other players' copies, as the scene shows them).
    static std::vector<ProfileHolder*> Shown();
    // Turns the plate toward the scene's car camera, when there is one.
    void LookAtCarCamera();

    void OnEnable() override;
    void OnDisable() override;
};

class NetworkUtility : public engine::Component {
public:
    std::string TypeName() const override { return "NetworkUtility"; }

    std::string imagePlaceholder = "avatar_placeholder";  // sprite name
    std::map<uint32_t, std::string> avatars;              // by player; kept empty

    static NetworkUtility* Instance();
    // Calls back at once with the placeholder (the sprite name; empty without a utility).
    static void GetAvatar(uint32_t player, const std::function<void(const std::string&)>& callback);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
