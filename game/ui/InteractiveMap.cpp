/*
 * Turns world positions into positions on a map image, then moves the image, the player marker and
 * the object icons to match. Enabling the map measures its calibration corners, prepares the
 * picture and resets zoom and pan. After that, input changes only the zoom and the offset, and
 * Refresh applies them once per frame or once per physics step. World x runs along the image's
 * width and world z along its height. The image is scaled by the zoom and the icons by its
 * inverse, so icons lying under the image keep their size on screen.
 */
#include "game/ui/InteractiveMap.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "game/ui/MapIcon.h"
#include "game/ui/MapPicture.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
// Pinch distance in pixels per unit of zoom handed to Gesture_onZoom.
constexpr float kPinchPixelsPerZoom = 100;
}  // namespace

Vector3 UiLocalPosition(const engine::RectTransform* rect) {
    if (!rect) return {};
    return {rect->anchoredPosition.x, rect->anchoredPosition.y,
            rect->transform()->localPosition().z};
}

void SetUiLocalPosition(engine::RectTransform* rect, Vector3 p) {
    if (!rect) return;
    rect->anchoredPosition = {p.x, p.y};
    rect->transform()->SetLocalPosition(p);
}

Vector3 GPSPoint::pos3d() const {
    return pos3dTransform ? pos3dTransform->position() : Vector3{};
}
Vector3 GPSPoint::pos2d() const {
    return UiLocalPosition(pos2dTransform.Get());
}

// Keeps the image scale and its inverse in step, so the zoom should be changed through here. v
// must not be zero; a zoom of 4 gives a legend scale of 0.25.
void InteractiveMap::SetZoomFactor(float v) {
    zoomFactor = v;
    mapScale = {v, v, v};
    legendZoomFactor = 1 / v;
    legendScale = {legendZoomFactor, legendZoomFactor, legendZoomFactor};
}

// Zoom levels are powers of two: a maxZoomFactor of 3 allows up to 8. A negative setting counts as
// 0, so the maximum never falls below MinZoom and the clamp in Gesture_onZoom keeps a valid range.
float InteractiveMap::MaxZoom() const {
    return std::ldexp(1.0f, std::max(0, maxZoomFactor));
}

// Derives the bottom right corner from the two given ones, in the world and on the image.
// CalculateScreenPosition measures from that corner, so this has to run before any projection.
// Moving the calibration points later has no effect until the map is enabled again.
void InteractiveMap::Calibrate() {
    Vector3 bl3 = bottomLeft.pos3d(), tr3 = topRight.pos3d();
    Vector3 bl2 = bottomLeft.pos2d(), tr2 = topRight.pos2d();
    bottomRight3d = {tr3.x, tr3.y, bl3.z};
    bottomRight2d = {tr2.x, bl2.y, bl2.z};
    xDistance3d = std::fabs(bottomRight3d.x - bl3.x);
    yDistance3d = std::fabs(tr3.z - bottomRight3d.z);
    xDistance2d = std::fabs(bottomRight2d.x - bl2.x);
    yDistance2d = std::fabs(tr2.y - bottomRight2d.y);
}

void InteractiveMap::OnEnable() {
    Calibrate();
    // The picture is the scene itself seen from above, between the calibration corners.
    MapPicture::EnsureStored(mapSprite, bottomLeft.pos3d(), topRight.pos3d(), gameObject());
    MapPicture::EnsureIcons();
    zoomPow = std::clamp(defaultZoomFactor, 0, std::max(0, maxZoomFactor));
    targetZoom = std::ldexp(1.0f, zoomPow);
    SetZoomFactor(targetZoom);
    offset = {};
    // The offset cannot be worked out yet, as there may be no target. The flag waits for the first
    // Refresh that has one, which then centres the map on it.
    moveToPlayerPosition = true;
    canvas = GetComponentInParent<engine::Canvas>(true);
}

void InteractiveMap::OnDisable() {
    // Disabling ends the zoom routine, so its id must not be kept for a later StopRoutine.
    zoomRoutine_ = 0;
}

Vector2 InteractiveMap::CalculateScreenPosition(Vector3 p) const {
    float u = bottomRight3d.x - p.x, w = bottomRight3d.z - p.z, h = bottomRight3d.y;
    // A map calibrated with coinciding points has no scale: everything lands on the corner.
    float sx = xDistance3d > 0 ? xDistance2d / xDistance3d : 0;
    float sy = yDistance3d > 0 ? yDistance2d / yDistance3d : 0;
    // Steps back from the bottom right corner by the scaled world distance. With the corner at
    // height 0, a world width of 1000 on an image 500 wide gives sx 0.5, so a point 250 inside the
    // right edge lands 125 left of it. A point north of the corner makes w negative, which moves
    // it up.
    return {bottomRight2d.x - std::sqrt(u * u + h * h) * sx, bottomRight2d.y - w * sy};
}

engine::GameObject* InteractiveMap::IconOf(const MapProjectable* projectable) const {
    for (auto& e : mapObjects)
        if (e.projectable.Get() == projectable && e.icon) return e.icon.Get();
    return nullptr;
}

engine::GameObject* InteractiveMap::ProjectTransform(MapProjectable* projectable) {
    if (engine::GameObject* icon = IconOf(projectable)) return icon;
    // An entry that has lost its icon is not found by IconOf. It is dropped here so the
    // projectable does not end up listed twice.
    std::erase_if(mapObjects, [&](auto& e) { return e.projectable.Get() == projectable; });
    engine::Transform* parent = container ? container->transform() : transform();
    engine::GameObject* icon = nullptr;
    if (!objectTemplate.empty()) {
        std::string error;
        icon = engine::SceneManager::Get().Instantiate(objectTemplate, parent, &error);
    }
    // Reached with an empty template and also when instantiating one fails, so the caller gets an
    // icon either way.
    if (!icon) {
        icon = engine::GameObject::Create("MapIcon", parent);
        icon->AddComponent<engine::RectTransform>()->sizeDelta = {32, 32};
    }
    // The rect is left empty; Refresh looks it up the first time it places the icon.
    mapObjects.push_back({projectable, icon, {}});
    return icon;
}

bool InteractiveMap::StopTransformProjection(MapProjectable* projectable) {
    bool removed = false;
    std::erase_if(mapObjects, [&](MapObjectEntry& e) {
        if (e.projectable.Get() != projectable) return false;
        if (e.icon) engine::Destroy(e.icon.Get());
        removed = true;
        return true;
    });
    return removed;
}

void InteractiveMap::ZoomIn() {
    // Steps count from the last button level, which pinching leaves alone. From zoomPow 2 this
    // goes to 3, a target of 8; at the top level the target stays put.
    zoomPow = std::clamp(zoomPow + 1, 0, std::max(0, maxZoomFactor));
    targetZoom = std::ldexp(1.0f, zoomPow);
    if (zoomRoutine_) StopRoutine(zoomRoutine_);
    zoomRoutine_ = StartRoutine(ZoomRoutine());
}

void InteractiveMap::ZoomOut() {
    zoomPow = std::clamp(zoomPow - 1, 0, std::max(0, maxZoomFactor));
    targetZoom = std::ldexp(1.0f, zoomPow);
    // Two routines would both write the zoom, so the old one is stopped first. The new one starts
    // from the current zoomFactor, which keeps a quick second press smooth.
    if (zoomRoutine_) StopRoutine(zoomRoutine_);
    zoomRoutine_ = StartRoutine(ZoomRoutine());
}

engine::Routine InteractiveMap::ZoomRoutine() {
    co_await engine::NextFrame();
    if (zoomTime <= 0) {  // no duration: jump (a zero time would divide by zero)
        SetZoomFactor(targetZoom);
        co_return;
    }
    float timer = zoomTime, start = zoomFactor;
    // The timer counts down, so the blend weight falls from 1 at `start` towards 0 at targetZoom.
    // Going from 1 to 2, half the time left gives 1.5.
    while (timer >= 0) {
        SetZoomFactor(
            engine::Mathf::Lerp(targetZoom, start, engine::Mathf::Clamp01(timer / zoomTime)));
        co_await engine::NextFixedStep();
        timer -= engine::Time::fixedDeltaTime();
    }
}

void InteractiveMap::Gesture_onZoom(float delta) {
    // Kept inside the zoom buttons' range: a hard pinch must never reach zero or flip the map.
    float v = zoomFactor + zoomSpeed * delta;
    // std::clamp lets NaN through, and a NaN zoom would spoil every scale and position computed
    // from it.
    if (!std::isfinite(v)) return;
    SetZoomFactor(std::clamp(v, MinZoom(), MaxZoom()));
}

void InteractiveMap::OnDrag(Vector2 delta) {
    float z = zoomFactor > 0 ? zoomFactor : 1;
    // Refresh multiplies the offset by the zoom, so the drag is divided by it first: 40 units at
    // zoom 4 add 10 to the offset and move the image by 40, keeping it under the finger when
    // moveSpeed is 1.
    offset = Vector2::ClampMagnitude(offset + delta * moveSpeed / z, maxOffset);
}

void InteractiveMap::Update() {
    if (type != MapType::STATIC || !maskRect) return;
    // Gestures over the visible window pan and zoom the full map.
    Vector2 pointer = engine::Input::touchCount() > 0 ? engine::Input::touches()[0].position
                                                      : engine::Input::mousePosition();
    // The first touch, or the mouse when there is none, decides whether the gesture belongs to the
    // map.
    if (!maskRect->ScreenRect().Contains(pointer)) return;
    // The mouse wheel steps the zoom as the buttons do.
    if (float wheel = engine::Input::mouseScrollDelta().y;
        wheel != 0 && engine::Input::touchCount() == 0) {
        wheel > 0 ? ZoomIn() : ZoomOut();
        return;
    }
    if (engine::Input::touchCount() >= 2) {
        if (float pinch = engine::Input::pinchDelta(); pinch != 0)
            Gesture_onZoom(pinch / kPinchPixelsPerZoom);
    } else if (Vector2 drag = engine::Input::dragDelta(); drag.x != 0 || drag.y != 0) {
        float scale = canvas ? canvas->scaleFactor() : 1;
        // The drag comes in screen pixels while the offset is in canvas units.
        OnDrag(drag / (scale > 0 ? scale : 1));
    }
}

void InteractiveMap::LateUpdate() {
    // This and FixedUpdate test the same flag in opposite ways, so only one of them refreshes the
    // map.
    if (!calculateOnPhysicsStep) Refresh();
}

void InteractiveMap::FixedUpdate() {
    if (calculateOnPhysicsStep) Refresh();
}

void InteractiveMap::Refresh() {
    if (!minimapRect || !target) return;
    Vector2 q = CalculateScreenPosition(target->position());
    if (moveToPlayerPosition) {
        // With this offset the marker position (q + offset) * zoomFactor becomes zero, which puts
        // the target in the centre at any zoom.
        offset = -q;
        moveToPlayerPosition = false;
    }
    minimapRect->transform()->SetLocalScale(mapScale);
    // Yaw grows clockwise seen from above, while a UI z rotation grows anticlockwise, hence the
    // minus: a yaw of 90 with no offset gives -90.
    float z = -(target->eulerAngles().y + rotationOffset.y);
    if (type == MapType::STATIC) {
        Vector2 m = offset * zoomFactor;
        SetUiLocalPosition(minimapRect.Get(), {m.x, m.y, 0});
        // The marker gets the same offset and zoom as the image, so it stays on its spot. With q.x
        // 100, offset.x -60 and zoom 2, the image is at -120 and the marker at 80, which is -120 +
        // 200.
        Vector2 p = (q + offset) * zoomFactor;
        if (positionRect) SetUiLocalPosition(positionRect.Get(), {p.x, p.y, 0});
    } else if (type == MapType::DYNAMIC) {
        // The image moves against the target while the marker rests at the origin.
        Vector2 m = q * -zoomFactor;
        SetUiLocalPosition(minimapRect.Get(), {m.x, m.y, 0});
        if (positionRect) SetUiLocalPosition(positionRect.Get(), {});
    }
    if (positionRect && (type == MapType::STATIC || type == MapType::DYNAMIC))
        positionRect->transform()->SetLocalEulerAngles({0, 0, z});
    for (auto& legend : legendIcons)
        if (legend) legend->transform()->SetLocalScale(legendScale);

    // Has to come before the loop below, which uses each projectable and icon without checking
    // them. An icon whose projectable is gone is destroyed here.
    std::erase_if(mapObjects, [](MapObjectEntry& e) {
        if (e.projectable && e.icon) return false;
        if (e.icon) engine::Destroy(e.icon.Get());
        return true;
    });
    Vector3 m = UiLocalPosition(minimapRect.Get());
    for (auto& e : mapObjects) {
        MapProjectable* p = e.projectable.Get();
        if (!e.rect) e.rect.Reset(e.icon->GetComponent<engine::RectTransform>());
        engine::RectTransform* rect = e.rect.Get();
        Vector2 r = CalculateScreenPosition(p->selfTransform ? p->selfTransform->position()
                                                             : p->transform()->position());
        if (!p->holdInMap) {
            SetUiLocalPosition(rect, {r.x, r.y, 0});
        } else {
            float maskWidth = maskRect ? maskRect->size().x : 0;
            float iconWidth = rect ? rect->size().x : 0;
            // Works relative to the mask by adding the image position m, limits the distance from
            // the centre, then subtracts m again. The limit leaves room for half the icon: a mask
            // 200 wide and an icon 20 wide give 90. An icon wider than the mask gives 0, not a
            // negative length.
            Vector3 v = Vector3::ClampMagnitude({r.x + m.x, r.y + m.y, m.z},
                                                std::max(0.0f, maskWidth / 2 - iconWidth / 2));
            SetUiLocalPosition(rect, v - m);
        }
        e.icon->transform()->SetLocalScale(legendScale * p->scale);
    }
}

void MapText::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    if (!map) map = GetComponentInParent<InteractiveMap>(true);
}

void MapText::LateUpdate() {
    if (!map || !text || valueToDisplay != DisplayingValue::ZOOM) return;
    // Shows the current zoomFactor rather than targetZoom, so the number runs along with the zoom
    // animation.
    text->SetText(engine::Format(format, map->zoomFactor));
}

}  // namespace game
