#pragma once
// Paints single UI graphics and controls onto an ImGui draw list, flipping the UI's bottom-left
// origin to the draw list's top-left.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/ui/RectTransform.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class Graphic;
class GameObject;
class Selectable;
class Slider;
class InputField;
class Toggle;
}  // namespace engine

namespace engine::frontend {

// The size a text takes at a font size when wrapped at a width (wrapping only at spaces).
using MeasureText = std::function<Vector2(std::string_view text, float size, float wrapWidth)>;
// The largest font size up to `size` at which `text` fits a box of width × height with every
// word whole on its line: no word wider than the box, and the wrapped lines no taller than it.
// Never below `minSize` (a box too small for any size gets that).
float FitFontSize(std::string_view text, float width, float height, float size,
                  const MeasureText& measure, float minSize = 8);

class WidgetPainter {
public:
    using TextureLookup = std::function<unsigned(const std::string& sprite)>;
    WidgetPainter(ImDrawList* list, ImFont* font, float screenHeight, TextureLookup textures = {});

    // The graphic, then the decorations of a control on the same object.
    void Paint(const Graphic& graphic);
    // Those of `controls` whose object carries no graphic of its own (painted last, on top).
    void PaintControlsWithoutGraphics(const std::vector<Selectable*>& controls);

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
    TextureLookup textures_;
    std::set<const GameObject*> painted_;
};

}  // namespace engine::frontend
