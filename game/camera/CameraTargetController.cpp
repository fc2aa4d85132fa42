#include "game/camera/CameraTargetController.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"

namespace game {

using engine::Vector3;
using engine::Mathf::Clamp;

namespace {

// The controls a player can press now, in camera pixels, gathered once a frame for all markers.
// Screen-wide drag surfaces do not count: a marker has to lie on them.
const std::vector<engine::Rect>& ControlsOnScreen(float kx, float ky) {
    static std::vector<engine::Rect> rects;
    static int64_t frame = -1;
    const int64_t now = engine::Time::frameCount();
    if (now == frame) return rects;
    frame = now;
    rects.clear();
    const engine::Vector2 ui = engine::UI::ScreenSize();
    for (engine::Selectable* s : engine::UI::ControlsOnCanvases()) {
        if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
        const engine::GameObject* go = s->gameObject();
        if (engine::GroupStateOf(go).alpha <= 0) continue;
        const engine::Rect r = engine::ScreenRectOf(go);
        if (r.width <= 0 || r.height <= 0 || r.width * r.height > 0.25f * ui.x * ui.y) continue;
        rects.push_back({r.x / kx, r.y / ky, r.width / kx, r.height / ky});
    }
    return rects;
}

}  // namespace

std::string CameraTargetController::Title() const {
    return titleText ? titleText->text : std::string();
}

void CameraTargetController::SetTitle(const std::string& title) {
    if (!titleText) return;
    titleText->SetText(title);
    const engine::Rect r = engine::ScreenRectOf(titleText->gameObject());
    screenOffset = {r.width, r.height};
}

std::string CameraTargetController::FormatDistance(float metres) {
    if (!std::isfinite(metres)) return engine::Format("{0:0.0}km", 0.0);
    if (metres < 200.0f) return engine::Format("{0}m", static_cast<int>(std::trunc(metres)));
    return engine::Format("{0:0.0}km", metres / 1000.0f);
}

Vector3 CameraTargetController::ClampToScreen(Vector3 p, Vector3 viewDirection, engine::Rect screen,
                                              engine::Vector2 offset) {
    const float loX = screen.x + offset.x, hiX = screen.xMax() - offset.x;
    const float loY = screen.y + offset.y, hiY = screen.yMax() - offset.y;
    // Margins wider than the screen would put the marker outside it: keep it centred instead.
    const float cx = loX <= hiX ? 0.5f * (loX + hiX) : screen.center().x;
    const float cy = loY <= hiY ? 0.5f * (loY + hiY) : screen.center().y;
    auto clampX = [&](float x) { return loX <= hiX ? Clamp(x, loX, hiX) : cx; };
    auto clampY = [&](float y) { return loY <= hiY ? Clamp(y, loY, hiY) : cy; };
    if (viewDirection.z >= 0 && std::isfinite(p.x) && std::isfinite(p.y))
        return {clampX(p.x), clampY(p.y), 0};

    // Behind: the projection mirrors through the centre, so aim from the centre along the
    // target's own sideways/up direction and stop at the margin rectangle.
    float dx = viewDirection.x, dy = viewDirection.y;
    if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) return {cx, clampY(loY), 0};
    const float halfW = std::max(0.0f, 0.5f * (hiX - loX)),
                halfH = std::max(0.0f, 0.5f * (hiY - loY));
    const float sx = std::fabs(dx) > 1e-6f ? halfW / std::fabs(dx) : INFINITY;
    const float sy = std::fabs(dy) > 1e-6f ? halfH / std::fabs(dy) : INFINITY;
    const float s = std::min(sx, sy);
    return {clampX(cx + dx * s), clampY(cy + dy * s), 0};
}

Vector3 CameraTargetController::KeepOffControls(Vector3 at, engine::Vector2 half, engine::Rect held,
                                                engine::Rect screen,
                                                const std::vector<engine::Rect>& controls) {
    // Along the edge it is held to (of `held`, the margins it was clamped into): up or down on
    // the left and right ones, sideways on the top and bottom ones, to the nearest place that is
    // free of every control and still on screen.
    const float toLeft = std::fabs(at.x - held.x), toRight = std::fabs(held.xMax() - at.x);
    const float toBottom = std::fabs(at.y - held.y), toTop = std::fabs(held.yMax() - at.y);
    const bool sideEdge = std::min(toLeft, toRight) <= std::min(toBottom, toTop);
    const float now = sideEdge ? at.y : at.x;
    const float min = sideEdge ? screen.y + half.y : screen.x + half.x;
    const float max = sideEdge ? screen.yMax() - half.y : screen.xMax() - half.x;
    // Each control in the marker's band blocks an interval of centre positions along the edge.
    std::vector<std::pair<float, float>> blocked;
    const float bandLo = sideEdge ? at.x - half.x : at.y - half.y;
    const float bandHi = sideEdge ? at.x + half.x : at.y + half.y;
    for (const engine::Rect& c : controls) {
        const float cLo = sideEdge ? c.x : c.y, cHi = sideEdge ? c.xMax() : c.yMax();
        if (cHi <= bandLo || cLo >= bandHi) continue;
        const float aLo = sideEdge ? c.y : c.x, aHi = sideEdge ? c.yMax() : c.xMax();
        const float h = sideEdge ? half.y : half.x;
        blocked.emplace_back(aLo - h, aHi + h);
    }
    auto free = [&](float v) {
        if (v < min || v > max) return false;
        for (const auto& [lo, hi] : blocked)
            if (v > lo && v < hi) return false;
        return true;
    };
    if (free(now)) return at;
    float best = now, bestGap = INFINITY;
    for (const auto& [lo, hi] : blocked)
        for (float v : {lo, hi})
            if (free(v) && std::fabs(v - now) < bestGap) {
                best = v;
                bestGap = std::fabs(v - now);
            }
    // No free place along this edge (a crowded small window): it stays where it was.
    (sideEdge ? at.y : at.x) = best;
    return at;
}

void CameraTargetController::OnEnable() {
    rectTransform.Reset(GetComponent<engine::RectTransform>());
    correctScreenPos = Vector3::zero();
    screenRect = {0, 0, static_cast<float>(engine::Screen::width()),
                  static_cast<float>(engine::Screen::height())};
}

engine::Camera* CameraTargetController::ActiveCamera() {
    engine::Camera* c = cam.Get();
    if (!c || !c->gameObject()->activeInHierarchy()) {
        c = nullptr;
        for (engine::Camera* candidate : engine::FindObjectsOfType<engine::Camera>())
            if (candidate->isActiveAndEnabled()) {
                c = candidate;
                break;
            }
        cam.Reset(c);
        camTransform.Reset(c ? c->transform() : nullptr);
    }
    return c;
}

void CameraTargetController::LateUpdate() {
    engine::Camera* c = ActiveCamera();
    if (!c || !target) return;
    const Vector3 camPos = c->transform()->position();
    const Vector3 targetPos = target->position();
    distance = Vector3::Distance(camPos, targetPos);
    targetScreenPos = c->WorldToScreenPoint(targetPos);
    const Vector3 view = c->transform()->InverseTransformDirection(targetPos - camPos);
    correctScreenPos = ClampToScreen(targetScreenPos, view, screenRect, screenOffset);
    const bool heldAtEdge = correctScreenPos.x != targetScreenPos.x ||
                            correctScreenPos.y != targetScreenPos.y || view.z < 0;
    if (heldAtEdge) {
        const engine::Vector2 ui = engine::UI::ScreenSize();
        const float kx = screenRect.width > 0 ? ui.x / screenRect.width : 1.0f;
        const float ky = screenRect.height > 0 ? ui.y / screenRect.height : 1.0f;
        // The title, with the icon and the distance below it: about three title lines high.
        const engine::Vector2 half{0.5f * screenOffset.x, 1.5f * screenOffset.y};
        const engine::Rect held{screenRect.x + screenOffset.x, screenRect.y + screenOffset.y,
                                screenRect.width - 2 * screenOffset.x,
                                screenRect.height - 2 * screenOffset.y};
        correctScreenPos =
            KeepOffControls(correctScreenPos, half, held, screenRect, ControlsOnScreen(kx, ky));
    }
    Place();
    UpdateDistanceText();
}

void CameraTargetController::Place() {
    if (!rectTransform) return;
    // Camera pixels to UI pixels (the two may differ in size), then to the parent's units.
    const engine::Vector2 ui = engine::UI::ScreenSize();
    const float kx = screenRect.width > 0 ? ui.x / screenRect.width : 1.0f;
    const float ky = screenRect.height > 0 ? ui.y / screenRect.height : 1.0f;
    engine::Transform* parent = transform()->parent();
    const engine::Rect parentRect =
        parent ? engine::ScreenRectOf(parent->gameObject()) : engine::Rect{};
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
    const engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    float scale = root ? root->scaleFactor() : 1.0f;
    if (!(scale > 0)) scale = 1.0f;
    rectTransform->anchorMin = rectTransform->anchorMax = {0, 0};
    rectTransform->anchoredPosition = {(correctScreenPos.x * kx - parentRect.x) / scale,
                                       (correctScreenPos.y * ky - parentRect.y) / scale};
}

void CameraTargetController::UpdateDistanceText() {
    if (!distanceText || !DisplayDistance) return;
    distanceText->SetText(FormatDistance(distance));
}

}  // namespace game
