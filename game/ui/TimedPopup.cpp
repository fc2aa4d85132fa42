/*
 * Runs a popup through fade-in, hold and fade-out as one coroutine, started on enable.
 * PopupRoutine drives the alpha of a CanvasGroup and ends in OnPopupHide. That step switches the
 * object off or, in InfiniteTimedPopup, starts the routine again.
 */
#include "game/ui/TimedPopup.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace game {

using engine::Mathf::Lerp;

void TimedPopup::OnEnable() {
    group = GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
    StartRoutine(PopupRoutine());
}

void TimedPopup::SetAlpha(float alpha) {
    if (group) group->alpha = alpha;
}

engine::Routine TimedPopup::PopupRoutine() {
    SetAlpha(0);
    timer = 0;
    OnPopupShow();
    co_await engine::NextFrame();
    // The fields are read as the phases come, so new times apply to the phases still ahead.
    while (timer <= fadeInTime) {
        timer += engine::Time::fixedDeltaTime();
        // With fadeInTime 0 the loop still runs once, because 0 <= 0, and sets full alpha without
        // dividing by zero.
        SetAlpha(fadeInTime > 0 ? Lerp(0, 1, timer / fadeInTime) : 1.0f);
        co_await engine::NextFixedStep();
    }
    co_await engine::Wait(durationSeconds);
    // Counting down lets the same kind of ratio give a falling alpha.
    timer = fadeOutTime;
    while (timer >= 0) {
        timer -= engine::Time::fixedDeltaTime();
        SetAlpha(fadeOutTime > 0 ? Lerp(0, 1, timer / fadeOutTime) : 0.0f);
        co_await engine::NextFixedStep();
    }
    OnPopupHide();
}

void TimedPopup::OnPopupHide() {
    gameObject()->SetActive(false);
}

void InfiniteTimedPopup::OnPopupHide() {
    onPopupRestart.Invoke();
    StartRoutine(PopupRoutine());
}

}  // namespace game
