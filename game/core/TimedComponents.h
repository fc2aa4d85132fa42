#pragma once
// Small scene helpers driven by enable/disable and a timer.
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace game {

// When enabled: raises onStart at once and onFinish after `duration` seconds of game time.
// Disabling cancels the pending onFinish; each enabling starts a new cycle.
class TimedEvents : public engine::Component {
public:
    float duration = 1;
    engine::Notification<> onStart;
    engine::Notification<> onFinish;
    void OnEnable() override;

private:
    engine::Routine Cycle();
};

// Deactivates its own object `time` seconds after being enabled (cancelled when disabled first).
class TimedObjectDisabler : public engine::Component {
public:
    float time = 1;
    void OnEnable() override;

private:
    engine::Routine DisableLater();
};

// Raises onEnabled / onDisabled as the component is enabled and disabled.
class ObjectEvents : public engine::Component {
public:
    engine::Notification<> onEnabled;
    engine::Notification<> onDisabled;
    void OnEnable() override { onEnabled.Invoke(); }
    void OnDisable() override { onDisabled.Invoke(); }
};

}  // namespace game
