#pragma once
// Scripted runs: one command per line; '#' at the start of a line or after a space starts a
// comment. PATH is an object path ("FPS Canvas/Enter Car Button") or a unique object name; it may
// be written in double quotes, and must be when a word of it is a component type name.
//   wait S                      advance S seconds of game time
//   press PATH                  click the UI control at that object path (or unique name)
//   interact NAME               press the interaction button of the interactive object NAME
//   hold AXIS VALUE             keep an input axis until changed (move-x, move-y, look-x,
//                               look-y, throttle, brake, steer, handbrake)
//   key NAME down|up            a key goes down or up (the names the keyboard reports)
//   touch ID down PATH|X Y      finger ID comes down on the centre of that UI element (or at
//                               X Y screen pixels from the bottom-left corner) and stays
//   touch ID move DX DY         the finger moves by DX DY pixels
//   touch ID up                 the finger lifts
//   teleport player|car X Y Z [YAW]
//   dump                        one JSON line with the game's state
//   screenshot FILE             a PNG of the frame (when the front end can draw)
//   ui                          one JSON line: every shown UI element
//   inspect PATH                one JSON line: the object's active flag and components' fields
//   find TYPE                   one JSON line: paths of active objects with that component
//   call PATH TYPE OPERATION [ARG]   a bindable operation, as a scene control invokes it
//   set PATH TYPE FIELD VALUE   writes a field as scene data does (VALUE: JSON, else text)
//   clock +SECONDS              moves the UTC clock forward (game time stands still)
//   select PATH INDEX           picks an entry of a drop-down
//   quit
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Press,
        Interact,
        Hold,
        Key,
        Touch,
        Teleport,
        Dump,
        Screenshot,
        Quit,
        Ui,
        Inspect,
        Find,
        Call,
        Set,
        Clock,
        Select
    };
    Kind kind;
    int line = 0;
    std::string text;             // PATH, NAME, AXIS, key name, FILE, "player"/"car", TYPE (find)
    std::vector<double> numbers;  // seconds, axis value, X Y Z [YAW], INDEX; touch: ID PHASE [X Y]
    bool down = false;            // key
    std::string type;             // call, set: the component type
    std::string member;           // call: the operation; set: the field
    nlohmann::json value;         // call: the argument (null for none); set: the value
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// Parses a whole script; on the first bad line returns nullopt with "line N: reason" in error.
// Component types, fields, operations and arguments are checked against the component registry
// here, so a mistyped name fails before the game starts.
std::optional<Script> ParseScript(const std::string& text, std::string& error);
// Reads and parses a script file; a directory or an unreadable file is an error.
std::optional<Script> LoadScript(const std::string& path, std::string& error);

// The scripted axes and the engine input axis each one drives.
const std::vector<std::string>& ScriptAxes();
// True for a key name the game's keyboard reports (case-insensitive).
bool IsKnownKeyName(const std::string& name);

}  // namespace app
