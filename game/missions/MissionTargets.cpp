// The parts of Mission that reach into other subsystems: on-screen target markers, the forced
// time of day and the network player record published at every start.
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/camera/CameraTarget.h"
#include "game/core/GameState.h"
#include "game/missions/Mission.h"
#include "game/online/NetPlayerHolder.h"
#include "game/service/TuningController.h"
#include "game/ui/TextLookup.h"

namespace game {

// The newest marker, or null when there is none or the newest was destroyed elsewhere.
CameraTarget* Mission::camTarget() const {
    return camTargets.empty() ? nullptr : camTargets.back().Get();
}

void Mission::ApplyTarget(engine::Transform* target, const std::string& text, bool localized,
                          bool multiple) {
    Log("Applying target " + (target ? target->gameObject()->name() : std::string("null")));
    // Without `multiple` only the newest marker is replaced: with markers on A and B, a call for C
    // leaves A and C. A null target then just removes the newest one.
    if (CameraTarget* last = camTarget(); last && !multiple) {
        camTargets.pop_back();
        engine::World::Get().Destroy(last);
    } else if (!camTargets.empty() && !camTargets.back()) {
        camTargets.pop_back();  // destroyed elsewhere
    }
    if (target) {
        CameraTarget* marker = target->gameObject()->AddComponent<CameraTarget>();
        bool known = false;
        // Keeps a marker from being listed twice if the object hands back one it already has.
        for (auto& t : camTargets) known = known || t.Get() == marker;
        if (!known) camTargets.emplace_back(marker);
    }
    CameraTarget* last = camTarget();
    if (!last || !last->controller) return;
    std::string title = text;
    // When the lookup finds nothing, or an empty text, the key itself becomes the title.
    if (localized) {
        if (auto found = TextLookup::Find(TextLookup::FindManager(), text);
            found && !found->empty())
            title = *found;
    }
    last->controller->SetTitle(title);
}

void Mission::ClearTargets() {
    for (auto& t : camTargets)
        if (CameraTarget* marker = t.Get()) engine::World::Get().Destroy(marker);
    camTargets.clear();
}

// Matches by game object, because ApplyTarget puts the marker on the target's own object. Entries
// whose marker is already gone are dropped on the way.
void Mission::RemoveTarget(engine::Transform* target) {
    if (!target) return;
    for (auto it = camTargets.begin(); it != camTargets.end();) {
        CameraTarget* marker = it->Get();
        if (!marker || marker->gameObject() == target->gameObject()) {
            if (marker) engine::World::Get().Destroy(marker);
            // erase returns the following entry, so the iterator advances by hand only when
            // nothing was removed.
            it = camTargets.erase(it);
        } else {
            ++it;
        }
    }
}

void Mission::ApplyDayTime(DayTime time) {
    if (!sun) return;
    engine::Transform* t = sun->transform();
    // Saved for ResetDayTime. Pair each call with a reset: a second call in between would save the
    // forced rotation as the original.
    originSunRotation = t->rotation();
    switch (time) {
        case DayTime::NIGHT:
            t->SetRotation(engine::Quaternion::Euler({-90, 0, 0}));
            break;
        case DayTime::MORNING:
            t->SetRotation(engine::Quaternion::Euler({9, 0, 0}));
            break;
        case DayTime::DAY:
            t->SetRotation(engine::Quaternion::Euler({90, 0, 0}));
            break;
    }
    // Lights and sky follow once; then the day cycle stands still while the mission runs.
    sun->Update();
    sun->SetEnabled(false);
}

// Needs an earlier ApplyDayTime, which fills originSunRotation. Enabling the sun lets the day
// cycle run on from the restored rotation.
void Mission::ResetDayTime() {
    if (!sun) return;
    sun->transform()->SetRotation(originSunRotation);
    sun->SetEnabled(true);
}

void Mission::InitializeNetPlayer() {
    NetPlayerHolder& player = CurrentPlayer();
    const std::string car = GameState::DefaultCar();
    player.SetCar(car);
    player.SetNickname(GameState::Nickname());
    // Calling an empty std::function throws, so an unset hook gives an empty id instead.
    player.SetGameServicesID(gameServicesUserId ? gameServicesUserId() : std::string());
    // With no default car the tuning lookup is skipped and the state is left empty, so no tuning
    // from an earlier car remains in the record.
    player.SetTuningState(car.empty() ? std::string()
                                      : TuningController::GetTuningState(car).ToString());
    // Comes last so that the saved record holds the car, nickname, id and tuning set above.
    player.Save();
}

}  // namespace game
