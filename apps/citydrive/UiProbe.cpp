// ui and select: the UI as the player sees it, and drop-down choices.
#include "apps/citydrive/Probe.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "game/localization/Dropdown.h"

namespace app {

using nlohmann::json;

namespace {

// Why a control cannot be used by the player now ("" when it can): the same rules as pressing.
std::string WhyNotUsable(engine::GameObject* go, engine::Selectable* control) {
    const std::string path = go->transform()->Path();
    if (!go->activeInHierarchy()) return path + " is inactive";
    if (!control->enabled()) return path + ": its " + control->TypeName() + " is disabled";
    if (!control->IsInteractable()) return path + " is not interactable";
    engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
    if (!canvas || !canvas->rootCanvas()->isActiveAndEnabled())
        return path + " is hidden (not on an enabled canvas)";
    if (engine::GroupStateOf(go).alpha <= 0) return path + " is hidden (alpha 0)";
    if (engine::Rect v = engine::VisibleRectOf(go); v.width <= 0 || v.height <= 0)
        return path + " is hidden (clipped away by a mask)";
    return {};
}

// What `press` accepts: a button or toggle (a drag surface or a held pedal is used otherwise).
bool Pressable(engine::GameObject* go) {
    for (engine::Selectable* s : go->GetComponents<engine::Selectable>())
        if ((dynamic_cast<engine::Button*>(s) || dynamic_cast<engine::Toggle*>(s)) &&
            WhyNotUsable(go, s).empty())
            return true;
    return false;
}

// Hundredths of a pixel and thousandths of alpha say all a check needs, in a shorter line.
double Round(double v, double step) {
    return std::round(v / step) * step;
}

}  // namespace

json UiState() {
    const engine::Vector2 screen = engine::UI::ScreenSize();
    json elements = json::array();
    std::vector<engine::GameObject*> seen;
    for (engine::Graphic* g : engine::UI::DrawList()) {
        engine::GameObject* go = g->gameObject();
        if (std::find(seen.begin(), seen.end(), go) != seen.end()) continue;
        seen.push_back(go);
        // The text a label shows, and the alpha of what is drawn (the label's, when it has one).
        auto* text = go->GetComponent<engine::Text>();
        engine::Graphic* shown = text ? text : g;
        // What a mask above clips away is not shown: the rectangle is the part left, and an
        // element clipped away entirely is not listed.
        engine::Rect r = engine::VisibleRectOf(go);
        if (engine::ClipRectOf(go) && (r.width <= 0 || r.height <= 0)) continue;
        elements.push_back({{"path", go->transform()->Path()},
                            {"text", text ? text->text : ""},
                            {"rect",
                             {Round(r.x, 0.01), Round(screen.y - r.y - r.height, 0.01),
                              Round(r.width, 0.01), Round(r.height, 0.01)}},
                            {"alpha", Round(shown->EffectiveColor().a, 0.001)},
                            {"pressable", Pressable(go)}});
        // The pixel size a label is drawn at, so checks can tell it is readable.
        if (text) elements.back()["fontPx"] = Round(text->PixelFontSize(), 0.01);
    }
    return {{"ui",
             {{"screen", {static_cast<int>(screen.x), static_cast<int>(screen.y)}},
              {"elements", std::move(elements)}}}};
}

bool SelectOption(const std::string& key, int index, json& out, std::string& error) {
    engine::GameObject* go = FindObject(key, error);
    if (!go) return false;
    auto* dropdown = go->GetComponent<game::Dropdown>();
    const std::string path = go->transform()->Path();
    if (!dropdown) {
        error = path + " has no Dropdown";
        return false;
    }
    if (std::string why = WhyNotUsable(go, dropdown); !why.empty()) {
        error = "cannot select in " + why;
        return false;
    }
    const int count = static_cast<int>(dropdown->options.size());
    if (index >= count) {
        error = path + " has " + std::to_string(count) + " entries; there is no entry " +
                std::to_string(index);
        return false;
    }
    dropdown->SetValue(index);
    out = {{"select", path},
           {"value", dropdown->value},
           {"text", dropdown->options[static_cast<size_t>(dropdown->value)].text}};
    return true;
}

}  // namespace app
