#include <thread>

#include "tandrel/NodeIterator.h"
#include "tests/quillet/QuilletFixture.h"

namespace {

size_t LoggedInRecords(const devsim::Device& dev) {
    size_t n = 0;
    for (const auto& r : dev.Records())
        if (r.loggedIn) ++n;
    return n;
}

}  // namespace

TEST_F(QuilletTest, ReconnectionDialsAndCountsAttempts) {
    devsim::Device dev(RecorderConfig());
    devsim::Device partial(RecorderConfig());
    ASSERT_TRUE(dev.Start() && partial.Start());
    const DeviceSpec unreachable{800, 0x102, "127.0.0.1", ClosedPort(), 2, 2};
    const DeviceSpec reportsIn{810, 0x102, "127.0.0.1", 0, 2, 2};
    const DeviceSpec reachable{820, 0x102, "127.0.0.1", dev.Port(), 2, 2};
    const DeviceSpec missingChannel{830, 0x102, "127.0.0.1", partial.Port(), 3, 2};
    AddDevices({unreachable, reportsIn, reachable, missingChannel});
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(QUILLET_Start());
    ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(820); }));
    // The first pass may run before the login manager has started: that attempt counts too.
    const int connectedAfter = QUILLET_GetNodeConnectTimes(820);
    EXPECT_GE(connectedAfter, 1);
    std::this_thread::sleep_until(started + std::chrono::milliseconds(5000));
    const int tries = QUILLET_GetNodeConnectTimes(800);
    EXPECT_GE(tries, 4);
    EXPECT_LE(tries, 6);
    EXPECT_EQ(QUILLET_GetNodeConnectTimes(810), 0) << "a device with port 0 is never dialled";
    EXPECT_EQ(QUILLET_GetNodeConnectTimes(820), connectedAfter) << "a connected device is not dialled again";
    EXPECT_EQ(dev.Records().size(), 1u);
    EXPECT_GE(QUILLET_GetNodeConnectTimes(830), 4) << "counted although its channels are not all there";
    EXPECT_TRUE(partial.Records().empty());
    EXPECT_TRUE(BRASKO_HasNetNode(820)) << "the first pass treated no node as vanished";
}

TEST_F(QuilletTest, DeletedDeviceLosesItsLoginNetNodeAndCount) {
    devsim::Device dev(RecorderConfig());
    devsim::Device silent(RecorderConfig());
    ASSERT_TRUE(dev.Start() && silent.Start());
    silent.SetLoginNoReply(true);
    const DeviceSpec connected{850, 0x102, "127.0.0.1", dev.Port(), 2, 2};
    const DeviceSpec loggingIn{860, 0x102, "127.0.0.1", silent.Port(), 2, 2};
    AddDevices({connected, loggingIn});
    ASSERT_TRUE(QUILLET_Start());
    ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(850); }));
    ASSERT_TRUE(Eventually([&] { return !silent.Records().empty() && !silent.Records()[0].frames.empty(); }));
    DeleteDevice(connected);
    DeleteDevice(loggingIn);
    EXPECT_TRUE(Eventually([] { return !BRASKO_HasNetNode(850); }, 3000));
    EXPECT_TRUE(Eventually([] { return QUILLET_GetNodeConnectTimes(850) == 0 && QUILLET_GetNodeConnectTimes(860) == 0; },
                           3000));
    EXPECT_TRUE(Eventually([&] { return dev.Records()[0].closed && silent.Records()[0].closed; }, 3000));
    EXPECT_TRUE(connects.WaitFor(851, 0));
}

TEST_F(QuilletTest, DropIsReportedAndTheDeviceIsDialledAgain) {
    devsim::Device dev(RecorderConfig());
    ASSERT_TRUE(dev.Start());
    AddDevices({{870, 0x102, "127.0.0.1", dev.Port(), 2, 2}});
    ASSERT_TRUE(QUILLET_Start());
    ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(870); }));
    dev.Drop();
    for (unsigned id : {870u, 871u, 872u}) EXPECT_TRUE(connects.WaitFor(id, 0)) << id;
    EXPECT_TRUE(Eventually([&] { return LoggedInRecords(dev) == 2 && BRASKO_HasNetNode(870); }));
    EXPECT_EQ(connects.Count(871, 1), 2u);
}

TEST_F(QuilletTest, StallPastTheLivenessLimitIsALoss) {
    BRASKO_SetKeepalive(100, 600);
    devsim::Device dev(RecorderConfig());
    ASSERT_TRUE(dev.Start());
    AddDevices({{880, 0x102, "127.0.0.1", dev.Port(), 1, 1}});
    ASSERT_TRUE(QUILLET_Start());
    ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(880); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(BRASKO_HasNetNode(880)) << "answered keepalives keep the connection";
    dev.Stall(true);
    EXPECT_TRUE(connects.WaitFor(880, 0));
    EXPECT_TRUE(connects.WaitFor(881, 0));
    dev.Stall(false);
    EXPECT_TRUE(Eventually([&] { return LoggedInRecords(dev) == 2 && BRASKO_HasNetNode(880); }));
}
