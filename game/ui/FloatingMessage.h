#pragma once
// A short text (a money notice) that drifts up or down, fades out and destroys itself.
#include "engine/runtime/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

class FloatingMessage : public engine::Component {
public:
    std::string TypeName() const override { return "FloatingMessage"; }

    enum class Direction { UP = 0, DOWN = 1 };

    Direction direction = Direction::DOWN;
    float maxOffset = 100;  // interface units
    float maxLifeTime = 2;  // seconds
    engine::Ref<engine::RectTransform> myRectTransform;
    engine::Ref<engine::Text> myText;
    float alpha = 1;
    engine::Ref<engine::CanvasGroup> cGroup;
    float offset = 0;
    float lifeTime = 0;
    engine::Vector2 originalLocalPos;

    void Start() override;
    void Update() override;

private:
    engine::Routine Live();
    bool started_ = false;
};

}  // namespace game
