#pragma once
// The mission framework's test world (HUD, money, fixed clock, memory-only store) with a helper
// that places a concrete job under a new root with a START and a FINISH trigger.
#include "game/camera/CameraTarget.h"
#include "game/missions/MissionFixture.h"

namespace game::testing {

class JobsFixture : public MissionFixture {
protected:
    template <typename M, typename F>
    M* AddJob(const std::string& id, F&& setup) {
        engine::GameObject* root = engine::GameObject::Create(id);
        root->SetActive(false);
        auto* m = root->AddComponent<M>();
        m->missionID = id;
        m->ui = ui;
        for (MissionTriggerType t : {MissionTriggerType::START, MissionTriggerType::FINISH}) {
            engine::GameObject* go = engine::GameObject::Create(
                t == MissionTriggerType::START ? "Start" : "Finish", root->transform());
            go->AddComponent<MissionTrigger>()->type = t;
        }
        setup(*m, root);
        root->SetActive(true);
        return m;
    }

    // The names of the objects that carry a marker now (after a frame: a replaced marker goes
    // at the end of the frame).
    static std::vector<std::string> Marked() {
        engine::World::Get().Tick(0.02f);
        std::vector<std::string> out;
        for (auto* t : engine::FindObjectsOfType<CameraTarget>(false))
            out.push_back(t->gameObject()->name());
        return out;
    }
};

}  // namespace game::testing
