#include "game/missions/MissionManager.h"

#include "engine/runtime/World.h"

namespace game {

engine::Ref<MissionManager> MissionManager::instance_;

namespace {

bool HidesOthers(const Mission& m) {
    return m.type == Mission::Type::MAIN || m.type == Mission::Type::SIDE;
}

}  // namespace

void MissionManager::OnEnable() {
    instance_ = this;
    missions.clear();
    listeners_.clear();
    for (Mission* m : engine::World::Get().FindObjectsOfType<Mission>()) {
        missions.emplace_back(m);
        auto finished = m->onFinished.Subscribe(this, [this](Mission* x) { OnMissionFinished(x); });
        auto started = m->onStarted.Subscribe(this, [this](Mission* x) { OnMissionStarted(x); });
        listeners_.push_back({m, {finished, started}});
    }
    for (MissionObject* mo : engine::World::Get().FindObjectsOfType<MissionObject>())
        if (mo->any) objects.emplace_back(mo);
}

void MissionManager::OnDisable() {
    for (auto& [mission, ids] : listeners_)
        if (Mission* m = mission.Get()) {
            m->onFinished.Unsubscribe(ids.first);
            m->onStarted.Unsubscribe(ids.second);
        }
    listeners_.clear();
    if (instance_ == this) instance_ = nullptr;
}

void MissionManager::OnMissionStarted(Mission* m) {
    activeMission = m;
    if (m->type != Mission::Type::INSTANT)
        for (auto& other : missions)
            if (other && other.Get() != m && HidesOthers(*other)) other->HideMission();
    if (m->type == Mission::Type::MAIN) SwitchGlobalObjects(false, m->isOnlineMission);
}

void MissionManager::OnMissionFinished(Mission* m) {
    if (activeMission == m) activeMission = nullptr;
    if (m->type != Mission::Type::INSTANT)
        for (auto& other : missions)
            if (other && other.Get() != m && HidesOthers(*other)) other->ShowMission();
    if (m->type == Mission::Type::MAIN) SwitchGlobalObjects(true, m->isOnlineMission);
}

void MissionManager::SwitchGlobalObjects(bool enabled, bool onlineMission) {
    for (auto& mo : objects) {
        if (!mo) continue;
        if (!enabled && onlineMission && mo->supportOnline) continue;
        mo->gameObject()->SetActive(enabled);
    }
}

}  // namespace game
