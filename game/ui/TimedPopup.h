#pragma once
// Popups that fade in, stay for a while, fade out and go away on their own. An
// InfiniteTimedPopup starts over instead of going away.
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class TimedPopup : public engine::Component {
public:
    std::string TypeName() const override { return "TimedPopup"; }

    float durationSeconds = 60;
    float fadeInTime = 1;
    float fadeOutTime = 1;
    float timer = 0;
    engine::Ref<engine::CanvasGroup> group;  // on this object, found (or added) when enabled

    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }

    virtual void OnPopupShow() {}
    // Deactivates the popup's object.
    virtual void OnPopupHide();

protected:
    engine::Routine PopupRoutine();
    void SetAlpha(float alpha);
};

class InfiniteTimedPopup : public TimedPopup {
public:
    std::string TypeName() const override { return "InfiniteTimedPopup"; }

    engine::Notification<> onPopupRestart;

    // Tells the listeners, then runs the popup again (the object stays active).
    void OnPopupHide() override;
};

}  // namespace game
