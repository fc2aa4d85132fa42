#pragma once
// Draws the UI model over the 3D view through Dear ImGui's draw lists, in UI::DrawList() order:
// images as their sprite (engine/ui Sprites, tinted by their colour) or as rectangles in their
// colour (horizontal fill for Filled images), texts in their font size — made smaller where
// needed so a label fits its box without breaking inside a word — alignment and colour, with
// every canvas group's alpha applied and everything under a RectMask2D clipped to it. Controls add
// what their graphics do not show: a slider's track, fill and handle, an input field's text and
// caret, a check box for a toggle without a check mark graphic. A toggle's check mark shows
// only while it is on. A text named "Progress" reading "NN%" gets a loading bar under it.
//
// ImGui is used for drawing only; pointers reach the UI through engine/input.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace engine {
class Graphic;
class Selectable;
}  // namespace engine

namespace engine::frontend {

// GL textures of the stored sprites, uploaded again when a sprite's version changes.
class SpriteTextures {
public:
    // The texture of a stored sprite (0 when there is none); needs the GL context.
    unsigned TextureOf(const std::string& name);
    // Frees the textures (with the GL context still current).
    void Clear();

private:
    struct Entry {
        unsigned texture = 0;
        std::uint64_t version = 0;
    };
    std::map<std::string, Entry> textures_;
};

// The controls (buttons, toggles, sliders, fields) below the enabled root canvases.
std::vector<Selectable*> ControlsOnScreen();

class UiDrawer {
public:
    UiDrawer();
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // Needs a current GL 3.3 context. Loads a TrueType font when one is on the system.
    bool Init(std::string& error);
    void Shutdown();
    // Draws into the bound framebuffer of `width` × `height` pixels.
    void Draw(int width, int height, float deltaSeconds);

private:
    bool started_ = false;
    ImFont* font_ = nullptr;
    SpriteTextures sprites_;
};

// The percentage a progress text shows ("42%", "Loading 42 %"), or -1 when it has none.
float ProgressPercent(const std::string& text);

}  // namespace engine::frontend
