// The load driver on stand-in clients joined by local datagram sockets (a relay that costs
// nothing): every client keeps its rate, the clients' sends are spread evenly over the period,
// and every record is timed once per receiver.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/net/BotSwarm.h"

namespace nettest {
namespace {

using engine::net::SwarmClient;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

class LocalClient : public SwarmClient {
public:
    LocalClient() { socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0, ends_); }
    ~LocalClient() override {
        close(ends_[0]);
        close(ends_[1]);
    }
    std::vector<LocalClient*> others;
    std::vector<double> sentAt;

    int Socket() const override { return ends_[0]; }
    void SendRecord(const std::vector<uint8_t>& record) override {
        sentAt.push_back(NowMs());
        for (LocalClient* o : others) send(o->ends_[1], record.data(), record.size(), 0);
    }
    void Receive(const RecordSink& sink) override {
        uint8_t buffer[256];
        for (ssize_t n; (n = recv(ends_[0], buffer, sizeof buffer, 0)) > 0;)
            sink(buffer, static_cast<size_t>(n));
    }

private:
    int ends_[2] = {-1, -1};
};

TEST(SwarmDriver, KeepsEachClientsRateSpreadsThemEvenlyAndTimesEveryRecord) {
    constexpr int kClients = 4, kRate = 10;
    constexpr double kSeconds = 0.5, kPeriodMs = 1000.0 / kRate;
    std::vector<std::unique_ptr<LocalClient>> clients;
    std::vector<SwarmClient*> driven;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<LocalClient>());
        driven.push_back(clients.back().get());
    }
    for (auto& c : clients)
        for (auto& o : clients)
            if (o != c) c->others.push_back(o.get());

    const auto run = engine::net::DriveSwarm(driven, kSeconds, kRate, 27);

    EXPECT_EQ(run.sent, static_cast<uint64_t>(kClients * kRate * kSeconds));
    EXPECT_EQ(run.received, run.sent * (kClients - 1));
    EXPECT_EQ(run.relay.samples, run.received);
    EXPECT_LT(run.relay.p50, 5.0) << "a free relay adds no latency of its own";
    for (int i = 0; i < kClients; ++i) {
        const auto& at = clients[static_cast<size_t>(i)]->sentAt;
        ASSERT_EQ(at.size(), static_cast<size_t>(kRate * kSeconds));
        // The rate holds over the run (no drift), whatever one late wake-up of a loaded machine
        // does to a single interval.
        EXPECT_NEAR(at.back() - at.front(), kPeriodMs * static_cast<double>(at.size() - 1), 20)
            << "client " << i;
        for (size_t k = 1; k < at.size(); ++k)
            EXPECT_NEAR(at[k] - at[k - 1], kPeriodMs, 45) << "client " << i;
        // Each starts a quarter period after the one before it, not all at once.
        if (i > 0) {
            EXPECT_NEAR(at[0] - clients[static_cast<size_t>(i - 1)]->sentAt[0],
                        kPeriodMs / kClients, 20)
                << "client " << i;
        }
    }
}

}  // namespace
}  // namespace nettest
