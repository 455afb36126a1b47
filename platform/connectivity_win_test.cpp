// The Network List Manager source: subscription, first reading, stop and resubscription on the real
// interface. Wine never delivers the change events: those are covered by the monitor's tests over a fake source.
#include <gtest/gtest.h>

#include <atomic>
#include "platform/connectivity.h"

namespace {

TEST(WindowsConnectivity, SubscribesReadsSilentlyAndResubscribes) {
    auto source = platform::SystemConnectivity();
    std::atomic<int> calls{0};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(source->Start([&](uint32_t) { ++calls; }));
        EXPECT_TRUE(source->Start([&](uint32_t) { calls += 100; }));  // already subscribed: dropped
        source->Stop();
        source->Stop();
    }
    EXPECT_EQ(calls.load(), 0);  // the first reading notifies nobody
    // Only the documented bits (NLM_CONNECTIVITY) ever come back.
    EXPECT_EQ(source->Current() & ~0x777u, 0u);
}

}  // namespace
