// The process's network monitor over the real rtnetlink source, in a private network namespace. Documentation
// addresses only; nothing is sent.
#include <gtest/gtest.h>

#include "platform/netns_test_support.h"
#include "push/NetworkEvent.h"

namespace {

using platform::testing::Ip;
using platform::testing::Reports;
using platform::testing::VethPair;

constexpr auto kReportTimeout = std::chrono::seconds(10);

class Observer : public INetworkChanged {
  public:
    void OnNetworkChanged(bool connected) override { reports.Add(connected); }
    Reports<bool> reports;
};

TEST(NetworkEventNetnsTest, TellsObserversWhenTheInternetComesAndGoes) {
    // Before the monitor's thread and sockets exist, so that they live in the private namespace.
    ASSERT_TRUE(platform::testing::EnterPrivateNetworkNamespace())
        << "cannot make a network namespace (needs root)";
    VethPair veth;
    ASSERT_TRUE(veth.Created());
    ASSERT_TRUE(Ip({"addr", "add", "192.0.2.2/24", "dev", VethPair::kName}));
    ASSERT_TRUE(Ip({"-6", "addr", "add", "2001:db8::2/64", "dev", VethPair::kName, "nodad"}));

    Observer observer;
    NetworkEvent& event = NetworkEvent::Instance();
    event.Start();
    event.AddObserver(&observer);
    // The module's order at unload: stop, then remove; also when an assertion ends the test early.
    struct Unsubscribe {
        NetworkEvent& event;
        Observer& observer;
        ~Unsubscribe() {
            event.Stop();
            event.RemoveObserver(&observer);
        }
    } unsubscribe{event, observer};

    size_t expected = 0;
    auto expectNext = [&](bool connected) {
        if (::testing::Test::HasFatalFailure()) {
            return;  // an earlier report is already missing
        }
        ++expected;
        ASSERT_TRUE(observer.reports.WaitForCount(expected, kReportTimeout)) << "no report " << expected;
        EXPECT_EQ(observer.reports.Values()[expected - 1], connected) << "report " << expected;
    };
    ASSERT_TRUE(Ip({"route", "add", "default", "via", "192.0.2.1"}));
    expectNext(true);
    ASSERT_TRUE(Ip({"route", "del", "default", "via", "192.0.2.1"}));
    expectNext(false);
    // Changes that leave the answer as it was are passed on too.
    ASSERT_TRUE(Ip({"-6", "route", "add", "default", "via", "2001:db8::1"}));
    expectNext(true);
    ASSERT_TRUE(Ip({"route", "add", "default", "via", "192.0.2.1"}));
    expectNext(true);
    ASSERT_TRUE(Ip({"-6", "route", "del", "default", "via", "2001:db8::1"}));
    expectNext(true);
    ASSERT_TRUE(Ip({"route", "del", "default", "via", "192.0.2.1"}));
    expectNext(false);
}

}  // namespace
