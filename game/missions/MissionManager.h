#pragma once
// The scene's mission manager: knows every mission, records the running one, hides the other
// MAIN and SIDE missions while one runs and shows them again when it ends, and switches the
// scene's global mission objects (MissionObject with `any`) off while a MAIN mission runs.
#include <vector>

#include "engine/runtime/Component.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionObject.h"

namespace game {

class MissionManager : public engine::Component {
public:
    std::string TypeName() const override { return "MissionManager"; }

    engine::Ref<Mission> activeMission;
    std::vector<engine::Ref<Mission>> missions;
    std::vector<engine::Ref<MissionObject>> objects;  // the global ones

    static MissionManager* Instance() { return instance_.Get(); }

    // The missions' map icon (a ring round a dot), made when the first manager wakes.
    static constexpr const char* MAP_ICON = "map_mission";
    static void EnsureMapIcon();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnMissionStarted(Mission* mission);
    void OnMissionFinished(Mission* mission);
    void SwitchGlobalObjects(bool enabled, bool onlineMission);

private:
    static engine::Ref<MissionManager> instance_;
    std::vector<std::pair<engine::Ref<Mission>, std::pair<engine::ListenerId, engine::ListenerId>>>
        listeners_;
};

}  // namespace game
