#pragma once
// A screen-space overlay canvas: the root of a tree of UI objects. Its units are those of the
// reference resolution; scaleFactor maps them onto the actual screen (UI::ScreenSize()).
// Canvases draw in ascending sortingOrder (ties in hierarchy order), so higher orders are on top.
#include <vector>

#include "engine/runtime/Hierarchy.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
// How ScaleWithScreenSize fits the reference resolution onto the screen: blend width and
// height (matchWidthOrHeight), Expand (the whole reference area fits on screen: the canvas is
// never smaller than the reference either way, so a layout made for it is never cut off), or
// Shrink (the reference area covers the screen).
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class Canvas : public Component {
public:
    std::string TypeName() const override { return "Canvas"; }

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 referenceResolution{1920, 1080};
    // 0 follows the screen width, 1 the height; values between blend them logarithmically.
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;  // ConstantPixelSize only
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // Not nested in another canvas.
    bool isRootCanvas() const;
    // The root canvas above (or on) this one.
    Canvas* rootCanvas() const;

    // Installs the UI system into the World from the Update list, never from inside another
    // system's hook (a scene loading asynchronously wakes its canvases there).
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    // The enabled canvases, in the order they were enabled (the UI looks among these rather
    // than through the whole scene each frame).
    static std::vector<Canvas*> Enabled();
};

}  // namespace engine
