#pragma once
// The city drawn on a 2D map: a pannable, zoomable full map (STATIC) or a minimap that keeps the
// player in the centre (DYNAMIC). Two calibration points known both in the world and on the map
// image project world positions onto the image. MapText shows the map's zoom.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/scene/TemplateRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

class MapProjectable;

enum class MapType { STATIC = 0, DYNAMIC = 1 };

struct GPSPoint {
    engine::Ref<engine::Transform> pos3dTransform;
    engine::Ref<engine::RectTransform> pos2dTransform;

    engine::Vector3 pos3d() const;
    engine::Vector3 pos2d() const;  // the map-image point's local position
};

struct MapObjectEntry {
    engine::Ref<MapProjectable> projectable;
    engine::Ref<engine::GameObject> icon;
    engine::Ref<engine::RectTransform> rect;  // the icon's, found once
};

class InteractiveMap : public engine::Component {
public:
    std::string TypeName() const override { return "InteractiveMap"; }

    engine::Ref<engine::Transform> target;  // the tracked player; set by the game controller
    std::string mapSprite;
    MapType type = MapType::STATIC;
    GPSPoint bottomLeft, topRight;
    engine::Vector3 rotationOffset;
    engine::Ref<engine::RectTransform> maskRect;
    engine::Ref<engine::RectTransform> minimapRect;
    engine::Ref<engine::RectTransform> positionRect;
    std::vector<engine::Ref<engine::RectTransform>> legendIcons;
    engine::Ref<engine::RectTransform> container;
    engine::TemplateRef objectTemplate;  // empty: a plain image icon
    int maxZoomFactor = 10;
    int defaultZoomFactor = 0;
    float zoomSpeed = 1;
    float moveSpeed = 1;
    float maxOffset = 200;
    float zoomTime = 0.2f;
    engine::Vector2 offset;
    bool calculateOnPhysicsStep = false;
    engine::Vector3 bottomRight3d, bottomRight2d;
    float zoomFactor = 1;
    float legendZoomFactor = 1;
    engine::Vector3 mapScale = engine::Vector3::one(), legendScale = engine::Vector3::one();
    engine::Ref<engine::Canvas> canvas;
    float xDistance3d = 0, xDistance2d = 0, yDistance3d = 0, yDistance2d = 0;
    float targetZoom = 1;
    int zoomPow = 0;
    bool moveToPlayerPosition = false;
    std::vector<MapObjectEntry> mapObjects;

    void SetTarget(engine::Transform* value) { target = value; }
    void SetZoomFactor(float v);
    float MinZoom() const { return 1; }
    float MaxZoom() const;

    engine::GameObject* ProjectTransform(MapProjectable* projectable);
    bool StopTransformProjection(MapProjectable* projectable);
    engine::GameObject* IconOf(const MapProjectable* projectable) const;

    void ZoomIn();
    void ZoomOut();
    void OnDrag(engine::Vector2 delta);
    void Gesture_onZoom(float delta);
    engine::Vector2 CalculateScreenPosition(engine::Vector3 world) const;
    // One refresh of the map image, the marker and the icons.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    engine::Routine ZoomRoutine();
    void Calibrate();
    engine::RoutineId zoomRoutine_ = 0;
};

enum class DisplayingValue { ZOOM = 0 };

class MapText : public engine::Component {
public:
    std::string TypeName() const override { return "MapText"; }

    DisplayingValue valueToDisplay = DisplayingValue::ZOOM;
    std::string format = "{0}";
    engine::Ref<engine::Text> text;
    engine::Ref<InteractiveMap> map;

    void Awake() override;
    void LateUpdate() override;
};

// UI positions live in the RectTransform; the Transform keeps z.
engine::Vector3 UiLocalPosition(const engine::RectTransform* rect);
void SetUiLocalPosition(engine::RectTransform* rect, engine::Vector3 p);

}  // namespace game
