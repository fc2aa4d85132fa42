#pragma once
// A panel shown and hidden by activating its object, with a short fade of its canvas group (and
// optionally a scale). Nearly every screen and dialog is one.
//
// Show() or SetVisible(true) while a hide-fade is still running cancels the hide and fades the
// panel back in from where it is, so a panel reopened quickly does not vanish under the
// player's finger.
#include <functional>

#include "engine/runtime/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class GUIGroup : public engine::Component {
public:
    std::string TypeName() const override { return "GUIGroup"; }

    bool autoShow = false;
    bool fade = true;
    float fadeDuration = 0.1f;
    bool useScale = false;
    float minScale = 0;
    float maxScale = 1;
    engine::Ref<engine::CanvasGroup> group;  // found (or added) on first use

    bool IsShown() const;
    bool IsHiding() const { return hiding_; }
    engine::CanvasGroup* Group();

    void Show();
    void Show(float delay);
    void Hide();
    void Hide(float delay);
    void SetVisible(bool visible);

    // Fades between the alphas (and scales) over fadeDuration; `end` runs a frame after the end.
    virtual engine::Routine FadeRoutine(float duration, float fromAlpha, float toAlpha,
                                        std::function<void()> end);
    virtual engine::Routine FadeRoutine(float duration, float fromAlpha, float toAlpha,
                                        float fromScale, float toScale, std::function<void()> end);

    void OnEnable() override;
    void OnDisable() override { hiding_ = false; }

private:
    void SetScale(float s);
    bool hiding_ = false;
};

// Opens and closes a panel with a key ("M" for the map): the key shows the panel when it is
// hidden or fading out and hides it when shown. Nothing happens while the game is paused or
// while the player types into a text field.
class GUIGroupKey : public engine::Component {
public:
    std::string TypeName() const override { return "GUIGroupKey"; }

    std::string key = "M";
    engine::Ref<GUIGroup> group;

    void Update() override;
};

// Runs an action after a delay in game time even while its target's object is inactive (a
// delayed Show of a hidden panel must still happen). The action is dropped if `target` is
// destroyed first.
void CallLater(const engine::Object* target, float delay, std::function<void()> action);

}  // namespace game
