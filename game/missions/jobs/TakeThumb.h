#pragma once
// The world button on loot a job carries off (the jewels): it reads "Take" in the player's
// language and shows a gem, like the bat's Take/Drop, instead of a blank square.
#include <string>

#include "game/ui/ButtonThumbs.h"

namespace game {

class TakeThumb : public InteractiveButtonThumb {
public:
    std::string TypeName() const override { return "TakeThumb"; }

    static constexpr const char* JEWEL_SPRITE = "jewel";
    std::string labelKey = "weapon_take";

    void Awake() override;
    void OnThumbCreated(engine::GameObject* createdThumb) override;

    // The gem drawn on a light button face, made once for every scene.
    static void EnsureJewelSprite();
};

}  // namespace game
