#pragma once
// Paints single UI graphics and controls onto an ImGui draw list, flipping the UI's bottom-left
// origin to the draw list's top-left.
#include <set>

#include "engine/ui/RectTransform.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class Graphic;
class GameObject;
class Slider;
class InputField;
class Toggle;
}  // namespace engine

namespace engine::frontend {

class WidgetPainter {
public:
    WidgetPainter(ImDrawList* list, ImFont* font, float screenHeight);

    // The graphic, then the decorations of a control on the same object.
    void Paint(const Graphic& graphic);
    // Controls whose object carries no graphic of its own (painted last, on top).
    void PaintControlsWithoutGraphics();

private:
    void PaintImage(const Graphic& image, Rect r, float alpha);
    void PaintText(const Graphic& text, Rect r);
    void PaintControls(const GameObject* go, float alpha);
    void PaintSlider(const Slider& s, Rect r, float alpha);
    void PaintInputField(const InputField& f, Rect r, float alpha);
    void PaintCheckBox(const Toggle& t, Rect r, float alpha);
    void PaintProgressBar(Rect textRect, float percent, float alpha);
    void FillRect(Rect r, float red, float green, float blue, float alpha);
    void Label(Rect r, const char* text, float size, int alignment, unsigned color);

    ImDrawList* list_;
    ImFont* font_;
    float screenHeight_;
    std::set<const GameObject*> painted_;
};

}  // namespace engine::frontend
