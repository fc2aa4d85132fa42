#pragma once
// What scripts read and change in the running game by name: the UI as shown, objects and their
// registered component fields, bindable operations, drop-downs. Each function gives the JSON
// line its script command prints, or false with the reason.
#include <string>

#include <nlohmann/json.hpp>

#include "apps/citydrive/Script.h"

namespace engine {
class GameObject;
}

namespace app {

// The object at a path in any loaded scene ("FPS Canvas/Enter Car Button"), else the one object
// of that name (inactive objects included).
engine::GameObject* FindObject(const std::string& pathOrName, std::string& error);

// `ui`: the screen size and every shown UI element in draw order: path, text, rect [x, y, w, h]
// in window pixels from the top-left corner, effective alpha, and whether it can be pressed.
nlohmann::json UiState();
// `select PATH INDEX`: picks an entry of a drop-down as the player would (listeners hear it).
bool SelectOption(const std::string& path, int index, nlohmann::json& out, std::string& error);

// `inspect PATH`: the active flags and, per component, its registered fields' current values.
bool InspectObject(const std::string& path, nlohmann::json& out, std::string& error);
// `find TYPE`: the paths of the active objects holding a component of that type.
bool FindActive(const std::string& type, nlohmann::json& out, std::string& error);
// `call PATH TYPE OPERATION [ARG]` and `set PATH TYPE FIELD VALUE` (parsed by ParseScript).
bool CallOperation(const ScriptCommand& c, nlohmann::json& out, std::string& error);
bool SetField(const ScriptCommand& c, nlohmann::json& out, std::string& error);

}  // namespace app
