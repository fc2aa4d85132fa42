/*
 * Turns the vehicle's damage into two visible effects each frame. Update reduces the damage to a
 * share from 0 to 1, passes it to ShowWear when it has changed enough, and then lets Smoke run or
 * stop the puffs. The puffs are made once and recycled, their age alone deciding place, size and
 * opacity. Start has to pick the smoke's origin before that.
 */
#include "game/service/CarDamageLook.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "game/service/PaintMaterial.h"
#include "game/service/TuningMarkers.h"
#ifdef CD_HAVE_ENGINE_RENDER
#include "engine/render/Renderer.h"
#endif
#ifdef CD_HAVE_ENGINE_VEHICLE
#include "engine/vehicle/VehicleController.h"
#endif

namespace game {

using engine::Vector3;

namespace {
constexpr float kPuffLife = 1.8f;  // seconds from the hood until a puff has gone
}

void CarDamageLook::Start() {
    // Used when no direct child bears the name in smokeFrom; deeper descendants are not searched.
    // Both origins are in the car's local space, as TransformPoint in Smoke expects.
    smokeOrigin_ = {0, 0.6f, 1.4f};
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == smokeFrom) {
            smokeOrigin_ = t->GetChild(i)->localPosition() + Vector3{0, 0.1f, 0.3f};
            break;
        }
}

void CarDamageLook::Update() {
#ifdef CD_HAVE_ENGINE_VEHICLE
    if (!car_) car_.Reset(GetComponent<engine::VehicleController>());
    auto* car = static_cast<engine::VehicleController*>(car_.Get());
    if (!car) return;
    float share =
        engine::Mathf::Clamp01(car->damage().damage() / engine::VehicleDamage::kMaxDamage);
    // With damage switched off the share is forced to 0, which also clears wear and smoke already
    // showing.
    if (!car->damage().useDamage) share = 0;
#else
    float share = 0;
#endif
    // Small steps would repaint every panel every frame for nothing.
    if (std::fabs(share - share_) > 0.01f || (share == 0 && share_ != 0)) ShowWear(share);
    Smoke(share >= heavyDamage, engine::Time::deltaTime());
}

// share_ starts at -1, so the first update with a car gets here even when it is undamaged.
void CarDamageLook::ShowWear(float share) {
    share_ = share;
    for (CarChasisRenderer* panel : GetComponentsInChildren<CarChasisRenderer>(true))
        if (auto* painted = panel->GetComponent<PaintedRenderer>()) painted->SetWear(share);
}

void CarDamageLook::Smoke(bool on, float dt) {
#ifdef CD_HAVE_ENGINE_RENDER
    if (on && puffs_.empty()) {
        // Six puffs start at ages 0, 0.3, 0.6 and so on up to 1.5 seconds.
        for (int i = 0; i < smokePuffs; ++i) {
            engine::GameObject* go =
                engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Smoke");
            go->transform()->SetParent(transform(), false);
            auto* r = go->GetComponent<engine::Renderer>();
            if (auto m = r ? r->material() : nullptr) {
                m->SetColor({0.22f, 0.22f, 0.22f, 0.5f});
                m->renderQueue = 3000;
            }
            // Spread over a puff's life, so the column is even from the start.
            puffs_.push_back(
                {go, kPuffLife * static_cast<float>(i) / static_cast<float>(smokePuffs)});
        }
    }
    // Objects are switched only when the state changes; the puffs are kept for the next time.
    if (on != smoking_)
        for (Puff& p : puffs_) p.object->SetActive(on);
    smoking_ = on;
    if (!on) return;
    for (Puff& p : puffs_) {
        p.age += dt;
        // Subtracting the life instead of setting 0 keeps the remainder, and with it the spacing
        // between puffs.
        if (p.age > kPuffLife) p.age -= kPuffLife;
        // At half its life a puff has t = 0.5: size 1.0, 1.1 m of rise, 0.3 m of backward drift
        // and an opacity of 0.275. It reaches zero opacity at the end, so the jump back to the
        // origin does not show.
        float t = p.age / kPuffLife;
        float size = 0.4f + 1.2f * t;
        engine::Transform* pt = p.object->transform();
        // Rises straight up in the world whatever the car does; drifts back a little.
        pt->SetPosition(transform()->TransformPoint(smokeOrigin_ + Vector3{0, 0, -0.6f * t}) +
                        Vector3::up() * (2.2f * t));
        pt->SetLocalScale({size, size, size});
        if (auto* r = p.object->GetComponent<engine::Renderer>())
            if (auto m = r->material()) m->SetColor({0.22f, 0.22f, 0.22f, 0.55f * (1.0f - t)});
    }
#else
    (void)on;
    (void)dt;
#endif
}

CD_REGISTER_COMPONENT(CarDamageLook) {
    type.Field("heavyDamage", &CarDamageLook::heavyDamage)
        .Field("smokeFrom", &CarDamageLook::smokeFrom)
        .Field("smokePuffs", &CarDamageLook::smokePuffs);
}

}  // namespace game
