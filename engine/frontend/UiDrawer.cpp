/*
 * Draws the UI through ImGui's foreground draw list, with sprites uploaded to GL textures when
 * they are first asked for. Init must succeed before Draw does anything; each Draw then runs a
 * whole ImGui frame, in which the painter gets its textures by sprite name. started_ records
 * whether the ImGui context and its renderer exist, and Shutdown, which the destructor also calls,
 * releases them together with the textures.
 */
#include "engine/frontend/UiDrawer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/frontend/Gl.h"
#include "engine/frontend/UiWidgets.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"

namespace engine::frontend {
namespace {
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};
}  // namespace

// Takes the number just before the first percent sign, with spaces allowed between them, and
// clamps it to 0 to 100; -1 means no sign or no number. For "Loading 45 %" end steps back over the
// space, begin over the two digits, and the result is 45.
float ProgressPercent(const std::string& text) {
    size_t percent = text.find('%');
    if (percent == std::string::npos) return -1;
    size_t end = percent;
    while (end > 0 && text[end - 1] == ' ') --end;
    size_t begin = end;
    while (begin > 0 &&
           (std::isdigit(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '.'))
        --begin;
    if (begin == end) return -1;
    float value = std::strtof(text.substr(begin, end - begin).c_str(), nullptr);
    return std::clamp(value, 0.0f, 100.0f);
}

unsigned SpriteTextures::TextureOf(const std::string& name) {
    const Sprite* sprite = Sprites::Find(name);
    auto it = textures_.find(name);
    if (!sprite) {
        if (it != textures_.end()) {
            glDeleteTextures(1, &it->second.texture);
            textures_.erase(it);
        }
        return 0;
    }
    // An equal version means the uploaded pixels are still current; otherwise the same texture
    // name is filled again.
    if (it != textures_.end() && it->second.version == sprite->version) return it->second.texture;
    Entry& e = textures_[name];
    if (!e.texture) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only level 0 is uploaded, so the minifying filter set below must not use mipmaps; GL's
    // default does and would leave the texture incomplete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sprite->rgba.data());
    // Linear when shrunk, nearest when a zoomed map enlarges it: streets keep sharp edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    e.version = sprite->version;
    return e.texture;
}

void SpriteTextures::Clear() {
    for (auto& [name, e] : textures_)
        if (e.texture) glDeleteTextures(1, &e.texture);
    textures_.clear();
}

UiDrawer::UiDrawer() = default;
UiDrawer::~UiDrawer() {
    Shutdown();
}

bool UiDrawer::Init(std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own state is worth saving
    io.LogFilename = nullptr;
    for (const char* file : kFontFiles) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        font_ = io.Fonts->AddFontFromFileTTF(file, 32.0f);
        if (font_) break;
    }
    if (!font_) font_ = io.Fonts->AddFontDefault();
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "the UI renderer needs OpenGL 3.3";
        // started_ is still false here, so Shutdown would not free the context; it has to go now.
        ImGui::DestroyContext();
        return false;
    }
    started_ = true;
    return true;
}

void UiDrawer::Shutdown() {
    if (!started_) return;
    started_ = false;
    // Deleting textures needs the GL context still current, and the renderer backend keeps its
    // data in the ImGui context, so that context goes last.
    sprites_.Clear();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void UiDrawer::Draw(int width, int height, float deltaSeconds) {
    if (!started_) return;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui asserts on a time step that is not positive, so a zero or negative one counts as 1/60
    // second.
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();

    WidgetPainter painter(ImGui::GetForegroundDrawList(), font_, static_cast<float>(height),
                          [this](const std::string& name) { return sprites_.TextureOf(name); });
    const std::vector<Graphic*> graphics = UI::DrawList();
    // The controls live under the canvases: looking below them, not through the whole city,
    // keeps the UI's cost apart from the scene's size.
    const std::vector<Selectable*> controls = UI::ControlsOnCanvases();
    // A toggle that is off hides its mark by having that graphic skipped in the loop below; the
    // graphic itself is not changed.
    std::set<const Graphic*> hiddenMarks;
    for (Selectable* s : controls)
        if (auto* t = dynamic_cast<Toggle*>(s); t && !t->isOn && t->graphic)
            hiddenMarks.insert(t->graphic.Get());

    for (Graphic* g : graphics) {
        if (hiddenMarks.count(g)) continue;
        painter.Paint(*g);
    }
    painter.PaintControlsWithoutGraphics(controls);

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::frontend
