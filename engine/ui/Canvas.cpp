/*
 * Works out how many screen pixels one canvas unit covers, finds the outermost canvas of a
 * hierarchy, and tracks which canvases are enabled. OnEnable and OnDisable keep one list shared by
 * the whole process, and Enabled copies its live entries into plain pointers, so a caller's loop
 * is not disturbed when canvases come or go.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UI.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    Vector2 screen = UI::ScreenSize();
    // A broken reference size from data must not produce an infinite or zero scale.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) ||
        !(screen.y > 0))
        return 1.0f;
    float byWidth = screen.x / referenceResolution.x, byHeight = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // On a 960x1080 screen with a 1920x1080 reference the ratios are 0.5 and 1: Expand
            // takes 0.5, giving a canvas of 1920x2160 units, while Shrink takes 1, giving
            // 960x1080.
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms lets opposite ratios cancel: 2 and 0.5 become 1 and -1, so a match of
    // 0.5 gives 2^0 = 1, where a plain average would give 1.25.
    return std::exp2(Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), matchWidthOrHeight));
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform()->parent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    // The walk does not stop at the first canvas, so the outermost one wins.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* up = t->gameObject()->GetComponent<Canvas>()) c = up;
    return const_cast<Canvas*>(c);
}

void Canvas::Update() {
    UI::Install();
}

namespace {
std::vector<Ref<Canvas>>& EnabledList() {
    static auto* list = new std::vector<Ref<Canvas>>();  // outlives every World
    return *list;
}
}  // namespace

void Canvas::OnEnable() {
    auto& list = EnabledList();
    // Removing this canvas before appending keeps it listed once, at the end.
    std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
    list.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(EnabledList(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Canvas*> Canvas::Enabled() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : EnabledList())
        if (Canvas* canvas = c.Get()) out.push_back(canvas);
    return out;
}

}  // namespace engine
