/*
 * Places a target on a fixed-scale map and turns objects to face a transform. LateUpdate converts
 * the target's position to a map point and moves either the marker or the map to it. The same
 * point can go to the path graphic, which holds one pending point until its mesh is filled.
 */
#include "game/ui/Minimap.h"

#include "engine/runtime/GameObject.h"
#include "game/ui/InteractiveMap.h"

namespace game {

using engine::Vector3;

void MinimapPathGraphic::OnPopulateMesh(std::vector<Vertex>& mesh) {
    // The zero vector stands for no pending point, so a point exactly at the origin adds nothing.
    if (pathPoint == Vector3{}) return;
    mesh.push_back({pathPoint, pathColor});
    pathPoint = {};
}

void MinimapController::Start() {
    if (!minimapRect) return;
    if (auto* image = minimapRect->GetComponent<engine::Image>()) image->preserveAspect = true;
}

void MinimapController::LateUpdate() {
    if (!target || !minimapRect) return;
    Vector3 p = positionOffset + target->position() * scaleFactor;
    // Ground x and z become map x and y, with height last: at scale 0.261 and no offset, (100, 2,
    // 50) gives (26.1, 13.05, 0.522).
    Vector3 onMap{p.x, p.z, p.y};
    if (mapType == MapType::STATIC_MAP) {
        if (positionRect) SetUiLocalPosition(positionRect.Get(), onMap);
    } else if (mapType == MapType::DYNAMIC_MAP) {
        SetUiLocalPosition(minimapRect.Get(), onMap);
    }
    if (positionRect)
        positionRect->transform()->SetLocalEulerAngles(
            {0, 0, -(target->eulerAngles().y + rotationOffset.y)});
    if (drawPath && pathGraphic) pathGraphic->DrawPoint(onMap);
}

void BillboardObject::Awake() {
    if (!selfTransform) selfTransform = transform();
    mainTransform = useCustomTransform && customTransform ? customTransform.Get() : transform();
}

void BillboardObject::FixedUpdate() {
    if (!lookTransform || !mainTransform) return;
    Vector3 dir = lookTransform->position() - mainTransform->position();
    if (dir.magnitude() <= 0) return;
    transform()->SetRotation(engine::Quaternion::LookRotation(dir));
}

}  // namespace game
