/*
 * Runs a message's short life: Live prepares the components, waits out maxLifeTime and destroys
 * the object, while Update moves and fades it each frame.
 */
#include "game/ui/FloatingMessage.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace game {

void FloatingMessage::Start() {
    StartRoutine(Live());
}

engine::Routine FloatingMessage::Live() {
    cGroup = GetComponent<engine::CanvasGroup>();
    if (!cGroup) cGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    myRectTransform = GetComponent<engine::RectTransform>();
    myText = GetComponent<engine::Text>();
    if (myRectTransform) myRectTransform->anchoredPosition = {0, 0};
    offset = 0;
    lifeTime = 0;
    alpha = 1;
    originalLocalPos = {0, 0};
    started_ = true;
    co_await engine::Wait(maxLifeTime);
    engine::Destroy(gameObject());
}

void FloatingMessage::Update() {
    // Nothing moves until Live has set the starting values.
    if (!started_) return;
    lifeTime += engine::Time::deltaTime();
    // A lifetime of zero counts as finished and avoids dividing by zero.
    float u = maxLifeTime > 0 ? lifeTime / maxLifeTime : 1.0f;
    // Squaring starts the drift gently: halfway through, the offset is 25 of 100 and alpha 0.75.
    offset = engine::Mathf::Lerp(0, maxOffset, u * u);
    alpha = engine::Mathf::Lerp(1, 0, u * u);
    float dy = direction == Direction::UP ? offset : -offset;
    if (myRectTransform)
        myRectTransform->anchoredPosition = originalLocalPos + engine::Vector2{0, dy};
    if (cGroup) cGroup->alpha = alpha;
}

}  // namespace game
