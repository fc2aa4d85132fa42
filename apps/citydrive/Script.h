#pragma once
// Scripted runs: one command per line, '#' starts a comment.
//   wait S                      advance S seconds of game time
//   press PATH                  click the UI control at that object path (or unique name)
//   interact NAME               press the interaction button of the interactive object NAME
//   hold AXIS VALUE             keep an input axis until changed (move-x, move-y, look-x,
//                               look-y, throttle, brake, steer, handbrake)
//   key NAME down|up            a key goes down or up
//   touch ID down PATH|X Y      finger ID comes down on the centre of that UI element (or at
//                               X Y screen pixels from the bottom-left corner) and stays
//   touch ID move DX DY         the finger moves by DX DY pixels
//   touch ID up                 the finger lifts
//   teleport player|car X Y Z [YAW]
//   dump                        one JSON line with the game's state
//   screenshot FILE             a PNG of the frame (when the front end can draw)
//   quit
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind { Wait, Press, Interact, Hold, Key, Touch, Teleport, Dump, Screenshot, Quit };
    Kind kind;
    int line = 0;
    std::string text;            // PATH, NAME, AXIS, key name, FILE, "player"/"car"
    std::vector<double> numbers;  // seconds, axis value, X Y Z [YAW]; touch: ID PHASE [X Y]
    bool down = false;           // key
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// Parses a whole script; on the first bad line returns nullopt with "line N: reason" in error.
std::optional<Script> ParseScript(const std::string& text, std::string& error);
std::optional<Script> LoadScript(const std::string& path, std::string& error);

// The scripted axes and the engine input axis each one drives.
const std::vector<std::string>& ScriptAxes();

}  // namespace app
