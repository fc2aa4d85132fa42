#pragma once
// Things the UI draws: a Graphic has a colour and may catch pointers (raycastTarget). Text shows
// plain text exactly as given (markup is never interpreted); Image shows a named sprite.
#include <string>

#include "engine/runtime/Hierarchy.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The colour as drawn: alpha multiplied by the canvas groups above.
    Color EffectiveColor() const;
    // The root canvas this graphic draws on, or null.
    Canvas* canvas() const;
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::string TypeName() const override { return "Text"; }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    // No text is drawn smaller than this many pixels: below it letters smudge into each other,
    // and a canvas scaled down for a small window would otherwise take its labels there.
    static constexpr float kMinReadablePixels = 16.0f;
    // The size the text is drawn at in pixels: its font size scaled with its canvas, never
    // below the readable minimum.
    float PixelFontSize() const;

    void SetText(std::string value) { text = std::move(value); }
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image : public Graphic {
public:
    std::string TypeName() const override { return "Image"; }

    std::string sprite;  // sprite name; empty draws a plain rectangle in `color`
    ImageType type = ImageType::Simple;
    float fillAmount = 1;  // Filled only; read through fill()
    bool preserveAspect = false;

    void SetFillAmount(float value);
    float fill() const;  // fillAmount limited to [0, 1]
};

}  // namespace engine
