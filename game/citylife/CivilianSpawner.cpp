/*
 * Keeps a limited crowd around the camera by recycling copies. Loop calls Cycle every UPDATE_TIME;
 * Cycle retires distant pedestrians, then asks Take for a copy for each free point. pool_ holds
 * the copies made, while entitys_ pairs those in use with their points, and a copy counts as free
 * when it is inactive.
 */
#include "game/citylife/CivilianSpawner.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"

namespace game {

void CivilianSpawner::OnEnable() {
    StartRoutine(Loop());
}

engine::Routine CivilianSpawner::Loop() {
    co_await engine::NextFrame();
    for (;;) {
        Cycle();
        co_await engine::Wait(UPDATE_TIME);
    }
}

// Returns an inactive copy, reused or new, or null when there is no template or placing fails. The
// caller must activate it, or the next call hands out the same one again.
engine::GameObject* CivilianSpawner::Take() {
    std::erase_if(pool_, [](const auto& g) { return !g; });
    for (auto& g : pool_)
        if (!g->activeSelf()) return g.Get();
    if (entityTemplates.empty()) return nullptr;
    const auto& pick =
        entityTemplates[engine::Random::Range(0, static_cast<int>(entityTemplates.size()))];
    std::string error;
    engine::GameObject* go = engine::SceneManager::Get().Instantiate(
        pick, container ? container.Get() : transform(), &error);
    if (!go) {
        engine::Log::Error("CivilianSpawner: cannot place '" + pick.name + "': " + error);
        return nullptr;
    }
    go->SetActive(false);
    pool_.emplace_back(go);
    // Numbered, so each copy has a path of its own.
    go->SetName(go->name() + " " + std::to_string(pool_.size()));
    return go;
}

// Filling reaches less far than retiring, so a new pedestrian is not dropped at once: with radius
// 50 the sphere is centred 25 ahead and ends 75 from the eye, while retirement starts beyond 100.
void CivilianSpawner::Cycle() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vector3 eye = cam->transform()->position();
    // Retire the far ones first, so their points and copies are free for this pass.
    std::erase_if(entitys_, [&](auto& e) {
        if (!e.second || !e.first) return true;
        if (engine::Vector3::Distance(e.second->transform()->position(), eye) <= 2 * radius)
            return false;
        e.second->SetActive(false);
        return true;
    });
    const engine::Vector3 centre = eye + cam->transform()->forward() * (radius * 0.5f);
    for (engine::Collider* point : engine::Physics::OverlapSphere(centre, radius, mask.bits())) {
        if (EntitysAroundCamera() >= maxEntitysAroundCamera) break;
        const bool taken = std::any_of(entitys_.begin(), entitys_.end(),
                                       [&](auto& e) { return e.first.Get() == point; });
        if (taken) continue;
        engine::GameObject* go = Take();
        // Ends the whole pass; the next one tries again.
        if (!go) return;
        // Placed while still inactive, so components being enabled already see the final position.
        go->transform()->SetPosition(point->transform()->position());
        go->transform()->SetRotation(engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
        go->SetActive(true);
        entitys_.emplace_back(point, go);
    }
}

}  // namespace game
