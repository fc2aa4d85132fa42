/*
 * Coordinates the scene's missions through their start and finish events. Enabling collects the
 * missions found at that moment and subscribes to both events; disabling removes those
 * subscriptions. The handlers mirror each other: what a start hides or switches off, the matching
 * finish shows or switches on, and an INSTANT mission only changes activeMission.
 */
#include "game/missions/MissionManager.h"

#include <cmath>

#include "engine/runtime/World.h"
#include "engine/ui/Sprite.h"

namespace game {

engine::Ref<MissionManager> MissionManager::instance_;

namespace {

// Picks the missions that a start hides and a finish shows; INSTANT ones are left alone.
bool HidesOthers(const Mission& m) {
    return m.type == Mission::Type::MAIN || m.type == Mission::Type::SIDE;
}

}  // namespace

void MissionManager::EnsureMapIcon() {
    if (engine::Sprites::Find(MAP_ICON)) return;
    // A ring round a dot, outlined dark: white so each mission's colour tints it.
    constexpr int n = 64;
    const engine::Color outline(0.08f, 0.08f, 0.08f, 1);
    engine::Sprite icon(n, n, engine::Color::clear());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance from the pixel's centre to the icon's centre. Along the middle row, x = 32
            // gives about 0.7 (white dot), x = 47 gives 15.5 (clear gap), x = 50 gives 18.5
            // (outline) and x = 56 gives 24.5 (white ring).
            const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
            if ((d >= 20 && d <= 28) || d <= 10)
                icon.SetPixel(x, y, engine::Color::white());
            else if ((d > 17 && d < 31) || d < 13)
                icon.SetPixel(x, y, outline);
        }
    engine::Sprites::Set(MAP_ICON, std::move(icon));
}

void MissionManager::Awake() {
    EnsureMapIcon();
}

void MissionManager::OnEnable() {
    instance_ = this;
    missions.clear();
    listeners_.clear();
    for (Mission* m : engine::World::Get().FindObjectsOfType<Mission>()) {
        missions.emplace_back(m);
        auto finished = m->onFinished.Subscribe(this, [this](Mission* x) { OnMissionFinished(x); });
        auto started = m->onStarted.Subscribe(this, [this](Mission* x) { OnMissionStarted(x); });
        // The finish id goes first and the start id second; OnDisable relies on that order.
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
    // If another manager has been enabled since, it stays the instance.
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
    // Another mission may have become active meanwhile: if an INSTANT one started during a MAIN
    // one, the MAIN one's finish leaves it recorded.
    if (activeMission == m) activeMission = nullptr;
    if (m->type != Mission::Type::INSTANT)
        for (auto& other : missions)
            if (other && other.Get() != m && HidesOthers(*other)) other->ShowMission();
    if (m->type == Mission::Type::MAIN) SwitchGlobalObjects(true, m->isOnlineMission);
}

void MissionManager::SwitchGlobalObjects(bool enabled, bool onlineMission) {
    for (auto& mo : objects) {
        if (!mo) continue;
        // Applies only when switching off. Switching on covers every object, which changes nothing
        // for those that were left on.
        if (!enabled && onlineMission && mo->supportOnline) continue;
        mo->gameObject()->SetActive(enabled);
    }
}

}  // namespace game
