#pragma once
// The older fixed-scale minimap, its path graphic, and objects that turn to face a transform.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

class MinimapPathGraphic : public engine::Graphic {
public:
    std::string TypeName() const override { return "MinimapPathGraphic"; }

    struct Vertex {
        engine::Vector3 position;
        engine::Color color;
    };

    engine::Color pathColor = engine::Color::red();
    engine::Vector3 pathPoint;

    void DrawPoint(engine::Vector3 point) { pathPoint = point; }
    // Keeps the base mesh and adds the pending path point (then forgets it).
    void OnPopulateMesh(std::vector<Vertex>& mesh);
};

class MinimapController : public engine::Component {
public:
    std::string TypeName() const override { return "MinimapController"; }

    enum class MapType { STATIC_MAP = 0, DYNAMIC_MAP = 1 };

    engine::Ref<engine::Transform> target;
    MapType mapType = MapType::STATIC_MAP;
    engine::Ref<engine::RectTransform> minimapRect;
    engine::Ref<engine::RectTransform> positionRect;
    engine::Vector3 rotationOffset;
    engine::Vector3 positionOffset;
    float scaleFactor = 0.261f;
    bool drawPath = false;
    engine::Ref<MinimapPathGraphic> pathGraphic;

    void Start() override;
    void LateUpdate() override;
};

class BillboardObject : public engine::Component {
public:
    std::string TypeName() const override { return "BillboardObject"; }

    bool useCustomTransform = false;
    engine::Ref<engine::Transform> customTransform;
    engine::Ref<engine::Transform> lookTransform;
    bool freezeX = false, freezeY = false, freezeZ = false;  // kept for scene data
    engine::Ref<engine::Transform> selfTransform;
    engine::Ref<engine::Transform> mainTransform;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace game
