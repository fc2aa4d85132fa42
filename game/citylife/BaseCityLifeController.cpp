/*
 * Fills spawn points with pooled entities as a camera sensor reports them, and switches those
 * entities off once they are far behind. Two flows share `entitys`: the sensor's events add and
 * remove entries, while a timed routine keeps the sensor on a usable camera and retires entries
 * the events left standing. Retiring also makes the sensor forget the point, because it reports a
 * point once and then stays silent for as long as the point is in its list.
 */
#include "game/citylife/BaseCityLifeController.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "game/citylife/CityLifeCamera.h"

namespace game {

void BaseCityLifeController::Awake() {
    self_ = transform();
    entityPools = TemplatePool::CreatePoolArray(entityTemplates);
    // A negative limit would turn into a huge size_t, so it is raised to 0 before reserving.
    entitys.reserve(static_cast<size_t>(std::max(0, maxEntitysAroundCamera)));
}

// A sensor made here stays in `lifeCamera` after a disable, so the next enable takes the other
// branch and just listens again. `radius` and `mask` are copied to it only when it is made.
void BaseCityLifeController::OnEnable() {
    engine::GameObject* made = nullptr;
    if (!lifeCamera) {
        made = engine::GameObject::Create(engine::Format("LifeCamera of {0}", name()));
        made->SetActive(false);  // its first pass runs when it wakes: after we listen
        auto* sensor = made->AddComponent<CityLifeCamera>();
        sensor->radius = radius;
        sensor->mask = mask;
        lifeCamera.Reset(sensor);
    } else {
        // Whatever it found while nobody listened is reported again (filled points stay filled).
        lifeCamera->colliders.clear();
    }
    enterId_ = lifeCamera->onEnter.Add([this](engine::Collider* c) { LifeCamera_onEnter(c); });
    exitId_ = lifeCamera->onExit.Add([this](engine::Collider* c) { LifeCamera_onExit(c); });
    if (made) made->SetActive(true);
    routine_ = StartRoutine(UpdateRoutine());
}

void BaseCityLifeController::OnDisable() {
    if (lifeCamera) {
        lifeCamera->onEnter.Remove(enterId_);
        lifeCamera->onExit.Remove(exitId_);
    }
    StopRoutine(routine_);
}

engine::Routine BaseCityLifeController::UpdateRoutine() {
    co_await engine::NextFrame();
    for (;;) {
        FollowActiveCamera();
        UpdateCycle();
        co_await engine::Wait(GetUpdateTime());
    }
}

// Stays with the current camera while it is usable, even if another becomes the main one;
// otherwise takes the main camera or, failing that, the first enabled one in the list.
void BaseCityLifeController::FollowActiveCamera() {
    engine::Camera* current = cam.Get();
    if (current && current->enabled() && current->gameObject()->activeInHierarchy()) return;
    engine::Camera* next = engine::Camera::main();
    if (!next || !next->isActiveAndEnabled()) {
        next = nullptr;
        for (engine::Camera* c : engine::Camera::allCameras())
            if (c->isActiveAndEnabled()) {
                next = c;
                break;
            }
    }
    if (!next) return;  // no camera yet: try again next cycle
    cam.Reset(next);
    camTransform.Reset(next->transform());
    if (lifeCamera) {
        engine::Transform* t = lifeCamera->transform();
        t->SetParent(next->transform(), false);
        t->SetLocalPosition({});
        t->SetLocalRotation(engine::Quaternion::identity());
    }
}

// Compares squares to spare a root: radius 50 gives a limit of 100 m, tested as 10000. A sensor of
// the same radius reaches 75 m ahead (25 to its centre plus 50), so a newly filled point is not
// too far at once. Until a camera is found, nothing is.
bool BaseCityLifeController::TooFar(const engine::GameObject* entity) const {
    if (!camTransform) return false;
    float limit = 2.0f * radius;
    return (entity->transform()->position() - camTransform->position()).sqrMagnitude() >
           limit * limit;
}

void BaseCityLifeController::UpdateCycle() {
    // Retire what is far behind; its point may then be reported as entering again.
    std::erase_if(entitys, [this](const Placed& p) {
        engine::GameObject* e = p.entity.Get();
        engine::Collider* c = p.point.Get();
        // An entity that went off by itself (a wreck cleared from the street) is retired too.
        bool retire = !e || !c || !e->activeSelf() || TooFar(e);
        if (!retire) return false;
        if (e) e->SetActive(false);
        // Forget edits the sensor's own list, not `entitys`, so it can be called while erase_if
        // walks the entries.
        if (lifeCamera && c) lifeCamera->Forget(c);
        return true;
    });
}

void BaseCityLifeController::SetPopulated(bool on) {
    if (on) {
        SetEnabled(true);
        return;
    }
    for (const Placed& p : entitys)
        if (engine::GameObject* e = p.entity.Get()) e->SetActive(false);
    entitys.clear();
    if (lifeCamera) lifeCamera->colliders.clear();
    SetEnabled(false);
}

engine::GameObject* BaseCityLifeController::EntityAt(const engine::Collider* point) const {
    for (const Placed& p : entitys)
        if (p.point.Get() == point) return p.entity.Get();
    return nullptr;
}

void BaseCityLifeController::LifeCamera_onEnter(engine::Collider* c) {
    // A point turned away here stays in the sensor's list, so it is offered again only after
    // leaving the sphere or after that list is cleared.
    if (!c || EntitysAroundCamera() >= maxEntitysAroundCamera || EntityAt(c)) return;
    if (entityPools.empty() || !Accepts(c)) return;
    TemplatePool& pool = entityPools[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(entityPools.size())))];
    engine::GameObject* entity = pool.GetObject(container.Get());
    if (!entity) return;  // a template that cannot be copied was reported by the pool
    engine::Transform* parent = container ? container.Get() : nullptr;
    if (entity->transform()->parent() != parent) entity->transform()->SetParent(parent, true);
    // Posed before SetActive, so components that wake there read the final position and heading.
    entity->transform()->SetPositionAndRotation(
        c->transform()->position(),
        engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
    entity->SetActive(true);
    // Listed before the hook runs, so an override of OnEntityCreated can already find the entity
    // through EntityAt.
    entitys.push_back({engine::Ref<engine::Collider>(c), engine::Ref<engine::GameObject>(entity)});
    OnEntityCreated(entity, c);
}

void BaseCityLifeController::LifeCamera_onExit(engine::Collider* c) {
    auto it = std::find_if(entitys.begin(), entitys.end(),
                           [c](const Placed& p) { return p.point.Get() == c; });
    if (it == entitys.end()) return;
    engine::GameObject* e = it->entity.Get();
    // With radius 50, a point 40 m behind the camera is 65 m from the sphere's centre and has left
    // it, yet is well inside the 100 m limit. Its entry stays, which stops a second entity if the
    // point enters again; UpdateCycle retires it later.
    if (e && !TooFar(e)) return;  // still near: it stays, still on this point
    if (e) e->SetActive(false);
    entitys.erase(it);
    OnEntityDestroyed(e, c);
}

}  // namespace game
