// The `dump` line and the `--trace` lines of scripted runs.
#include <iostream>

#include <nlohmann/json.hpp>

#include "apps/citydrive/ScriptRunner.h"
#include "apps/citydrive/TrafficDump.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerMoney.h"
#include "game/service/TuningController.h"
#include "game/ui/InteractiveThumb.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/CarState.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Gasoline.h"

namespace app {
namespace {

using nlohmann::json;

json Vec(engine::Vector3 v) {
    return json::array({v.x, v.y, v.z});
}

// A live PlayerMoney is preferred, since it holds the current amount. With none in the world the
// stored preference is decoded instead, and text that does not decode counts as 0.
int CurrentMoney() {
    if (auto* money = engine::FindFirstObjectOfType<game::PlayerMoney>(true)) return money->Money();
    auto decoded = game::PlayerMoney::DecodeMoney(
        engine::PlayerPrefs::GetString(game::PlayerMoney::PREFS_TAG(), ""));
    return decoded.value_or(0);
}

// These names are the keys of "doors" in the dump. The switch has no default, so a compiler that
// warns about unhandled enum values points out a new part type.
const char* PartName(game::CarPartType type) {
    switch (type) {
        case game::CarPartType::DOOR_FL:
            return "DOOR_FL";
        case game::CarPartType::DOOR_FR:
            return "DOOR_FR";
        case game::CarPartType::DOOR_RL:
            return "DOOR_RL";
        case game::CarPartType::DOOR_RR:
            return "DOOR_RR";
        case game::CarPartType::TRUNK:
            return "TRUNK";
        case game::CarPartType::HOOD:
            return "HOOD";
        case game::CarPartType::GAS_TANK:
            return "GAS_TANK";
        case game::CarPartType::HOPPER:
            return "HOPPER";
        case game::CarPartType::WINDOW_FL:
            return "WINDOW_FL";
        case game::CarPartType::WINDOW_FR:
            return "WINDOW_FR";
        case game::CarPartType::WINDOW_RL:
            return "WINDOW_RL";
        case game::CarPartType::WINDOW_RR:
            return "WINDOW_RR";
    }
    return "?";
}

// A car without a game object becomes JSON null. Otherwise the same keys are written for each car:
// a missing component leaves an empty string, 0 or false, and a missing holder lets the game
// object's name stand in.
json CarJson(const game::CarManager::Car& car) {
    if (!car.gameObject) return nullptr;
    engine::GameObject* go = car.gameObject.Get();
    json j;
    auto* holder = go->GetComponent<game::CarStateHolder>();
    j["id"] = holder ? holder->state.id : "";
    j["name"] = holder ? holder->state.name : go->name();
    j["position"] = Vec(go->transform()->position());
    j["yaw"] = go->transform()->eulerAngles().y;
    j["speed"] = car.controller ? car.controller->speed() : 0.0f;
    j["engineRunning"] = car.controller && car.controller->engineRunning();
    auto* gas = go->GetComponentInChildren<game::Gasoline>(true);
    j["fuel"] = gas ? gas->gasoline : 0.0f;
    auto* odo = go->GetComponentInChildren<game::Odometer>(true);
    j["odometer"] = odo ? odo->PassedDistance() : 0.0f;
    // Started as an object so that a car without parts gives {} and not null. Keys are part types,
    // so of two parts sharing a type the later one's state stays.
    json doors = json::object();
    if (car.behaviour)
        for (auto& part : car.behaviour->parts)
            if (part) doors[PartName(part->type)] = part->IsOpened();
    j["doors"] = doors;
    auto* tuning = go->GetComponentInChildren<game::TuningController>(true);
    j["tuning"] = tuning ? tuning->currentState().Serialize() : "";
    return j;
}

}  // namespace

// Reads the world as it stands at the call. "t" comes from the same clock that Emit uses, so dumps
// and trace lines can be put in order. With no active scene or game controller, scene is empty and
// car is null.
json DumpState() {
    json j;
    j["t"] = engine::World::Get().time().time;
    engine::Scene* scene = engine::World::Get().ActiveScene();
    j["scene"] = scene ? scene->name() : "";
    j["money"] = CurrentMoney();
    game::GameController* gc = game::GameController::Instance();
    json player;
    player["inCar"] = gc && gc->IsPlayerInCar;
    // Both branches write the same three keys; the null position tells a missing player from one
    // standing at the origin.
    if (gc && gc->player) {
        engine::Transform* t = gc->player->transform();
        player["position"] = Vec(t->position());
        player["yaw"] = t->eulerAngles().y;
        player["visible"] = gc->player->gameObject()->activeInHierarchy();
    } else {
        player["position"] = nullptr;
        player["yaw"] = 0;
        player["visible"] = false;
    }
    j["player"] = player;
    j["car"] = gc ? CarJson(gc->CurrentCar) : json(nullptr);
    // Nested pairs that each begin with a string make nlohmann json build an object with the keys
    // onFoot and inCar, not an array of arrays.
    j["screens"] = {
        {"onFoot", gc && gc->fpsCanvas && gc->fpsCanvas->gameObject()->activeInHierarchy()},
        {"inCar", gc && gc->carCanvas && gc->carCanvas->gameObject()->activeInHierarchy()}};
    // Stays [] when no thumb is showing. An entry is the name of the object the thumb is attached
    // to, or the thumb's own without one.
    json buttons = json::array();
    for (auto* thumb : engine::FindObjectsOfType<game::InteractiveThumb>())
        if (thumb->thumbObject && thumb->thumbObject->activeInHierarchy())
            buttons.push_back(thumb->attachedObject ? thumb->attachedObject->gameObject()->name()
                                                    : thumb->gameObject()->name());
    j["buttons"] = buttons;
    j["controls"] = engine::UI::ListPressable();
    j["traffic"] = TrafficJson();
    return j;
}

namespace {

struct Tracer {};
// Only its address matters: it is the owner half of each DelegateKey, so UninstallTrace can
// rebuild equal keys without any having been stored.
Tracer gTracer;
engine::ListenerId gSceneListener = 0;

// A component is named after its game object, so a car prints alike whether the event passes an
// EnterExitCar, a VehicleController or a GameObject. A null pointer gives JSON null; any other
// object gives an empty string.
json ObjectName(const engine::Object* o) {
    if (!o) return nullptr;
    if (auto* c = dynamic_cast<const engine::Component*>(o))
        return c->gameObject() ? c->gameObject()->name() : "";
    if (auto* g = dynamic_cast<const engine::GameObject*>(o)) return g->name();
    return "";
}

// Prints one event as one line of JSON: a change to quality level 2 at time 1.5 gives
// {"args":[2],"event":"onQualityLevelChanged","t":1.5}. dump() escapes line breaks inside strings,
// so a chat message cannot split the line, and std::endl flushes, so printed lines are not lost if
// the run is cut short.
void Emit(const char* event, json args) {
    json line;
    line["t"] = engine::World::Get().time().time;
    line["event"] = event;
    line["args"] = std::move(args);
    std::cout << line.dump() << std::endl;
}

// The argument types come from the list, so a lambda that does not fit its event fails to compile.
template <typename... A, typename F>
void Watch(engine::DelegateList<A...>& list, uint64_t tag, F describe) {
    list.Add(engine::DelegateKey::Tag(&gTracer, tag), [describe](A... a) { describe(a...); });
}

}  // namespace

void InstallTrace() {
    using game::GlobalEvents;
    // Subscriptions are numbered 1 to 19 in the order below. UninstallTrace removes by these
    // numbers, so a new event here also needs a Remove line and a higher loop bound there.
    uint64_t tag = 1;
    Watch(GlobalEvents::onPlayerInCarStateChanged, tag++, [](bool in, game::EnterExitCar* car) {
        Emit("onPlayerInCarStateChanged", {in, ObjectName(car)});
    });
    Watch(GlobalEvents::onCarHorn, tag++,
          [](engine::VehicleController* car) { Emit("onCarHorn", {ObjectName(car)}); });
    // The player pointer is not described, but null keeps its place so that args line up with the
    // event's parameters. The mission, pickup and chat events do the same.
    Watch(GlobalEvents::onCarMusic, tag++, [](game::MusicPlayer*, bool playing) {
        Emit("onCarMusic", {nullptr, playing});
    });
    Watch(GlobalEvents::onQualityLevelChanged, tag++,
          [](int l) { Emit("onQualityLevelChanged", {l}); });
    Watch(GlobalEvents::onInteractiveUIVisible, tag++,
          [](bool v) { Emit("onInteractiveUIVisible", {v}); });
    Watch(GlobalEvents::onRestartPressed, tag++, [] { Emit("onRestartPressed", json::array()); });
    Watch(GlobalEvents::onIntentToSwitchScene, tag++,
          [](int s) { Emit("onIntentToSwitchScene", {s}); });
    Watch(GlobalEvents::onMissionStart, tag++,
          [](game::Mission*) { Emit("onMissionStart", {nullptr}); });
    Watch(GlobalEvents::onMissionEnd, tag++, [](game::Mission*, bool ok) {
        Emit("onMissionEnd", {nullptr, ok});
    });
    Watch(GlobalEvents::onCivilianDead, tag++, [](engine::GameObject* c, engine::GameObject* a) {
        Emit("onCivilianDead", {ObjectName(c), ObjectName(a)});
    });
    Watch(GlobalEvents::onTrafficCarDestroyed, tag++,
          [](engine::GameObject* c, engine::GameObject* a) {
              Emit("onTrafficCarDestroyed", {ObjectName(c), ObjectName(a)});
          });
    Watch(GlobalEvents::onWatchedRefuelReward, tag++,
          [] { Emit("onWatchedRefuelReward", json::array()); });
    Watch(GlobalEvents::onRefuelCarInGasStation, tag++,
          [] { Emit("onRefuelCarInGasStation", json::array()); });
    Watch(GlobalEvents::onPlayerArrested, tag++,
          [](std::string r) { Emit("onPlayerArrested", {r}); });
    Watch(GlobalEvents::onPlayerDrowned, tag++, [] { Emit("onPlayerDrowned", json::array()); });
    // Wrapping both arms in json gives the conditional one type, so a null car is written as JSON
    // null.
    Watch(GlobalEvents::onCarBought, tag++,
          [](game::CarState* c) { Emit("onCarBought", {c ? json(c->id) : json(nullptr)}); });
    Watch(GlobalEvents::onWatchedSppedUpDeliveryReward, tag++, [](game::CarState* c) {
        Emit("onWatchedSppedUpDeliveryReward", {c ? json(c->id) : json(nullptr)});
    });
    Watch(GlobalEvents::onWorldItemPickedUp, tag++,
          [](game::WorldPickupItem*) { Emit("onWorldItemPickedUp", {nullptr}); });
    Watch(GlobalEvents::onChatMessageSent, tag++, [](std::string m, game::NetPlayerHolder*) {
        Emit("onChatMessageSent", {m, nullptr});
    });
    // This subscription is removed by id, not by tag. A second InstallTrace without an
    // UninstallTrace between them would overwrite the id of the first.
    gSceneListener = engine::SceneManager::Get().sceneLoaded.Subscribe(
        nullptr, [](engine::Scene* scene, engine::LoadSceneMode mode) {
            Emit("sceneLoaded", {scene->name(), scene->buildIndex(),
                                 mode == engine::LoadSceneMode::Additive ? "additive" : "single"});
        });
}

void UninstallTrace() {
    using game::GlobalEvents;
    // Each list got just one of the tags, but each tag is tried on each list, so the order used in
    // InstallTrace does not matter here; only the bound must reach its last tag.
    for (uint64_t tag = 1; tag <= 19; ++tag) {
        engine::DelegateKey key = engine::DelegateKey::Tag(&gTracer, tag);
        GlobalEvents::onPlayerInCarStateChanged.Remove(key);
        GlobalEvents::onCarHorn.Remove(key);
        GlobalEvents::onCarMusic.Remove(key);
        GlobalEvents::onQualityLevelChanged.Remove(key);
        GlobalEvents::onInteractiveUIVisible.Remove(key);
        GlobalEvents::onRestartPressed.Remove(key);
        GlobalEvents::onIntentToSwitchScene.Remove(key);
        GlobalEvents::onMissionStart.Remove(key);
        GlobalEvents::onMissionEnd.Remove(key);
        GlobalEvents::onCivilianDead.Remove(key);
        GlobalEvents::onTrafficCarDestroyed.Remove(key);
        GlobalEvents::onWatchedRefuelReward.Remove(key);
        GlobalEvents::onRefuelCarInGasStation.Remove(key);
        GlobalEvents::onPlayerArrested.Remove(key);
        GlobalEvents::onPlayerDrowned.Remove(key);
        GlobalEvents::onCarBought.Remove(key);
        GlobalEvents::onWatchedSppedUpDeliveryReward.Remove(key);
        GlobalEvents::onWorldItemPickedUp.Remove(key);
        GlobalEvents::onChatMessageSent.Remove(key);
    }
    engine::SceneManager::Get().sceneLoaded.Unsubscribe(gSceneListener);
}

}  // namespace app
