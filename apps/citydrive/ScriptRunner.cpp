#include "apps/citydrive/ScriptRunner.h"

#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ui/InteractiveThumb.h"
#include "game/vehicles/GameController.h"

namespace app {

std::function<bool(const std::string&, std::string&)> ScriptRunner::screenshot;

ScriptRunner::ScriptRunner(GameApp& game, Script script, float frameTime)
    : game_(game), script_(std::move(script)), frameTime_(frameTime) {}

int ScriptRunner::Run() {
    for (const ScriptCommand& c : script_.commands) {
        if (game_.quitRequested()) return 0;
        if (c.kind == ScriptCommand::Kind::Quit) return 0;
        std::string error;
        if (!Execute(c, error)) {
            std::cerr << "citydrive: script line " << c.line << ": " << error << "\n";
            return 2;
        }
    }
    return 0;
}

void ScriptRunner::Advance(double seconds) {
    // Frames of the fixed frame time; a paused game still runs its frames.
    int frames = static_cast<int>(seconds / frameTime_ + 0.5);
    for (int i = 0; i < frames && !game_.quitRequested(); ++i) game_.Frame(frameTime_);
}

namespace {

// Maps script axes onto the engine's named input axes.
void Hold(const std::string& axis, double value) {
    engine::Input::InjectAxis(axis, static_cast<float>(value));
}

game::InteractiveThumb* ShownThumbOf(const std::string& name) {
    for (auto* thumb : engine::FindObjectsOfType<game::InteractiveThumb>()) {
        if (!thumb->thumbObject || !thumb->thumbObject->activeInHierarchy()) continue;
        const std::string& own = thumb->gameObject()->name();
        std::string object = thumb->attachedObject ? thumb->attachedObject->gameObject()->name() : "";
        if (own == name || object == name) return thumb;
    }
    return nullptr;
}

// Where a finger lands on a UI element: the centre of its screen rectangle.
bool CentreOf(const std::string& path, engine::Vector2& out, std::string& error) {
    engine::GameObject* go = nullptr;
    if (engine::Scene* scene = engine::World::Get().ActiveScene()) go = scene->FindByPath(path);
    if (!go) go = engine::GameObject::Find(path);
    auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        error = "no UI element at '" + path + "'";
        return false;
    }
    if (!go->activeInHierarchy()) {
        error = "'" + path + "' is not shown";
        return false;
    }
    out = rect->ScreenRect().center();
    return true;
}

std::map<int, engine::Vector2>& Fingers() {
    static std::map<int, engine::Vector2> fingers;
    return fingers;
}

}  // namespace

bool ScriptRunner::Execute(const ScriptCommand& c, std::string& error) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait:
            Advance(c.numbers[0]);
            return true;
        case Kind::Press: {
            engine::PressResult r = engine::UI::Press(c.text);
            if (!r) {
                error = "cannot press '" + c.text + "': " + r.reason;
                return false;
            }
            game_.Frame(frameTime_);
            return true;
        }
        case Kind::Interact: {
            game::InteractiveThumb* thumb = ShownThumbOf(c.text);
            if (!thumb) {
                error = "no interaction button of '" + c.text + "' is shown";
                return false;
            }
            engine::Button* button = thumb->thumbObject->GetComponentInChildren<engine::Button>();
            if (!button) {
                error = "the interaction button of '" + c.text + "' has no Button";
                return false;
            }
            button->Press();
            game_.Frame(frameTime_);
            return true;
        }
        case Kind::Hold:
            Hold(c.text, c.numbers[0]);
            return true;
        case Kind::Key:
            if (c.down) engine::Input::InjectKeyDown(c.text);
            else engine::Input::InjectKeyUp(c.text);
            return true;
        case Kind::Touch: {
            const int id = static_cast<int>(c.numbers[0]);
            const int phase = static_cast<int>(c.numbers[1]);
            auto& fingers = Fingers();
            if (phase == 0) {
                engine::Vector2 at{static_cast<float>(c.numbers.size() > 2 ? c.numbers[2] : 0),
                                   static_cast<float>(c.numbers.size() > 3 ? c.numbers[3] : 0)};
                if (!c.text.empty() && !CentreOf(c.text, at, error)) return false;
                fingers[id] = at;
                engine::Input::InjectTouchDown(id, at);
            } else if (!fingers.count(id)) {
                error = "finger " + std::to_string(id) + " is not down";
                return false;
            } else if (phase == 1) {
                fingers[id] = fingers[id] + engine::Vector2{static_cast<float>(c.numbers[2]),
                                                            static_cast<float>(c.numbers[3])};
                engine::Input::InjectTouchMove(id, fingers[id]);
            } else {
                fingers.erase(id);
                engine::Input::InjectTouchUp(id);
            }
            game_.Frame(frameTime_);
            return true;
        }
        case Kind::Teleport: {
            game::GameController* gc = game::GameController::Instance();
            engine::Vector3 p{static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]),
                              static_cast<float>(c.numbers[2])};
            float yaw = c.numbers.size() > 3 ? static_cast<float>(c.numbers[3]) : 0.0f;
            if (c.text == "player") {
                if (!gc || !gc->player) {
                    error = "there is no walking player";
                    return false;
                }
                gc->player->Teleport(p, yaw);
            } else {
                if (!gc || !gc->CurrentCar.gameObject) {
                    error = "there is no current car";
                    return false;
                }
                auto* t = gc->CurrentCar.gameObject->transform();
                t->SetPositionAndRotation(p, engine::Quaternion::Euler(0, yaw, 0));
            }
            game_.Frame(frameTime_);
            return true;
        }
        case Kind::Dump:
            std::cout << DumpState().dump() << std::endl;
            return true;
        case Kind::Screenshot:
            if (!screenshot) {
                error = "screenshots need the front end (run with a display, without --headless)";
                return false;
            }
            return screenshot(c.text, error);
        case Kind::Quit: return true;
    }
    return true;
}

}  // namespace app
