/*
 * Turns the configured points into pedestrian points at load and gives new pedestrians numbered
 * names.
 */
#include "game/citylife/CivilianController.h"

#include "engine/physics/Collider.h"
#include "game/citylife/Civilian.h"

namespace game {

void CivilianController::Awake() {
    BaseCityLifeController::Awake();
    if (!points) return;
    for (engine::Transform* t : points->GetPoints()) {
        if (t->gameObject()->GetComponent<CivilianPoint>()) continue;
        // Must be added before CivilianPoint, whose Awake would otherwise make its own sphere of
        // radius 0.3.
        auto* sphere = t->gameObject()->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.1f;
        sphere->isTrigger = true;
        sphere->FieldsChanged();
        // Takes the sphere as its marker and keeps it in the point index while enabled.
        t->gameObject()->AddComponent<CivilianPoint>();
    }
}

// A name already ending in a digit is left alone, so "Pedestrian 3" does not become "Pedestrian 3
// 4", and the counter does not advance.
void CivilianController::OnEntityCreated(engine::GameObject* entity, engine::Collider*) {
    const std::string& name = entity->name();
    if (!name.empty() && name.back() >= '0' && name.back() <= '9') return;
    entity->SetName(name + " " + std::to_string(++named_));
}

}  // namespace game
