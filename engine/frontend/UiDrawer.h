#pragma once
// Draws the UI model over the 3D view through Dear ImGui's draw lists, in UI::DrawList() order:
// images as rectangles in their colour (horizontal fill for Filled images), texts in their
// font size, alignment and colour, with every canvas group's alpha applied. Controls add what
// their graphics do not show: a slider's track, fill and handle, an input field's text and
// caret, a check box for a toggle without a check mark graphic. A toggle's check mark shows
// only while it is on. A text named "Progress" reading "NN%" gets a loading bar under it.
//
// ImGui is used for drawing only; pointers reach the UI through engine/input.
#include <string>

struct ImDrawList;
struct ImFont;

namespace engine {
class Graphic;
}

namespace engine::frontend {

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
};

// The percentage a progress text shows ("42%", "Loading 42 %"), or -1 when it has none.
float ProgressPercent(const std::string& text);

}  // namespace engine::frontend
