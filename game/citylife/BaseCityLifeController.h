#pragma once
// The population around the camera, shared by traffic and pedestrians: one entity (a copy of
// one of `entityTemplates`, taken from its TemplatePool) at each spawn point the camera's
// sensor reports entering, up to `maxEntitysAroundCamera`; entities farther than twice the
// radius from the camera are retired (deactivated, back in their pool). Every
// BASIC_UPDATE_TIME seconds it follows the active camera (the sensor rides on it) and retires.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/LayerMask.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/TemplateRef.h"
#include "game/citylife/TemplatePool.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

namespace game {

class CityLifeCamera;

class BaseCityLifeController : public engine::Component {
public:
    std::string TypeName() const override { return "BaseCityLifeController"; }

    static constexpr float BASIC_UPDATE_TIME = 0.5f;

    engine::Ref<engine::Transform> container;
    int maxEntitysAroundCamera = 20;
    std::vector<engine::TemplateRef> entityTemplates;
    float radius = 50.0f;
    engine::LayerMask mask{0};
    engine::Ref<CityLifeCamera> lifeCamera;

    std::vector<TemplatePool> entityPools;
    struct Placed {
        engine::Ref<engine::Collider> point;
        engine::Ref<engine::GameObject> entity;
    };
    // Spawn point -> the entity placed for it, in the order they were placed.
    std::vector<Placed> entitys;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> camTransform;

    int EntitysAroundCamera() const { return static_cast<int>(entitys.size()); }
    engine::GameObject* EntityAt(const engine::Collider* point) const;

    virtual float GetUpdateTime() const { return BASIC_UPDATE_TIME; }
    virtual void OnEntityCreated(engine::GameObject* /*entity*/, engine::Collider* /*point*/) {}
    virtual void OnEntityDestroyed(engine::GameObject* /*entity*/, engine::Collider* /*point*/) {}
    // Whether a reported point is one this controller populates (all of them by default).
    virtual bool Accepts(engine::Collider* /*point*/) const { return true; }

    // Off: every entity retired at once and the controller disabled (a quiet city, e.g. on a slow
    // machine or to try a car on an empty street); on: enabled again. Bindable by scene controls.
    void SetPopulated(bool on);

    // The steps of the cycle, callable on their own.
    void FollowActiveCamera();
    void UpdateCycle();
    void LifeCamera_onEnter(engine::Collider* c);
    void LifeCamera_onExit(engine::Collider* c);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine UpdateRoutine();
    bool TooFar(const engine::GameObject* entity) const;

    engine::Transform* self_ = nullptr;
    int enterId_ = 0, exitId_ = 0;
    engine::RoutineId routine_ = 0;
};

}  // namespace game
