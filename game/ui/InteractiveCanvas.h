#pragma once
// The screen-space canvas that holds the buttons of the thumbs near the player. Each frame,
// after all updates, every shown button is placed over its thumb's world position (off screen
// when the thumb is behind the camera). The canvas-wide alpha fades the buttons in and out and
// a highlight shows them fully for a while.
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Hierarchy.h"
#include "engine/scene/TemplateRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

class InteractiveThumb;

class InteractiveCanvas : public engine::Component {
public:
    std::string TypeName() const override { return "InteractiveCanvas"; }

    static constexpr float MIN_ALPHA = 0.01f;
    static constexpr float MAX_ALPHA = 0.8f;
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float HIGHLIGHT_TIME = 7.0f;

    engine::TemplateRef defaultThumbTemplate;
    engine::Ref<engine::Transform> container;
    float interactiveUIAlpha = MIN_ALPHA;
    bool highlighted = false;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Camera> activeCamera;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Vector3 position;  // scratch screen position

    struct Entry {
        engine::Ref<InteractiveThumb> thumb;
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::GameObject> object;
    };
    const std::vector<Entry>& objects() const { return objects_; }

    bool IsThumbShown(const InteractiveThumb* thumb) const;
    // The thumb's button, created from `thumbTemplate` (or the default) under `container`.
    // Null, with the reason logged, when no template is given or it cannot be made.
    engine::GameObject* ShowInteractive(InteractiveThumb* thumb,
                                        const engine::TemplateRef& thumbTemplate);
    bool DestroyInteractive(InteractiveThumb* thumb);
    void SetInteractiveUIVisible(bool visible);
    void HighlightInteractiveElements();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled canvas (null when none is): thumbs look it up on every show, so this
    // must not walk the scene.
    static InteractiveCanvas* FirstEnabled();
    void LateUpdate() override;

private:
    Entry* Find(const InteractiveThumb* thumb);
    engine::Camera* ActiveCamera();
    void ApplyAlphaToThumbs();
    // Screen rectangles of the shown controls of the other screens the buttons must keep off.
    std::vector<engine::Rect> HudControlRects() const;
    engine::Routine Fade(float from, float to, float fadeTime);
    engine::Routine Highlight(float fadeTime, float holdTime);

    std::vector<Entry> objects_;
};

}  // namespace game
