#pragma once
// The trailer's world button: hitches the trailer to the nearest car hitch within `distance`,
// or unhitches it; with no hitch in reach it says so in the HUD popup.
#include <string>

#include "engine/scene/LayerMask.h"
#include "game/ui/ButtonThumbs.h"

namespace game {

class Trailer;
class TrailerConnection;

class TrailerInteractiveThumb : public ButtonThumb {
public:
    std::string TypeName() const override { return "TrailerInteractiveThumb"; }

    static constexpr float kSearchInterval = 0.33f;

    engine::LayerMask carLayer;
    float distance = 10.0f;
    std::string popupTitleTextId = "trailer_popup_title";
    std::string noCarsNearMessageTextId = "trailer_no_cars_near";
    engine::Ref<Trailer> trailer;
    engine::Ref<TrailerConnection> connectionNear;

    void Awake() override;
    void OnThumbCreated(engine::GameObject* createdThumb) override;
    void OnThumbDestroyed() override;
    void OnInteract() override;

    // The first hitch among the parents of the car colliders within `distance`, nearest first.
    TrailerConnection* FindConnection() const;

private:
    engine::Routine Search();
    void UpdateLabel();  // "Hitch" or "Unhitch", in the player's language
    engine::RoutineId search_ = 0;
};

}  // namespace game
