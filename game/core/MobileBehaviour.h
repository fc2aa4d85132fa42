#pragma once
// Base for components that react to the application being paused, losing or regaining focus,
// and to the back key (Escape on the desktop). Every reaction does nothing unless overridden.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/Selectable.h"

namespace game {

class MobileBehaviour : public engine::Component {
public:
    void Update() override;
    void OnApplicationPause(bool paused) override { OnPause(paused); }
    void OnApplicationFocus(bool focused) override { OnFocus(focused); }

protected:
    virtual void OnBackPressed() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
};

// A back button on an interface button: the back key presses the most recently enabled one.
// One key release presses it once, however many back buttons are enabled.
class BackButton : public MobileBehaviour {
public:
    static bool IsActive;
    static std::vector<engine::Ref<BackButton>>& backButtons();

    void OnEnable() override;
    void OnDisable() override;
    void OnBackPressed() override;

private:
    static int64_t lastHandledFrame_;
};

// Quits the application when the back key goes down.
class QuitOnEscapeOrBack : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
