/*
 * Turns the argument list into one Options value in a single pass. An option that takes a value
 * pulls in the next argument and mostly checks it on the spot, and the first bad one ends the
 * parse with a message. The result is also stored in a static once every check has passed, and
 * LaunchOptions hands that copy to code that is not passed the options. Until a parse has
 * succeeded, that copy holds the defaults.
 */
#include "apps/citydrive/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace app {
namespace {

// Succeeds only when the number fills the whole text: "12x", " 5", "+5" and the empty text fail,
// and so does a value too large for T. On "12x" `out` is already 12 when false comes back, so
// callers must not use it then.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Window sizes the front end and the UI lay out sensibly.
constexpr int kMinSize = 320;
constexpr int kMaxSize = 7680;

Options& Launch() {
    static Options options;
    return options;
}

}  // namespace

// Splits at the last colon: "my-host:80" gives host "my-host" and port 80. An IPv6 address fails
// because its own colons stay in the host part. `host` is written before the port is checked, so
// it may have changed even when the result is false.
bool ParseServerAddress(const std::string& text, std::string& host, uint16_t& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon > 253) return false;
    host = text.substr(0, colon);
    // The cast matters: isalnum is undefined for a negative char other than EOF.
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    // Parsed as an int so that 70000 meets the range check instead of wrapping in 16 bits.
    int p = 0;
    if (!ParseNumber(text.substr(colon + 1), p) || p < 1 || p > 65535) return false;
    port = static_cast<uint16_t>(p);
    return true;
}

const Options& LaunchOptions() {
    return Launch();
}

const char* UsageText() {
    return "usage: citydrive [--headless] [--data-dir DIR] [--content DIR] [--seed N] [--scene "
           "INDEX|NAME]\n"
           "                 [--seconds S] [--script FILE] [--trace] [--screenshot FILE [--frames "
           "N]]\n"
           "                 [--size WxH] [--audio-out FILE.wav] [--ads fail]\n"
           "                 [--server HOST:PORT] [--online MISSION]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` past the value, so the loop does not read it as an option. The next argument
        // is taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            // An empty dataDir stands for the default location, so without this check an empty
            // argument would quietly select that folder.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a directory, not an empty name";
                return std::nullopt;
            }
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--seed") {
            uint64_t seed = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--scene") {
            int scene = 0;
            if (!value(v)) return std::nullopt;
            // A whole number is tried first, so "3" is an index while "3rd" is a name. "-1" fails
            // both tests, the second through its leading dash.
            if (ParseNumber(v, scene) && scene >= 0) {
                o.scene = scene;
                o.sceneName.clear();  // the last --scene given counts
            } else if (!v.empty() && v.find_first_of("/\\.") == std::string::npos && v[0] != '-') {
                o.sceneName = v;  // looked up in the build list when it has been read
                // Index and name clear each other, so at most one of them is set.
                o.scene.reset();
            } else {
                error = "--scene needs a build index (0 or more) or a scene name, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            if (v != "fail") {
                error =
                    "--ads knows only 'fail' (every ad network reports failure), not '" + v + "'";
                return std::nullopt;
            }
            o.adsFail = true;
        } else if (a == "--frames") {
            int frames = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, frames) || frames < 1) {
                error = "--frames needs a count of 1 or more, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = frames;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            // "1280x720" splits into 1280 and 720. "1280x720x2" fails, since "720x2" is not wholly
            // a number.
            size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < kMinSize || h < kMinSize || w > kMaxSize ||
                h > kMaxSize) {
                error = "--size needs WIDTHxHEIGHT in pixels (" + std::to_string(kMinSize) +
                        " to " + std::to_string(kMaxSize) + "), not '" + v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--server") {
            if (!value(o.server)) return std::nullopt;
            std::string host;
            uint16_t port = 0;
            if (!ParseServerAddress(o.server, host, port)) {
                error = "--server needs HOST:PORT (a port 1 to 65535), not '" + o.server + "'";
                return std::nullopt;
            }
        } else if (a == "--online") {
            if (!value(o.online)) return std::nullopt;
            bool ok = !o.online.empty() && o.online.size() <= 64;
            for (char c : o.online)
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
                    ok = false;
            if (!ok) {
                error = "--online needs a mission id (letters, digits, _ and -), not '" + o.online +
                        "'";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            // from_chars accepts "inf" and "nan", and a NaN would slip past the `s < 0` test,
            // hence isfinite.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                error = "--seconds needs a number of seconds (0 or more), not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (o.headless && !o.screenshot.empty()) {
        error =
            "--screenshot needs a window: leave out --headless (use xvfb-run without a display)";
        return std::nullopt;
    }
    // Reached only on success, so a failed parse leaves the stored options as they were.
    Launch() = o;
    return o;
}

}  // namespace app
