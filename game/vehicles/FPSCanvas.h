#pragma once
// The on-foot screen: the enter-car button shows exactly while the driver's door of a nearby,
// free car is open; pressing it asks the game controller to put the player in.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/ui/Selectable.h"
#include "game/vehicles/FPSInputController.h"
#include "game/vehicles/PlayerBehaviour.h"

namespace game {

class FPSCanvas : public engine::Component {
public:
    std::string TypeName() const override { return "FPSCanvas"; }

    engine::Ref<engine::Button> carEnterButton;
    engine::Ref<FPSInputController> fpsInput;
    engine::Ref<PlayerBehaviour> player;

    bool ShouldShowEnterButton() const;

    void OnDrag(engine::Vector2 delta);
    void OnMove(engine::Vector3 direction);
    void OnEnterCarButtonPressed();

    void Awake() override;
    void LateUpdate() override;  // the interface pass
};

}  // namespace game
