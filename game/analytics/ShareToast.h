#pragma once
// A short note on screen after a share: the desktop has no share sheet, so without it the
// player could not tell that anything happened. Shows "Saved to <share folder>" (the language's
// "share_saved" text) for `seconds` of real time, so it also shows and goes in the paused menu.
#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

class ShareToast : public engine::Component {
public:
    std::string TypeName() const override { return "ShareToast"; }

    float seconds = 3;
    engine::Ref<engine::Text> text;  // on this object when not set

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(bool shown);
    std::string seen_;  // the last share's text file when last looked
    float left_ = 0;
};

}  // namespace game
