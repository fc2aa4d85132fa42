#include "game/camera/CameraTargetController.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

namespace game {

using engine::Vector3;
using engine::Mathf::Clamp;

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
