#include "push/NetworkConnectionMonitor.h"

#include <gtest/gtest.h>

#include <vector>

#include "push/FakeConnectivity.h"

namespace {

TEST(NetworkConnectionMonitorTest, StartWhileSubscribedKeepsTheFirstCallable) {
    FakeConnectivity network;
    NetworkConnectionMonitor monitor(network.Factory());
    std::vector<uint32_t> first;
    std::vector<uint32_t> second;
    EXPECT_FALSE(monitor.Subscribed());
    ASSERT_TRUE(monitor.Start([&](uint32_t value) { first.push_back(value); }));
    EXPECT_TRUE(monitor.Start([&](uint32_t value) { second.push_back(value); }));
    EXPECT_TRUE(monitor.Subscribed());
    network.Emit(0x440);
    EXPECT_EQ(first, std::vector<uint32_t>{0x440});
    EXPECT_TRUE(second.empty());

    monitor.Stop();
    EXPECT_FALSE(monitor.Subscribed());
    network.Emit(0x40);
    EXPECT_EQ(first.size(), 1u);
}

TEST(NetworkConnectionMonitorTest, FailuresLeaveItUnsubscribed) {
    FakeConnectivity network;
    network.FailStarts(true);
    NetworkConnectionMonitor failing(network.Factory());
    EXPECT_FALSE(failing.Start([](uint32_t) {}));
    EXPECT_FALSE(failing.Subscribed());
    network.FailStarts(false);
    EXPECT_TRUE(failing.Start([](uint32_t) {}));
    EXPECT_EQ(network.Created(), 1);  // the source made before the failure is tried again

    NetworkConnectionMonitor noSource([] { return std::unique_ptr<platform::ConnectivitySource>(); });
    EXPECT_FALSE(noSource.Start([](uint32_t) {}));
    EXPECT_FALSE(noSource.Subscribed());
}

}  // namespace
