/*
 * Gives a mission test a small world in which a mission can run from its start to its reward
 * without a scene file. SetUp resets the shared engine state and then builds the money object and
 * the HUD, so a derived fixture must call it before adding objects of its own. AddMission then
 * places a mission on that HUD, and Run moves time on frame by frame. Missions built on Recording
 * write their hooks to the fixture's journal in call order, which lets a test compare the whole
 * sequence. TearDown resets the world again, so no object pointer may be kept beyond a test.
 */
#pragma once
// A world with a mission HUD (every panel and text present), a money component, a fixed clock
// and an empty memory-only store; missions under test record their hooks in one journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerMoney.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionTrigger.h"
#include "game/missions/MissionUI.h"
#include "game/missions/TimedMission.h"

namespace game::testing {

using Journal = std::vector<std::string>;

// Records every hook; pays `reward` on success.
template <typename Base>
class Recording : public Base {
public:
    // Null means nothing is recorded. AddMission points it at the fixture's journal before the
    // mission is switched on, so hooks that run on activation are caught too.
    Journal* journal = nullptr;
    int reward = 0;
    void Note(const std::string& s) {
        if (journal) journal->push_back(s);
    }
    void OnMissionStart() override {
        Note("OnMissionStart");
        // A timed base does work of its own in this hook, so the call is passed on. For another
        // base the branch is discarded at compile time. The note is written first, ahead of
        // anything the base call records.
        if constexpr (std::is_base_of_v<TimedMission, Base>) Base::OnMissionStart();
    }
    void OnMissionEnd(bool success) override {
        Note(std::string("OnMissionEnd ") + (success ? "true" : "false"));
        if constexpr (std::is_base_of_v<TimedMission, Base>) Base::OnMissionEnd(success);
    }
    void OnReward() override {
        Note("OnReward");
        // The money reference belongs to the mission and may be empty; the reward is then skipped
        // but the hook is still recorded.
        if (this->money) this->money->AddMoney(reward, false);
    }
    // Unlike the start and end hooks, these two are recorded without calling the base, also for a
    // timed mission.
    void OnMissionReset() override { Note("OnMissionReset"); }
    void OnMissionDisable() override { Note("OnMissionDisable"); }
};

// A mission Base with no abstract hooks left, for Recording<Mission>.
struct PlainMission : Recording<Mission> {};
struct PlainTimedMission : Recording<TimedMission> {};

class MissionFixture : public ::testing::Test {
protected:
    static constexpr int64_t kStart = 638'000'000'000'000'000;  // a day in 2022

    void SetUp() override {
        // The world and the clock are static state shared between tests, so they are reset before
        // anything is created in them.
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        engine::Clock::SetFixed(kStart);
        engine::World::Get().CreateScene("Test", 0);
        money = engine::GameObject::Create("Money")->AddComponent<PlayerMoney>();
        money->withSound = false;
        BuildHud();
    }
    void TearDown() override {
        // A static hook: a callback set by one test would otherwise be called in the next,
        // possibly with captures that no longer exist.
        Mission::runMissionTutorial = nullptr;
        engine::World::Reset();
        engine::Clock::UseRealClock();
        engine::PlayerPrefs::Close();
    }

    GUIGroup* Panel(const std::string& name, engine::GameObject* parent) {
        auto* go = engine::GameObject::Create(name, parent->transform());
        auto* g = go->AddComponent<GUIGroup>();
        // Fading is off so that a test can ask Visible straight after a change, without running
        // frames for an animation.
        g->fade = false;
        return g;
    }
    engine::Text* TextOn(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::Create(name, parent->transform())->AddComponent<engine::Text>();
    }
    void BuildHud() {
        auto* hud = engine::GameObject::Create("HUD");
        // Kept inactive while the references are filled in, so that the HUD component does not
        // start with empty panels.
        hud->SetActive(false);
        ui = hud->AddComponent<MissionUI>();
        ui->enterDialog = Panel("Enter Dialog", hud);
        ui->enterUI = Panel("Enter", ui->enterDialog->gameObject());
        ui->enterTimerUI = Panel("Locked", ui->enterDialog->gameObject());
        ui->lockTimerText = TextOn("Lock Timer", ui->enterTimerUI->gameObject());
        ui->exitDialog = Panel("Exit Dialog", hud);
        ui->preloaderUI = Panel("Preloader", hud);
        ui->mainUI = Panel("Main", hud);
        ui->finishUI = Panel("Finished", hud);
        ui->failUI = Panel("Failed", hud);
        ui->timerUI = Panel("Timer", hud);
        ui->timer = TextOn("Time", ui->timerUI->gameObject());
        ui->reward = TextOn("Reward", hud);
        ui->finalReward = TextOn("Final Reward", hud);
        hud->SetActive(true);
    }

    // A mission of type M under a new root, with a START and a FINISH trigger among its
    // children; added inactive, configured by `setup`, then switched on.
    template <typename M, typename F>
    M* AddMission(const std::string& id, F&& setup) {
        engine::GameObject* root = engine::GameObject::Create(id);
        root->SetActive(false);
        auto* m = root->AddComponent<M>();
        m->missionID = id;
        m->ui = ui;
        // The journal is wired only for types that have such a member, so AddMission also accepts
        // a real mission class.
        if constexpr (requires { m->journal; }) m->journal = &journal;
        for (MissionTriggerType t : {MissionTriggerType::START, MissionTriggerType::FINISH}) {
            const char* name = t == MissionTriggerType::START ? "Start" : "Finish";
            engine::GameObject* go = engine::GameObject::Create(name, root->transform());
            MissionTrigger* trigger = go->AddComponent<MissionTrigger>();
            trigger->type = t;
        }
        // Runs after the defaults and the triggers are in place and before activation, so it can
        // replace any of them and find the triggers as children.
        setup(*m);
        root->SetActive(true);
        return m;
    }
    template <typename M>
    M* AddMission(const std::string& id) {
        return AddMission<M>(id, [](M&) {});
    }

    static engine::GameObject* Trigger(Mission& m, MissionTriggerType t) {
        // Returns the first trigger of that type, or null if the mission has none registered.
        for (auto& trigger : m.missionTriggers)
            if (trigger->type == t) return trigger->gameObject();
        return nullptr;
    }

    void Run(double seconds, float frame = 0.1f) {
        // Whole frames are run, so time may overshoot: Run(0.25) makes 3 ticks of 0.1 s. The small
        // margin absorbs rounding: 100 steps of 0.01f add up to slightly less than 1, which would
        // otherwise cost a 101st tick.
        for (double t = 0; t < seconds - 1e-6; t += frame) engine::World::Get().Tick(frame);
    }

    static bool Visible(const engine::Ref<GUIGroup>& g) {
        // Reads the panel's own switch, not its parents': "Enter" can count as visible while the
        // dialog around it is off. An empty reference counts as not visible.
        return g && g->gameObject()->activeSelf();
    }

    Journal journal;
    MissionUI* ui = nullptr;
    PlayerMoney* money = nullptr;
    engine::LogCapture log;
};

}  // namespace game::testing
