// Drives the real rtnetlink source with real interfaces, addresses and routes in a private network namespace.
// Documentation addresses only; nothing is sent.
#include <gtest/gtest.h>

#include "platform/connectivity.h"
#include "platform/netns_test_support.h"

namespace platform {
namespace {

using testing::Ip;
using testing::Reports;
using testing::VethPair;

constexpr auto kReportTimeout = std::chrono::seconds(10);
constexpr uint32_t kBoth = kConnectivityIpv4Internet | kConnectivityIpv6Internet;

class RtnetlinkNetnsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mPrivate) << "cannot make a network namespace (needs root)";
        ASSERT_TRUE(mVeth.Created());
    }
    void TearDown() override { mSource->Stop(); }

    bool Start() {
        return mSource->Start([this](uint32_t value) { mReports.Add(value); });
    }

    // The next report must be `expected`; reports are checked in order, so a report that a step should not
    // have caused shows up as a mismatch at the following step.
    void ExpectNext(uint32_t expected) {
        if (HasFatalFailure()) {
            return;  // an earlier report is already missing
        }
        ++mExpectedCount;
        ASSERT_TRUE(mReports.WaitForCount(mExpectedCount, kReportTimeout))
            << "no report " << mExpectedCount << ", expected 0x" << std::hex << expected;
        EXPECT_EQ(mReports.Values()[mExpectedCount - 1], expected) << "report " << mExpectedCount;
    }

    static void IpOk(const std::vector<std::string>& args) { ASSERT_TRUE(Ip(args)); }

    // First, so that the interfaces, the sockets and the source's thread all live in the private namespace.
    bool mPrivate = testing::EnterPrivateNetworkNamespace();
    VethPair mVeth;
    Reports<uint32_t> mReports;
    std::unique_ptr<ConnectivitySource> mSource = RtnetlinkConnectivity();
    size_t mExpectedCount = 0;
};

TEST_F(RtnetlinkNetnsTest, FirstReadingIsSilent) {
    IpOk({"addr", "add", "192.0.2.2/24", "dev", VethPair::kName});
    IpOk({"route", "add", "default", "via", "192.0.2.1"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(mSource->Current(), kConnectivityIpv4Internet);

    IpOk({"route", "del", "default", "via", "192.0.2.1"});
    ExpectNext(0);
    EXPECT_EQ(mSource->Current(), 0u);
}

TEST_F(RtnetlinkNetnsTest, ReportsEachChangeOfEitherFamily) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(mSource->Current(), 0u);
    IpOk({"addr", "add", "192.0.2.2/24", "dev", VethPair::kName});
    IpOk({"-6", "addr", "add", "2001:db8::2/64", "dev", VethPair::kName, "nodad"});
    IpOk({"route", "add", "default", "via", "192.0.2.1"});
    ExpectNext(kConnectivityIpv4Internet);
    IpOk({"-6", "route", "add", "default", "via", "2001:db8::1"});
    ExpectNext(kBoth);
    IpOk({"route", "del", "default", "via", "192.0.2.1"});
    ExpectNext(kConnectivityIpv6Internet);
    IpOk({"-6", "route", "del", "default", "via", "2001:db8::1"});
    ExpectNext(0);
}

TEST_F(RtnetlinkNetnsTest, CountsOnlyMainDefaultRoutesThroughUsableLinksWithGlobalAddresses) {
    ASSERT_TRUE(Start());
    IpOk({"-4", "route", "add", "default", "dev", VethPair::kName});  // no address yet: silent
    IpOk({"addr", "add", "192.0.2.2/24", "dev", VethPair::kName});
    ExpectNext(kConnectivityIpv4Internet);
    IpOk({"link", "set", VethPair::kPeerName, "down"});  // carrier lost, route kept
    ExpectNext(0);
    IpOk({"link", "set", VethPair::kPeerName, "up"});
    ExpectNext(kConnectivityIpv4Internet);
    IpOk({"-4", "route", "del", "default", "dev", VethPair::kName});
    ExpectNext(0);
    IpOk({"-4", "route", "add", "default", "via", "192.0.2.1", "table", "100"});  // silent
    IpOk({"-6", "route", "add", "default", "via", "fe80::1", "dev",
          VethPair::kName});  // link-local only: silent
    IpOk({"-6", "addr", "add", "2001:db8::2/64", "dev", VethPair::kName, "nodad"});
    ExpectNext(kConnectivityIpv6Internet);
}

TEST_F(RtnetlinkNetnsTest, StartIsIdempotentAndStopThenStartReadsAfresh) {
    Reports<uint32_t> dropped;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(mSource->Start([&](uint32_t value) { dropped.Add(value); }));
    IpOk({"addr", "add", "192.0.2.2/24", "dev", VethPair::kName});
    IpOk({"route", "add", "default", "via", "192.0.2.1"});
    ExpectNext(kConnectivityIpv4Internet);

    mSource->Stop();
    mSource->Stop();
    IpOk({"route", "del", "default", "via", "192.0.2.1"});  // unseen while stopped
    ASSERT_TRUE(Start());
    EXPECT_EQ(mSource->Current(), 0u);
    IpOk({"route", "add", "default", "via", "192.0.2.1"});
    ExpectNext(kConnectivityIpv4Internet);
    EXPECT_TRUE(dropped.Values().empty());
}

}  // namespace
}  // namespace platform
