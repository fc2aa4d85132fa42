#include "apps/citydrive/OnlineHooks.h"

#include <chrono>
#include <iostream>
#include <string_view>
#include <thread>

#include "apps/citydrive/Options.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/online/NetworkView.h"
#include "game/online/OnlineMenu.h"
#include "game/online/OnlineService.h"
#include "game/online/modes/OnlineMission.h"
#include "game/vehicles/GameController.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Starts the mission named by --online as soon as the city has it; says so once if it never
// turns up. Headless, keeps game time from running ahead of the wall clock.
class OnlineStarter final : public engine::System {
public:
    std::string mission;
    bool pace = false;

    void PreUpdate() override {
        if (mission.empty()) return;
        ++frames_;
        for (auto* m : engine::World::Get().FindObjectsOfType<game::OnlineMission>())
            if (m->missionID == mission && m->isActiveAndEnabled()) {
                std::cout << "online: starting " << mission << std::endl;
                m->StartMission();
                mission.clear();
                return;
            }
        if (frames_ == 300)
            std::cout << "online: no online mission '" << mission << "' in this scene" << std::endl;
    }
    void FrameEnd() override {
        if (!pace) return;
        const auto& time = engine::World::Get().time();
        if (!started_) {
            started_ = true;
            origin_ = Clock::now();
            gameOrigin_ = time.unscaledTime;
            return;
        }
        const double ahead = (time.unscaledTime - gameOrigin_) -
                             std::chrono::duration<double>(Clock::now() - origin_).count();
        if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
    }

private:
    long frames_ = 0;
    bool started_ = false;
    Clock::time_point origin_;
    double gameOrigin_ = 0;
};

OnlineStarter& Starter() {
    static auto* starter = new OnlineStarter();  // a World may list it until exit
    return *starter;
}

int echoSink = 0;

long long WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What a script reading the game's output wants to know about online play.
bool Echoed(std::string_view text) {
    for (std::string_view prefix :
         {"Mission [", "Copy ", "Chat from", "Player connected", "Player disconnected", "Ignored",
          "Instantiate", "Removed", "Car event", "Master client", "Online server"})
        if (text.substr(0, prefix.size()) == prefix) return true;
    return false;
}

void SendCarEvent(const game::CarManager::Car& car, const std::string& method, bool value) {
    engine::GameObject* go = car.gameObject.Get();
    auto* view = go ? go->GetComponent<game::NetworkView>() : nullptr;
    if (!view || !view->IsMine()) return;
    if (view->Call(method, engine::net::RpcTarget::Others, {engine::net::NetValue(value)}))
        engine::Log::Info("Car event " + method + (value ? " on" : " off"));
}

}  // namespace

void InstallOnlineHooks() {
    const Options& options = LaunchOptions();
    game::OnlineMenu::ConfigureServer(options.server);
    game::GameController::network.sendCarEvent = SendCarEvent;
    if (options.online.empty() && options.server.empty()) return;
    Starter().mission = options.online;
    Starter().pace = options.headless;
    engine::World::Get().AddSystem(&Starter(), 5);
    echoSink = engine::Log::AddSink([](engine::LogLevel level, std::string_view text) {
        // Stamped with the wall clock (ms), so a test can tell how long a message took from
        // one game to another.
        if (level >= engine::LogLevel::Info && Echoed(text))
            std::cout << "online: " << text << " @" << WallMs() << std::endl;
    });
}

void RemoveOnlineHooks() {
    game::GameController::network.sendCarEvent = nullptr;
    engine::World::Get().RemoveSystem(&Starter());
    if (echoSink) engine::Log::RemoveSink(echoSink);
    echoSink = 0;
}

}  // namespace app
