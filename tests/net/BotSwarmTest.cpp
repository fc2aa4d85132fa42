// The load bots on a real server: they fill rooms in turn, stream at their rate and time the
// relay; a server that refuses them says why.
#include "NetTestSupport.h"
#include "engine/net/BotSwarm.h"

namespace nettest {
namespace {

using BotSwarm = NetFixture;

TEST_F(BotSwarm, BotsFillRoomsAndEveryRecordReachesTheOthersOfItsRoom) {
    StartServer();
    BotSwarmOptions o;
    o.port = port_;
    o.bots = 12;
    o.playersPerRoom = 4;
    o.seconds = 0.6;
    const BotSwarmReport r = RunBotSwarm(o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.rooms, 3);
    EXPECT_EQ(r.botsInRooms, 12);
    // 12 bots at 5 a second for 0.6 s: 36 records, each relayed to the 3 others of its room.
    EXPECT_NEAR(r.recordsSentPerSecond * o.seconds, 36, 1);
    EXPECT_NEAR(r.recordsReceivedPerSecond, 3 * r.recordsSentPerSecond, 1);
    EXPECT_EQ(r.relay.samples, static_cast<size_t>(r.recordsReceivedPerSecond * o.seconds + 0.5));
    EXPECT_GT(r.relay.p50, 0);
    EXPECT_LT(r.relay.p50, 50) << "loopback relay in milliseconds";
    EXPECT_GE(r.roundTrip.samples, 12u) << "one round trip a second per bot, from the first record";
}

TEST_F(BotSwarm, MoreBotsThanTheServerTakesFromOneAddressIsAClearError) {
    auto config = TestConfig();
    config.maxConnectionsPerAddress = 4;
    StartServer(config);
    BotSwarmOptions o;
    o.port = port_;
    o.bots = 6;
    o.setupTimeoutSeconds = 5;
    const BotSwarmReport r = RunBotSwarm(o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("maxConnectionsPerAddress"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace nettest
