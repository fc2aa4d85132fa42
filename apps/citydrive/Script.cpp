/*
 * Turns script text into a list of commands without running any of them, so a mistake on the last
 * line is found before the first command takes effect. LoadScript reads the file whole and passes
 * it to ParseScript, which has ScriptLine split each line into words, checks them by the command
 * word and fills one ScriptCommand. Its `kind` decides what `text`, `numbers` and `down` mean. The
 * first bad line ends the parse with its number.
 */
#include "apps/citydrive/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "apps/citydrive/ScriptWords.h"

namespace app {
namespace {

// The number must fill the whole text and be finite, so "1.5s", "+1", "inf" and "nan" all fail.
// Range checks after it need not think of NaN.
bool ParseDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Takes every year as a leap year: 100 * 366 * 86400 = 3,162,240,000 seconds.
constexpr double kCenturySeconds = 100.0 * 366 * 86400;

// The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
// which is undefined.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    return s;
}

}  // namespace

// `hold` compares with these exactly, so "Throttle" is refused, while key names may be in any
// case.
const std::vector<std::string>& ScriptAxes() {
    static const std::vector<std::string> axes = {"move-x",   "move-y", "look-x", "look-y",
                                                  "throttle", "brake",  "steer",  "handbrake"};
    return axes;
}

bool IsKnownKeyName(const std::string& name) {
    // The names the desktop front end gives the keys it reports (engine/frontend KeyMap).
    static const std::set<std::string> keys = [] {
        std::set<std::string> k = {
            "space",    "return",    "keypadenter", "escape",      "backspace",    "tab",
            "delete",   "leftshift", "rightshift",  "leftcontrol", "rightcontrol", "leftalt",
            "rightalt", "uparrow",   "downarrow",   "leftarrow",   "rightarrow",   "home",
            "end",      "pageup",    "pagedown"};
        // Adds a to z, alpha0 to alpha9 and f1 to f12. A digit key is therefore "Alpha1", not "1",
        // and "F13" is unknown.
        for (char c = 'a'; c <= 'z'; ++c) k.insert(std::string(1, c));
        for (int i = 0; i <= 9; ++i) k.insert("alpha" + std::to_string(i));
        for (int i = 1; i <= 12; ++i) k.insert("f" + std::to_string(i));
        return k;
    }();
    return keys.count(Lower(name)) > 0;
}

std::optional<Script> ParseScript(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being parsed at the time of the
    // failure.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline leaves the carriage return of a Windows line ending, which would otherwise reach
        // ScriptLine as part of the text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ScriptLine line(raw);
        if (!line.error().empty()) return fail(line.error());
        const auto& w = line.words();
        // A line without words gives no command but has been counted, so reported numbers match
        // those in an editor.
        if (w.empty()) continue;
        ScriptCommand c{};
        c.line = lineNo;
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            double s = 0;
            if (w.size() != 2 || !ParseDouble(w[1], s) || s < 0)
                return fail("wait needs a number of seconds (0 or more)");
            c.kind = ScriptCommand::Kind::Wait;
            c.numbers = {s};
        } else if (cmd == "press" || cmd == "interact" || cmd == "screenshot" || cmd == "inspect") {
            // Takes the rest of the line rather than one word, so a name such as "Enter Car
            // Button" keeps its spaces.
            c.text = line.RestFrom(1);
            if (c.text.empty())
                return fail(cmd + " needs " +
                            (cmd == "screenshot" ? "a file"
                             : cmd == "inspect"  ? "an object path"
                                                 : "a name"));
            c.kind = cmd == "press"      ? ScriptCommand::Kind::Press
                     : cmd == "interact" ? ScriptCommand::Kind::Interact
                     : cmd == "inspect"  ? ScriptCommand::Kind::Inspect
                                         : ScriptCommand::Kind::Screenshot;
        } else if (cmd == "hold") {
            double v = 0;
            if (w.size() != 3 || !ParseDouble(w[2], v)) return fail("hold needs AXIS VALUE");
            const auto& axes = ScriptAxes();
            if (std::find(axes.begin(), axes.end(), w[1]) == axes.end())
                return fail("unknown axis '" + w[1] + "'");
            if (v < -1 || v > 1) return fail("an axis value is between -1 and 1");
            c.kind = ScriptCommand::Kind::Hold;
            c.text = w[1];
            c.numbers = {v};
        } else if (cmd == "key") {
            if (w.size() != 3 || (w[2] != "down" && w[2] != "up"))
                return fail("key needs NAME down|up");
            if (!IsKnownKeyName(w[1]))
                return fail("unknown key '" + w[1] +
                            "' (keys are named as W, Space, LeftShift, "
                            "UpArrow, Escape, Alpha1, F11)");
            c.kind = ScriptCommand::Kind::Key;
            // Kept in the script's own spelling; only the check above ignores case.
            c.text = w[1];
            c.down = w[2] == "down";
        } else if (cmd == "touch") {
            // `numbers` holds the id, then the phase (0 down, 1 move, 2 up), then any coordinates:
            // "touch 3 move 10 -5" becomes {3, 1, 10, -5}. The id is parsed as a double like the
            // rest, so the floor test is what refuses 1.5.
            double id = 0, x = 0, y = 0;
            if (w.size() < 3 || !ParseDouble(w[1], id) || id < 0 || id != std::floor(id))
                return fail("touch needs ID down PATH|X Y, ID move DX DY or ID up");
            c.kind = ScriptCommand::Kind::Touch;
            if (w[2] == "up" && w.size() == 3) {
                c.numbers = {id, 2};
            } else if (w[2] == "move" && w.size() == 5 && ParseDouble(w[3], x) &&
                       ParseDouble(w[4], y)) {
                c.numbers = {id, 1, x, y};
            } else if (w[2] == "down" && w.size() == 5 && ParseDouble(w[3], x) &&
                       ParseDouble(w[4], y)) {
                c.numbers = {id, 0, x, y};
            } else if (w[2] == "down" && w.size() > 3) {
                // Must come after the coordinate form, or "down 400 300" would be taken for an
                // object named "400 300". "down Play Button" also has five words in all but fails
                // as numbers and lands here. Having only two numbers marks this form.
                c.numbers = {id, 0};
                c.text = line.RestFrom(3);
            } else {
                return fail("touch needs ID down PATH|X Y, ID move DX DY or ID up");
            }
        } else if (cmd == "teleport") {
            if (w.size() < 5 || w.size() > 6 || (w[1] != "player" && w[1] != "car"))
                return fail("teleport needs player|car X Y Z [YAW]");
            c.kind = ScriptCommand::Kind::Teleport;
            c.text = w[1];
            // Leaves three numbers, or four when a yaw was given, so the count tells whether there
            // is one.
            for (size_t i = 2; i < w.size(); ++i) {
                double v = 0;
                if (!ParseDouble(w[i], v)) return fail("'" + w[i] + "' is not a number");
                c.numbers.push_back(v);
            }
        } else if (cmd == "dump" || cmd == "quit" || cmd == "ui") {
            if (w.size() != 1) return fail(cmd + " takes no arguments");
            c.kind = cmd == "dump"   ? ScriptCommand::Kind::Dump
                     : cmd == "quit" ? ScriptCommand::Kind::Quit
                                     : ScriptCommand::Kind::Ui;
        } else if (cmd == "clock") {
            double s = 0;
            std::string arg = w.size() == 2 ? w[1] : "";
            // from_chars refuses a leading plus, so one is removed: "+3600" and "3600" both give
            // 3600, and "++5" fails.
            if (!arg.empty() && arg[0] == '+') arg.erase(0, 1);
            // A century at most keeps the clock's ticks far inside their range.
            if (w.size() != 2 || !ParseDouble(arg, s) || s < 0 || s > kCenturySeconds)
                return fail("clock needs +SECONDS (0 to a century; the clock only moves forward)");
            c.kind = ScriptCommand::Kind::Clock;
            c.numbers = {s};
        } else if (cmd == "find" || cmd == "call" || cmd == "set" || cmd == "select") {
            std::string why;
            // Fills `c` itself; its reason gets the line number from `fail`.
            if (!ParseProbeCommand(line, c, why)) return fail(why);
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

// A directory is tested for first because on some systems it opens like a file and fails only when
// read. With `ec` the test does not throw, and a missing path goes on to the open below, which
// reports it.
std::optional<Script> LoadScript(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a directory, not a script file";
        return std::nullopt;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script";
        return std::nullopt;
    }
    // For an empty file the insertion sets failbit on `ss`, but str() still gives the empty text,
    // which parses to a script without commands.
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the script";
        return std::nullopt;
    }
    return ParseScript(ss.str(), error);
}

}  // namespace app
