// citydrive-tool net bots N --server HOST:PORT [--room-type T] [--map M] [--seconds S]
// The room server's load test: N headless clients that find or create rooms and stream car
// records, then a report of latencies and message rates.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/citydrive-tool/ToolCommand.h"
#include "engine/net/BotSwarm.h"
#include "engine/net/Enet.h"
#include "engine/runtime/Log.h"

namespace {

// True only when the whole text is one number within lo to hi, both included. Empty text needs its
// own test, because strtod then leaves end on the terminator, just as after a complete number. NaN
// fails both comparisons and is refused as well.
bool ParseNumber(const std::string& text, double lo, double hi, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && out >= lo && out <= hi;
}

int RunNetBots(const tool::ToolOptions&, const std::vector<std::string>& args) {
    engine::net::BotSwarmOptions o;
    // Zero means that no count was given yet; a count that is accepted is at least 1, so the two
    // can't be confused.
    o.bots = 0;
    std::string server;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the argument after an option by advancing the loop's own index; false when
        // nothing follows.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        double n = 0;
        if (a == "--server") {
            if (!value(server)) return tool::Fail("--server needs HOST:PORT");
        } else if (a == "--room-type") {
            // The limits are those of int32_t, which keeps the cast below in range. A fraction
            // passes and is cut off, so 2.7 becomes 2.
            if (!value(v) || !ParseNumber(v, -2147483648.0, 2147483647.0, n))
                return tool::Fail("--room-type needs a number");
            o.roomType = static_cast<int32_t>(n);
        } else if (a == "--map") {
            if (!value(o.map)) return tool::Fail("--map needs a name");
        } else if (a == "--seconds") {
            if (!value(v) || !ParseNumber(v, 0.1, 3600, n))
                return tool::Fail("--seconds needs a number of seconds");
            o.seconds = n;
        } else if (o.bots == 0 && ParseNumber(a, 1, 2000, n)) {
            o.bots = static_cast<int>(n);
        } else {
            return tool::Fail("net bots: unexpected argument " + a);
        }
    }
    if (o.bots == 0) return tool::Fail("net bots: give the number of bots (1-2000)");
    if (server.empty()) return tool::Fail("net bots: --server HOST:PORT is required");
    if (!engine::net::ParseHostPort(server, o.host, o.port))
        return tool::Fail("net bots: bad server address " + server);

    // Set before the swarm starts, so that messages below warning level from the run don't mix
    // with the report.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const auto r = engine::net::RunBotSwarm(o);
    if (!r.ok) return tool::Fail("net bots: " + r.error);
    // The seconds shown are the requested duration, not a measured one.
    std::printf("bots %d in %d rooms, %.1f s of streaming\n", r.botsInRooms, r.rooms, o.seconds);
    // Each latency line ends with its sample count, which tells how much weight the p99 figure can
    // bear: with 50 samples it rests on the slowest one or so.
    std::printf("round trip ms  p50 %.2f  p90 %.2f  p99 %.2f  (%zu samples)\n", r.roundTrip.p50,
                r.roundTrip.p90, r.roundTrip.p99, r.roundTrip.samples);
    std::printf("relay ms       p50 %.2f  p90 %.2f  p99 %.2f  (%zu samples)\n", r.relay.p50,
                r.relay.p90, r.relay.p99, r.relay.samples);
    std::printf("records sent/s %.1f  received/s %.1f\n", r.recordsSentPerSecond,
                r.recordsReceivedPerSecond);
    std::printf("wire bytes per car per second %.1f\n", r.wireBytesPerCarPerSecond);
    return 0;
}

CD_TOOL_COMMAND(tool::CommandInfo{
    "net bots",
    "  net bots N --server HOST:PORT [--room-type T] [--map M] [--seconds S]\n"
    "      N load-test clients: join or create rooms, stream car records, report latencies\n"
    "      (the server must take N connections from one address: maxConnectionsPerAddress)",
    RunNetBots});

}  // namespace
