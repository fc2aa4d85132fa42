// libFuzzer target: the server's decoder of client messages, and the server's rules behind it.
// The first input byte picks the sending client (of three) and the channel; the rest is the
// packet. Anything that decodes must encode back to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "engine/net/Codec.h"
#include "engine/runtime/Log.h"
#include "server/ServerCore.h"

namespace {

struct NullOutput : server::ServerOutput {
    std::vector<server::ConnectionId> kicked;
    void Send(std::span<const server::ConnectionId>, uint8_t,
              const engine::net::Bytes& bytes) override {
        // What the server sends must be readable by its clients.
        if (!engine::net::DecodeServerMessage(bytes.data(), bytes.size())) std::abort();
    }
    void Kick(server::ConnectionId id, engine::net::DisconnectCause) override {
        kicked.push_back(id);
    }
};

struct World {
    NullOutput out;
    server::ServerCore core;
    double now = 0;
    World() : core(Config(), out) {
        engine::Log::SetConsoleEnabled(false);
        for (server::ConnectionId id = 1; id <= 3; ++id) Greet(id);
    }
    static server::ServerConfig Config() {
        server::ServerConfig c;
        c.maxRooms = 16;
        return c;
    }
    void Greet(server::ConnectionId id) {
        core.OnConnected(id, now);
        engine::net::msg::Hello greeting;
        greeting.appId = Config().appId;  // the server turns away other applications
        greeting.appVersion = "fuzz";
        auto hello = engine::net::Encode(engine::net::ClientMessage(greeting));
        core.OnPacket(id, engine::net::kControlChannel, hello.data(), hello.size(), now);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto message = engine::net::DecodeClientMessage(data, size)) {
        const engine::net::Bytes again = engine::net::Encode(*message);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    }
    if (size == 0) return 0;
    static World world;
    const server::ConnectionId from = 1 + data[0] % 3;
    const uint8_t channel = (data[0] >> 2) & 1;
    world.now += 0.01;
    world.core.OnPacket(from, channel, data + 1, size - 1, world.now);
    // Come back, as a real client would (a copy: greeting again may be refused and kick anew).
    const std::vector<server::ConnectionId> kicked = std::move(world.out.kicked);
    world.out.kicked.clear();
    for (server::ConnectionId id : kicked) {
        world.core.OnDisconnected(id);
        world.Greet(id);
    }
    return 0;
}
