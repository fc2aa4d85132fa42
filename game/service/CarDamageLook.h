#pragma once
// Damage as the player sees it: the car's painted panels darken with its damage (battered and
// scorched), and at heavy damage smoke rises from under the hood. Repairing clears both.
// Sits on the car's root, next to its vehicle controller.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

class CarDamageLook : public engine::Component {
public:
    std::string TypeName() const override { return "CarDamageLook"; }

    float heavyDamage = 0.6f;        // share of the most damage a car takes from which it smokes
    std::string smokeFrom = "Hood";  // the child the smoke rises from (else the body's front)
    int smokePuffs = 6;

    // The share of the most damage the car has now (0 … 1).
    float damageShare() const { return share_; }
    bool smoking() const { return smoking_; }

    void Start() override;
    void Update() override;

private:
    struct Puff {
        engine::GameObject* object = nullptr;
        float age = 0;
    };
    void ShowWear(float share);
    void Smoke(bool on, float dt);

    float share_ = -1;
    bool smoking_ = false;
    engine::Ref<engine::Component> car_;  // the vehicle controller beside us, found once
    std::vector<Puff> puffs_;
    engine::Vector3 smokeOrigin_;
};

}  // namespace game
