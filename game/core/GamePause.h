#pragma once
// The pause menu: freezes game time (unless playing online and pauseInMultiplayer is off),
// shows the pause screen, lowers the overall volume, and pauses when the window loses focus.
#include <functional>

#include "engine/runtime/Events.h"
#include "game/core/MobileBehaviour.h"

namespace game {

class GamePause : public MobileBehaviour {
public:
    engine::Ref<engine::GameObject> pauseUI;
    float audioVolumeAtPause = 0.3f;
    bool pauseInMultiplayer = false;

    static bool Paused;
    static engine::DelegateList<bool>& onGamePaused();
    // Whether the multiplayer service is connected (set by online play); false by default.
    static std::function<bool()> isConnected;
    // Whether the on-screen keyboard is showing (set by the front end); false by default.
    static std::function<bool()> isKeyboardVisible;

    // A scene switch while paused must not leave the next scene frozen: the loader calls this
    // before every switch, so a scene without a pause menu starts running.
    static void ResetForSceneSwitch();

    void Awake() override;
    void SetPause(bool value);
    // Bound to the pause screen's buttons.
    void Pause() { SetPause(true); }
    void Resume() { SetPause(false); }

protected:
    void OnFocus(bool focused) override;
};

}  // namespace game
