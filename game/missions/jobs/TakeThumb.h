#pragma once
// The world button on what a job carries off (jewels, wheels, the hat, the cash machine, the
// body): it reads "Take" (or its `labelKey`, "Load") in the player's language, like the bat's
// Take/Drop, instead of a blank square; the jewels' shows a gem as well.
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
