// The server's limits on the core alone, on an injected clock: the greeting deadline and the
// join rate. (The loopback attacks on the real executable are in AttackTest.cpp.)
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/net/Codec.h"
#include "engine/runtime/Log.h"
#include "server/ServerCore.h"

namespace nettest {
namespace {

using namespace engine::net;

struct Output : server::ServerOutput {
    std::vector<std::pair<server::ConnectionId, ServerMessage>> sent;
    std::vector<std::pair<server::ConnectionId, DisconnectCause>> kicked;
    void Send(std::span<const server::ConnectionId> to, uint8_t, const Bytes& bytes) override {
        for (auto id : to)
            if (auto m = DecodeServerMessage(bytes.data(), bytes.size())) sent.emplace_back(id, *m);
    }
    void Kick(server::ConnectionId id, DisconnectCause cause) override {
        kicked.emplace_back(id, cause);
    }
    // The codes of the refusals `id` was sent, in order.
    std::vector<ErrorCode> Refusals(server::ConnectionId id) const {
        std::vector<ErrorCode> codes;
        for (const auto& [to, m] : sent)
            if (auto* f = std::get_if<msg::OperationFailed>(&m); f && to == id)
                codes.push_back(f->code);
        return codes;
    }
    size_t Joined(server::ConnectionId id) const {
        size_t n = 0;
        for (const auto& [to, m] : sent)
            n += to == id && std::holds_alternative<msg::RoomJoined>(m);
        return n;
    }
};

void Deliver(server::ServerCore& core, server::ConnectionId id, const ClientMessage& m,
             double now) {
    const Bytes bytes = Encode(m);
    core.OnPacket(id, kControlChannel, bytes.data(), bytes.size(), now);
}

void Greet(server::ServerCore& core, server::ConnectionId id, double now) {
    Deliver(core, id, msg::Hello{kProtocolVersion, "citydrive", "1.0"}, now);
}

TEST(ServerLimits, AConnectionThatNeverGreetsIsDroppedAtTheDeadline) {
    engine::LogCapture log;
    Output out;
    server::ServerConfig config;
    config.helloTimeoutMs = 5000;
    server::ServerCore core(config, out);
    core.OnConnected(1, 0.0);
    core.OnConnected(2, 0.0);
    core.OnConnected(3, 1.0);
    Greet(core, 2, 4.0);  // in time

    core.Tick(4.99);
    EXPECT_TRUE(out.kicked.empty());
    core.Tick(5.0);
    EXPECT_EQ(out.kicked, (std::vector<std::pair<server::ConnectionId, DisconnectCause>>{
                              {1, DisconnectCause::HelloTimeout}}));
    core.Tick(6.5);
    ASSERT_EQ(out.kicked.size(), 2u);
    EXPECT_EQ(out.kicked[1].first, 3u);
    EXPECT_EQ(core.Stats().helloTimeouts, 2u);
    EXPECT_TRUE(
        log.Contains("player 1 sent no greeting within 5000 ms", engine::LogLevel::Warning));

    // The greeted one stays, and a kicked one that is gone no longer counts.
    core.OnDisconnected(1);
    core.OnDisconnected(3);
    core.Tick(100);
    EXPECT_EQ(out.kicked.size(), 2u);
    EXPECT_EQ(core.Stats().connections, 1u);
}

TEST(ServerLimits, JoinsOverTheRateAreRefusedUntilTheBucketRefills) {
    Output out;
    server::ServerConfig config;
    config.joinsPerSecond = 2;
    config.burstJoins = 3;
    server::ServerCore core(config, out);
    RoomOptions plaza, other;
    plaza.name = "plaza";
    other.name = "other";
    for (server::ConnectionId id : {1u, 2u}) {
        core.OnConnected(id, 0.0);
        Greet(core, id, 0.0);
    }
    Deliver(core, 2, msg::CreateRoom{{}, plaza, {}}, 0.0);

    // Every kind of join draws on the same bucket; leaving is always allowed.
    const std::vector<ClientMessage> joins = {msg::JoinRoom{"plaza", {}},
                                              msg::JoinRandomRoom{{}, {}, 0, {}},
                                              msg::CreateRoom{{}, other, {}}};
    for (const auto& join : joins) {
        Deliver(core, 1, join, 0.0);
        Deliver(core, 1, msg::LeaveRoom{}, 0.0);
    }
    EXPECT_EQ(out.Joined(1), 3u);
    EXPECT_TRUE(out.Refusals(1).empty());

    Deliver(core, 1, joins[0], 0.1);
    EXPECT_EQ(out.Refusals(1), std::vector<ErrorCode>{ErrorCode::LimitExceeded});
    EXPECT_EQ(out.Joined(1), 3u);
    EXPECT_EQ(core.Stats().joinsRefused, 1u);

    Deliver(core, 1, joins[0], 0.6);  // half a second on: one more token
    EXPECT_EQ(out.Joined(1), 4u);
}

}  // namespace
}  // namespace nettest
