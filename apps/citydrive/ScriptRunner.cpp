/*
 * Plays parsed commands against the game in script order and stops at the first one that fails.
 * Execute turns a command into injected input, a direct change to game objects or the clock, or a
 * JSON line on standard output. Waiting runs as many frames as the time asks for; press, interact,
 * touch, teleport, call and select run one so their effect is seen at once; hold, key, set and
 * clock run none and show in whatever frame comes next. Finger positions and the clock offset live
 * at file scope, so they outlast a single runner.
 */
#include "apps/citydrive/ScriptRunner.h"

#include <chrono>
#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "apps/citydrive/Probe.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ui/InteractiveThumb.h"
#include "game/vehicles/GameController.h"

namespace app {

// Both hooks start empty. Without beforeFrame, Step runs its frame straight away; without
// screenshot, the screenshot command fails with a message.
std::function<bool(const std::string&, std::string&)> ScriptRunner::screenshot;
std::function<bool()> ScriptRunner::beforeFrame;

ScriptRunner::ScriptRunner(GameApp& game, Script script, float frameTime)
    : game_(game), script_(std::move(script)), frameTime_(frameTime) {}

// The two stop conditions are tested before each command, so a quit or a closed window during a
// long wait drops the rest of the script and still counts as success (0).
int ScriptRunner::Run() {
    for (const ScriptCommand& c : script_.commands) {
        if (game_.quitRequested() || stopped_) return 0;
        if (c.kind == ScriptCommand::Kind::Quit) return 0;
        std::string error;
        if (!Execute(c, error)) {
            std::cerr << "citydrive: script line " << c.line << ": " << error << "\n";
            return 2;
        }
    }
    return 0;
}

// Rounds to the nearest whole frame. With a frame time of 0.25, a wait of 0.6 gives 2.4 + 0.5 =
// 2.9, so 2 frames; 0.7 gives 3.3, so 3 frames; 0.1 gives 0.9, so none. The loop also ends early
// on a quit or a closed window.
void ScriptRunner::Advance(double seconds) {
    // Frames of the fixed frame time; a paused game still runs its frames.
    int frames = static_cast<int>(seconds / frameTime_ + 0.5);
    for (int i = 0; i < frames && !game_.quitRequested() && !stopped_; ++i) Step();
}

// The hook runs first, and when it returns false the game frame is skipped. stopped_ is not reset
// afterwards, so both Advance and Run leave their loops.
void ScriptRunner::Step() {
    if (beforeFrame && !beforeFrame()) {
        stopped_ = true;  // the window was closed
        return;
    }
    game_.Frame(frameTime_);
}

namespace {

// Maps script axes onto the engine's named input axes.
void Hold(const std::string& axis, double value) {
    engine::Input::InjectAxis(axis, static_cast<float>(value));
}

// Matches either the thumb's own object name or the name of the object it is attached to; the
// first shown match wins. Hidden thumbs are skipped before names are compared, so one of them
// cannot mask a shown thumb of the same name. A non-null result has a thumbObject, which Execute
// relies on.
game::InteractiveThumb* ShownThumbOf(const std::string& name) {
    for (auto* thumb : engine::FindObjectsOfType<game::InteractiveThumb>()) {
        if (!thumb->thumbObject || !thumb->thumbObject->activeInHierarchy()) continue;
        const std::string& own = thumb->gameObject()->name();
        std::string object =
            thumb->attachedObject ? thumb->attachedObject->gameObject()->name() : "";
        if (own == name || object == name) return thumb;
    }
    return nullptr;
}

// Where a finger lands on a UI element: the centre of its screen rectangle.
bool CentreOf(const std::string& path, engine::Vector2& out, std::string& error) {
    engine::GameObject* go = nullptr;
    // A path in the active scene takes precedence; the lookup by Find is the fallback when there
    // is no scene or no such path.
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

// Last known position of each finger that is down, by ID. It is needed because a script moves a
// finger by a distance while the input system is given a position: down at 100 200, then a move of
// 10 -5, is injected as 110 195.
std::map<int, engine::Vector2>& Fingers() {
    static std::map<int, engine::Vector2> fingers;
    return fingers;
}

// One JSON line; text from scene data that is not valid UTF-8 is printed with replacement marks.
void Print(const nlohmann::json& line) {
    // An indent of -1 keeps the object on one line. The library's default error handler would
    // throw on invalid UTF-8, and endl flushes so that a program reading the output gets each line
    // at once.
    std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

// `clock +S`: a clock someone fixed moves by S; the real clock gets S added to it from now on.
int64_t gClockOffset = 0;
// The system clock's time since the Unix epoch, converted to engine ticks and shifted by the
// engine's tick value for that epoch.
int64_t RealTicks() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, engine::Clock::TicksPerSecond>>;
    return engine::Clock::UnixEpochTicks +
           std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
               .count();
}
// Offsets add up while the clock is not fixed: +10 followed by +5 leaves it 15 seconds ahead of
// real time, and it keeps running.
void MoveClock(double seconds) {
    const auto ticks =
        static_cast<int64_t>(seconds * static_cast<double>(engine::Clock::TicksPerSecond));
    if (engine::Clock::IsFixed()) {
        engine::Clock::Advance(ticks);
        return;
    }
    gClockOffset += ticks;
    // The source captures this copy, not the global, so its offset stays constant until a later
    // call installs a new source.
    const int64_t offset = gClockOffset;
    engine::Clock::SetSource([offset] { return RealTicks() + offset; });
}

}  // namespace

// Returns false with the reason in error, which Run prints with the line number. The entries of
// c.numbers are mostly read without a size check, so a command must arrive with the values its
// kind needs.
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
            Step();
            return true;
        }
        case Kind::Interact: {
            game::InteractiveThumb* thumb = ShownThumbOf(c.text);
            if (!thumb) {
                error = "no interaction button of '" + c.text + "' is shown";
                return false;
            }
            // The Button may sit on a child of the thumb's object, so the search includes
            // children.
            engine::Button* button = thumb->thumbObject->GetComponentInChildren<engine::Button>();
            if (!button) {
                error = "the interaction button of '" + c.text + "' has no Button";
                return false;
            }
            button->Press();
            Step();
            return true;
        }
        case Kind::Hold:
            Hold(c.text, c.numbers[0]);
            return true;
        case Kind::Key:
            if (c.down)
                engine::Input::InjectKeyDown(c.text);
            else
                engine::Input::InjectKeyUp(c.text);
            return true;
        case Kind::Touch: {
            // numbers holds the ID, then the phase: 0 is down, 1 is move, and other values lift
            // the finger.
            const int id = static_cast<int>(c.numbers[0]);
            const int phase = static_cast<int>(c.numbers[1]);
            auto& fingers = Fingers();
            if (phase == 0) {
                engine::Vector2 at{static_cast<float>(c.numbers.size() > 2 ? c.numbers[2] : 0),
                                   static_cast<float>(c.numbers.size() > 3 ? c.numbers[3] : 0)};
                // With a path, the element's centre replaces the coordinates. A failure returns
                // before the finger is recorded or injected, so a later move of that ID is still
                // refused.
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
            // Leaving out YAW means a yaw of 0, not the current heading.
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
                // Only yaw is given, so pitch and roll become zero and a tipped car ends up level.
                t->SetPositionAndRotation(p, engine::Quaternion::Euler(0, yaw, 0));
            }
            Step();
            return true;
        }
        case Kind::Dump:
            Print(DumpState());
            return true;
        case Kind::Ui:
            Print(UiState());
            return true;
        case Kind::Inspect:
        case Kind::Find:
        case Kind::Set: {
            nlohmann::json out;
            bool ok = c.kind == Kind::Inspect ? InspectObject(c.text, out, error)
                      : c.kind == Kind::Find  ? FindActive(c.text, out, error)
                                              : SetField(c, out, error);
            // On failure nothing is printed here; the reason goes back through error.
            if (ok) Print(out);
            return ok;
        }
        case Kind::Call:
        case Kind::Select: {
            // As a click would: the change happens, then the frame it happened in runs.
            nlohmann::json out;
            bool ok = c.kind == Kind::Call
                          ? CallOperation(c, out, error)
                          : SelectOption(c.text, static_cast<int>(c.numbers[0]), out, error);
            if (!ok) return false;
            // Printed before the frame runs, so the line shows the result of the operation itself
            // and not what the next frame makes of it.
            Print(out);
            Step();
            return true;
        }
        case Kind::Clock:
            MoveClock(c.numbers[0]);
            Print({{"clock", engine::Clock::UtcNowTicks()},
                   {"unixSeconds", engine::Clock::ToUnixSeconds(engine::Clock::UtcNowTicks())}});
            return true;
        case Kind::Screenshot:
            if (!screenshot) {
                error = "screenshots need the front end (run with a display, without --headless)";
                return false;
            }
            return screenshot(c.text, error);
        // Run returns before passing a quit command on; this case keeps the switch complete.
        case Kind::Quit:
            return true;
    }
    return true;
}

}  // namespace app
