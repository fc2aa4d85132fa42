/*
 * Turns one UI graphic at a time into ImGui draw list commands, working in the UI's y-up pixels
 * and flipping y as commands are added. Paint picks the text or image path, clips it to the mask
 * rectangle, then adds control parts such as a slider's track through PaintControls. The set
 * painted_ remembers which objects have had that step, so PaintControlsWithoutGraphics must run
 * after the Paint calls of the same pass to fill in the rest. Upright solid shapes go through
 * FillRect and text through Label, which shrinks it with FitFontSize before placing it.
 */
#include "engine/frontend/UiWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <imgui.h>

#include "engine/frontend/UiDrawer.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::frontend {
namespace {
unsigned Rgba(float r, float g, float b, float a) {
    // Adding 0.5 rounds instead of truncating, so 0.5 becomes 128. The clamp keeps a value above 1
    // from spilling into the neighbouring channel of the packed colour.
    auto c = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(c(r), c(g), c(b), c(a));
}
// Horizontal: 0 left, 1 centre, 2 right; vertical: 0 upper, 1 middle, 2 lower.
int Column(int alignment) {
    return alignment % 3;
}
// Alignments count row by row in threes: 5 gives row 1 and column 2, which is middle right.
int Row(int alignment) {
    return alignment / 3;
}
}  // namespace

float FitFontSize(std::string_view text, float width, float height, float size,
                  const MeasureText& measure, float minSize) {
    // Written as negated comparisons so that a NaN size or width also returns here, with the size
    // unchanged.
    if (text.empty() || !(size > 0) || !(width > 0)) return size;
    auto fits = [&](float s) {
        size_t start = 0;
        while (start <= text.size()) {
            // Neighbouring separators give an empty word, which is skipped. For the last word end
            // becomes the text's size, so start moves past it and the loop stops.
            size_t end = text.find_first_of(" \n", start);
            if (end == std::string_view::npos) end = text.size();
            if (end > start && measure(text.substr(start, end - start), s, 0).x > width)
                return false;
            start = end + 1;
        }
        // A height of zero or less switches the height test off. Otherwise 5 % of overshoot is
        // accepted: a box 20 high takes lines up to 21.
        return !(height > 0) || measure(text, s, width).y <= height * 1.05f;
    };
    // A size already at or below minSize skips the loop and is returned as it is. From 20 the
    // tries are 18.4, then about 16.9, and the last one lands exactly on minSize.
    float s = size;
    // Steps of 8 %: a few tries at most for the game's labels, and close enough to the best fit.
    while (s > minSize && !fits(s)) s = std::max(minSize, s * 0.92f);
    return s;
}

// The list and font are kept as plain pointers and must outlive the painter. Since painted_ is not
// emptied here, a painter serves one pass; a second pass would leave out the controls already
// recorded.
WidgetPainter::WidgetPainter(ImDrawList* list, ImFont* font, float screenHeight,
                             TextureLookup textures)
    : list_(list), font_(font), screenHeight_(screenHeight), textures_(std::move(textures)) {}

void WidgetPainter::FillRect(Rect r, float red, float green, float blue, float alpha) {
    if (alpha <= 0 || r.width <= 0 || r.height <= 0) return;
    // The rectangle's upper edge becomes the smaller y: on a screen 720 high, a rectangle from y
    // 100 to 150 is drawn from 570 to 620.
    list_->AddRectFilled(ImVec2(r.x, screenHeight_ - r.yMax()),
                         ImVec2(r.xMax(), screenHeight_ - r.y), Rgba(red, green, blue, alpha));
}

void WidgetPainter::Label(Rect r, const char* text, float size, int alignment, unsigned color) {
    // The text is dereferenced at once, so it must not be null; an empty one draws nothing.
    if (!*text || size <= 0) return;
    size = FitFontSize(
        text, r.width, r.height, size,
        [this](std::string_view t, float s, float wrap) {
            ImVec2 e = font_->CalcTextSizeA(s, 1e6f, wrap, t.data(), t.data() + t.size());
            return Vector2{e.x, e.y};
        },
        Text::kMinReadablePixels);
    // A word is never broken: a box too narrow for the readable size wraps at its widest word.
    float wrap = r.width;
    for (std::string_view rest = text; !rest.empty();) {
        const size_t end = std::min(rest.find_first_of(" \n"), rest.size());
        // The extra pixel leaves slack, so a word exactly as wide as the wrap width is not broken
        // by rounding.
        if (end > 0)
            wrap = std::max(
                wrap, font_->CalcTextSizeA(size, 1e6f, 0, rest.data(), rest.data() + end).x + 1);
        // The last word has no separator after it, and removing end + 1 characters there would run
        // past the view.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    ImVec2 extent = font_->CalcTextSizeA(size, wrap > 0 ? wrap : 1e6f, wrap, text);
    float left = r.x, top = screenHeight_ - r.yMax();
    // Half the spare width times the column: a text 60 wide in a box of 100 starts at 0, 20 or 40.
    // Spare space is negative for an oversized text, so a centred one sticks out equally on both
    // sides.
    float x = left + (r.width - extent.x) * 0.5f * static_cast<float>(Column(alignment));
    float y = top + (r.height - extent.y) * 0.5f * static_cast<float>(Row(alignment));
    ImVec4 clip(left, top, r.xMax(), screenHeight_ - r.y);
    // Texts taller or wider than their box (kept readable in a small window) still show.
    clip.x = std::min(clip.x, x);
    clip.y = std::min(clip.y, y);
    clip.z = std::max(clip.z, x + extent.x);
    clip.w = std::max(clip.w, y + extent.y);
    // A soft dark shadow keeps light labels readable on light buttons and bright sky alike.
    const unsigned alpha = (color >> IM_COL32_A_SHIFT) & 0xFF;
    if (alpha > 0) {
        // The offset grows with the text, 2 pixels at size 32, and is at least 1. The shadow's
        // clip is wider by the same amount, and it is added before the label so that it lies
        // underneath.
        const float d = std::max(1.0f, size / 16.0f);
        ImVec4 shadowClip(clip.x, clip.y, clip.z + d, clip.w + d);
        list_->AddText(font_, size, ImVec2(x + d, y + d), IM_COL32(0, 0, 0, alpha * 3 / 5), text,
                       nullptr, wrap, &shadowClip);
    }
    list_->AddText(font_, size, ImVec2(x, y), color, text, nullptr, wrap, &clip);
}

void WidgetPainter::Paint(const Graphic& graphic) {
    const GameObject* go = graphic.gameObject();
    Rect r = ScreenRectOf(go);
    Color c = graphic.EffectiveColor();
    std::optional<Rect> clip = ClipRectOf(go);
    if (clip) {
        // Nothing is visible through an empty mask. Leaving before the push keeps PushClipRect and
        // PopClipRect paired.
        if (clip->width <= 0 || clip->height <= 0) return;
        list_->PushClipRect(ImVec2(clip->x, screenHeight_ - clip->yMax()),
                            ImVec2(clip->xMax(), screenHeight_ - clip->y), true);
    }
    if (dynamic_cast<const Text*>(&graphic))
        PaintText(graphic, r);
    else
        PaintImage(graphic, r, c.a);
    // The insert succeeds for the first graphic of an object only, so an object with two graphics
    // gets its control parts once.
    if (painted_.insert(go).second) PaintControls(go, GroupStateOf(go).alpha);
    if (clip) list_->PopClipRect();
}

void WidgetPainter::PaintImage(const Graphic& g, Rect r, float alpha) {
    Color c = g.EffectiveColor();
    auto* image = dynamic_cast<const Image*>(&g);
    float fill = 1;
    if (image && image->type == ImageType::Filled) {
        // The left edge stays put and the width shrinks: a fill of 0.25 on 200 pixels leaves 50.
        // The sprite's u range ends at the same fraction, so the picture is cut off, not squeezed.
        fill = image->fill();
        r.width *= fill;
    }
    unsigned texture = image && !image->sprite.empty() && textures_ ? textures_(image->sprite) : 0;
    if (alpha <= 0 || r.width <= 0 || r.height <= 0) return;
    // A turned image (the map's player marker shows the heading) turns about its centre;
    // positive angles turn counter-clockwise on screen.
    float degrees = fill < 1 ? 0 : g.transform()->localEulerAngles().z;
    // The remainder lies between -180 and 180, so 359.995 counts as -0.005 and takes the unturned
    // path too.
    if (std::fabs(std::remainder(degrees, 360.0f)) < 0.01f) degrees = 0;
    if (!texture && degrees == 0) {
        FillRect(r, c.r, c.g, c.b, alpha);
        return;
    }
    // Corners bottom-left, bottom-right, top-right, top-left, in the draw list's y-down pixels.
    float rad = degrees * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    Vector2 centre = r.center();
    ImVec2 q[4];
    const Vector2 offsets[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        float x = offsets[i].x * r.width, y = offsets[i].y * r.height;
        // The turn is done in y-up coordinates and flipped afterwards; at 90 degrees a point 10 to
        // the right of the centre ends up 10 above it. Flipping first would reverse the direction.
        q[i] = ImVec2(centre.x + x * cs - y * sn, screenHeight_ - (centre.y + x * sn + y * cs));
    }
    unsigned colour = Rgba(c.r, c.g, c.b, alpha);
    if (!texture) {
        list_->AddQuadFilled(q[0], q[1], q[2], q[3], colour);
        return;
    }
    // Sprite rows run bottom first, as the corners do: v = 0 is the bottom.
    list_->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), q[0], q[1],
                        q[2], q[3], ImVec2(0, 0), ImVec2(fill, 0), ImVec2(fill, 1), ImVec2(0, 1),
                        colour);
}

void WidgetPainter::PaintText(const Graphic& g, Rect r) {
    const auto& text = static_cast<const Text&>(g);
    Color c = g.EffectiveColor();
    float size = text.PixelFontSize();
    Label(r, text.text.c_str(), size, static_cast<int>(text.alignment), Rgba(c.r, c.g, c.b, c.a));
    if (g.gameObject()->name() == "Progress") {
        float percent = ProgressPercent(text.text);
        if (percent >= 0) PaintProgressBar(r, percent, c.a);
    }
}

void WidgetPainter::PaintProgressBar(Rect t, float percent, float alpha) {
    float height = std::max(6.0f, t.height * 0.25f);
    // The bar hangs below the text with a gap of half its height: a text box 40 high gets a bar 10
    // high, from 15 to 5 pixels under the box.
    Rect track{t.x, t.y - height * 1.5f, t.width, height};
    FillRect(track, 0.1f, 0.1f, 0.1f, 0.6f * alpha);
    Rect fill = track;
    fill.width *= percent / 100.0f;
    FillRect(fill, 0.3f, 0.75f, 0.3f, alpha);
}

void WidgetPainter::PaintControls(const GameObject* go, float alpha) {
    Rect r = ScreenRectOf(go);
    if (auto* s = go->GetComponent<Slider>(); s && s->isActiveAndEnabled())
        PaintSlider(*s, r, alpha);
    if (auto* f = go->GetComponent<InputField>(); f && f->isActiveAndEnabled())
        PaintInputField(*f, r, alpha);
    // A toggle with its own check mark graphic gets no box here.
    if (auto* t = go->GetComponent<Toggle>(); t && t->isActiveAndEnabled() && !t->graphic)
        PaintCheckBox(*t, r, alpha);
}

void WidgetPainter::PaintControlsWithoutGraphics() {
    std::vector<const GameObject*> controls;
    for (Selectable* s : World::Get().FindObjectsOfType<Selectable>()) {
        const GameObject* go = s->gameObject();
        if (painted_.count(go) || !s->isActiveAndEnabled()) continue;
        const Canvas* canvas = go->GetComponentInParent<Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        // Recording the object at once keeps one with two Selectables from being listed twice.
        painted_.insert(go);
        controls.push_back(go);
    }
    for (const GameObject* go : controls) PaintControls(go, GroupStateOf(go).alpha);
}

void WidgetPainter::PaintSlider(const Slider& s, Rect r, float alpha) {
    bool vertical =
        s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
    bool reversed =
        s.direction == SliderDirection::RightToLeft || s.direction == SliderDirection::TopToBottom;
    float t = s.normalizedValue();
    float dim = s.IsInteractable() ? 1.0f : 0.5f;
    Rect track = r, fill = r;
    if (vertical) {
        track = {r.center().x - r.width * 0.15f, r.y, r.width * 0.3f, r.height};
        fill = track;
        fill.height *= t;
        // A reversed slider fills from the far end, so the fill is moved to end at the track's
        // edge. Horizontally, a value of 0.25 on 200 pixels gives a fill from 150 to 200.
        if (reversed) fill.y = track.yMax() - fill.height;
    } else {
        track = {r.x, r.center().y - r.height * 0.15f, r.width, r.height * 0.3f};
        fill = track;
        fill.width *= t;
        if (reversed) fill.x = track.xMax() - fill.width;
    }
    FillRect(track, 0.2f, 0.2f, 0.2f, 0.8f * alpha);
    FillRect(fill, 0.35f * dim, 0.6f * dim, 0.95f * dim, alpha);
    float knob = vertical ? r.width * 0.6f : r.height * 0.6f;
    // The handle sits on the moving end of the fill, which is its lower or left edge when
    // reversed.
    Vector2 at = vertical ? Vector2{r.center().x, reversed ? fill.y : fill.yMax()}
                          : Vector2{reversed ? fill.x : fill.xMax(), r.center().y};
    FillRect({at.x - knob * 0.5f, at.y - knob * 0.5f, knob, knob}, 0.95f, 0.95f, 0.95f, alpha);
}

void WidgetPainter::PaintInputField(const InputField& f, Rect r, float alpha) {
    // The caret goes onto a copy, so it never enters the field's own text.
    std::string shown = f.text;
    if (f.isFocused()) shown += "|";
    float size = std::max(10.0f, r.height * 0.6f);
    // A field 30 high asks for size 18 and keeps 5.4 pixels free on each side.
    Rect inner{r.x + size * 0.3f, r.y, r.width - size * 0.6f, r.height};
    Label(inner, shown.c_str(), size, static_cast<int>(TextAnchor::MiddleLeft),
          Rgba(0.1f, 0.1f, 0.1f, alpha));
}

void WidgetPainter::PaintCheckBox(const Toggle& t, Rect r, float alpha) {
    float side = std::min(r.width, r.height) * 0.8f;
    // The left margin equals the one above and below when height is the smaller side: a toggle 30
    // high gets a box of 24 set in by 3, with a mark of 14.4 inside.
    Rect box{r.x + (r.height - side) * 0.5f, r.center().y - side * 0.5f, side, side};
    FillRect(box, 0.9f, 0.9f, 0.9f, alpha);
    if (!t.isOn) return;
    float inset = side * 0.2f;
    FillRect({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, 0.2f, 0.5f, 0.2f,
             alpha);
}

}  // namespace engine::frontend
