/*
 * Turns JSON text into settings by overwriting only the keys the text names, so whatever the
 * caller's ServerConfig already held stays for the rest. LoadServerConfig reads a whole file and
 * hands its text to ParseServerConfig, which passes each key through a small reader for its type.
 * The first reader to fail fills the error and stops the others. Settings read before that point
 * stay written, so a config is half updated after a false result. Keys that no reader asks for are
 * ignored.
 */
#include "server/ServerConfig.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace server {

namespace {
using nlohmann::json;

// The range is checked on the double, before the cast, so lo and hi must both fit in T. For an
// integer T the cast then cuts the fraction: a port of 5055.9 becomes 5055, while 65535.5 is
// already refused.
template <typename T>
bool ReadNumber(const json& j, const char* key, T& out, double lo, double hi, std::string& error) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    if (!v.is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    double d = v.get<double>();
    // Negating the whole test also refuses NaN, for which both comparisons are false.
    if (!(d >= lo && d <= hi)) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<T>(d);
    return true;
}

// An empty string is accepted and replaces the old value; for appId that makes OnHello skip its
// application check.
bool ReadString(const json& j, const char* key, std::string& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}
bool ReadNameList(const json& j, const char* key, std::vector<std::string>& out,
                  std::string& error) {
    if (!j.contains(key)) return true;
    const json& list = j[key];
    const std::string problem = std::string("\"") + key + "\" must be a list of names";
    if (!list.is_array()) {
        error = problem;
        return false;
    }
    // Names gather in a local list first, so a bad entry halfway, as in ["Chat", 5], leaves the
    // old list untouched.
    std::vector<std::string> names;
    for (const auto& name : list) {
        if (!name.is_string()) {
            error = problem;
            return false;
        }
        names.push_back(name.get<std::string>());
    }
    // The new list replaces the old one rather than adding to it, so [] clears the default names.
    out = std::move(names);
    return true;
}
}  // namespace

bool ParseServerConfig(const std::string& jsonText, ServerConfig& c, std::string& error) {
    // With exceptions turned off here, a syntax error comes back as a discarded value, which the
    // next test catches.
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    constexpr double big = 1e9;
    // The && chain stops at the first bad key, so the error names that one. Upper bounds fit the
    // field types, such as 255 for the uint8_t player cap. The seed ends at 2^53, up to which a
    // double holds whole numbers exactly.
    bool ok =
        ReadString(j, "bind", c.bindAddress, error) &&
        ReadNumber(j, "port", c.port, 0, 65535, error) && ReadString(j, "appId", c.appId, error) &&
        ReadNumber(j, "maxConnections", c.maxConnections, 1, 4000, error) &&
        ReadNumber(j, "maxRooms", c.maxRooms, 1, big, error) &&
        ReadNumber(j, "maxPlayersPerRoom", c.maxPlayersPerRoom, 1, 255, error) &&
        ReadNumber(j, "maxObjectsPerPlayer", c.maxObjectsPerPlayer, 1, 4096, error) &&
        ReadNumber(j, "maxObjectsPerRoom", c.maxObjectsPerRoom, 1, 65536, error) &&
        ReadNumber(j, "maxPropertyBytes", c.maxPropertyBytes, 64, 64 * 1024, error) &&
        ReadNumber(j, "maxMessageBytes", c.maxMessageBytes, 64, 32 * 1024, error) &&
        ReadNumber(j, "messagesPerSecond", c.messagesPerSecond, 1, big, error) &&
        ReadNumber(j, "burstMessages", c.burstMessages, 1, big, error) &&
        ReadNumber(j, "bytesPerSecond", c.bytesPerSecond, 1024, big, error) &&
        ReadNumber(j, "floodDropsBeforeKick", c.floodDropsBeforeKick, 1, big, error) &&
        ReadNumber(j, "malformedBeforeKick", c.malformedBeforeKick, 1, big, error) &&
        ReadNumber(j, "peerTimeoutMs", c.peerTimeoutMs, 100, 600000, error) &&
        ReadNumber(j, "helloTimeoutMs", c.helloTimeoutMs, 100, 600000, error) &&
        ReadNumber(j, "maxConnectionsPerAddress", c.maxConnectionsPerAddress, 1, 4000, error) &&
        ReadNumber(j, "maxQueuedBytesPerClient", c.maxQueuedBytesPerClient, 64 * 1024,
                   1024.0 * 1024 * 1024, error) &&
        ReadNumber(j, "joinsPerSecond", c.joinsPerSecond, 0.01, big, error) &&
        ReadNumber(j, "burstJoins", c.burstJoins, 1, big, error) &&
        ReadNumber(j, "seed", c.seed, 0, 9.007199254740992e15, error) &&
        ReadNumber(j, "maxSceneViews", c.maxSceneViews, 0, 65536, error) &&
        ReadString(j, "chatMethod", c.chatMethod, error) &&
        ReadNumber(j, "maxChatBytes", c.maxChatBytes, 1, 4096, error) &&
        ReadNumber(j, "chatPerSecond", c.chatPerSecond, 0.01, big, error) &&
        ReadNumber(j, "burstChat", c.burstChat, 1, big, error);
    if (!ok) return false;
    if (!ReadNameList(j, "sceneCallsFromAnyone", c.sceneCallsFromAnyone, error)) return false;
    return ReadNameList(j, "masterOnlyCalls", c.masterOnlyCalls, error);
}

bool LoadServerConfig(const std::string& path, ServerConfig& config, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    // An empty file leaves the text empty, which the parser refuses as not a JSON object.
    text << in.rdbuf();
    if (!ParseServerConfig(text.str(), config, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace server
