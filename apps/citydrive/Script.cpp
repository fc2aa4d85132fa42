#include "apps/citydrive/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {
namespace {

bool ParseDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// PATH arguments may contain spaces ("Canvas/Enter Button"): the rest of the line after the
// command word, trimmed.
std::string Rest(const std::string& line, const std::string& command) {
    size_t at = line.find(command);
    std::string rest = line.substr(at + command.size());
    size_t a = rest.find_first_not_of(" \t");
    size_t b = rest.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : rest.substr(a, b - a + 1);
}

}  // namespace

const std::vector<std::string>& ScriptAxes() {
    static const std::vector<std::string> axes = {"move-x", "move-y",   "look-x", "look-y",
                                                  "throttle", "brake", "steer",  "handbrake"};
    return axes;
}

std::optional<Script> ParseScript(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw.substr(0, raw.find('#'));
        auto w = Words(line);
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
        } else if (cmd == "press" || cmd == "interact" || cmd == "screenshot") {
            c.text = Rest(line, cmd);
            if (c.text.empty()) return fail(cmd + " needs " + (cmd == "screenshot" ? "a file" : "a name"));
            c.kind = cmd == "press" ? ScriptCommand::Kind::Press
                     : cmd == "interact" ? ScriptCommand::Kind::Interact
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
            c.kind = ScriptCommand::Kind::Key;
            c.text = w[1];
            c.down = w[2] == "down";
        } else if (cmd == "touch") {
            double id = 0, x = 0, y = 0;
            if (w.size() < 3 || !ParseDouble(w[1], id) || id < 0 || id != std::floor(id))
                return fail("touch needs ID down PATH|X Y, ID move DX DY or ID up");
            c.kind = ScriptCommand::Kind::Touch;
            if (w[2] == "up" && w.size() == 3) {
                c.numbers = {id, 2};
            } else if (w[2] == "move" && w.size() == 5 && ParseDouble(w[3], x) && ParseDouble(w[4], y)) {
                c.numbers = {id, 1, x, y};
            } else if (w[2] == "down" && w.size() == 5 && ParseDouble(w[3], x) && ParseDouble(w[4], y)) {
                c.numbers = {id, 0, x, y};
            } else if (w[2] == "down" && w.size() > 3) {
                c.numbers = {id, 0};
                c.text = Rest(line, " down");
            } else {
                return fail("touch needs ID down PATH|X Y, ID move DX DY or ID up");
            }
        } else if (cmd == "teleport") {
            if (w.size() < 5 || w.size() > 6 || (w[1] != "player" && w[1] != "car"))
                return fail("teleport needs player|car X Y Z [YAW]");
            c.kind = ScriptCommand::Kind::Teleport;
            c.text = w[1];
            for (size_t i = 2; i < w.size(); ++i) {
                double v = 0;
                if (!ParseDouble(w[i], v)) return fail("'" + w[i] + "' is not a number");
                c.numbers.push_back(v);
            }
        } else if (cmd == "dump" || cmd == "quit") {
            if (w.size() != 1) return fail(cmd + " takes no arguments");
            c.kind = cmd == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseScript(ss.str(), error);
}

}  // namespace app
