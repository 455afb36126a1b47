#include "push/NetworkEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "push/FakeConnectivity.h"

namespace {

// Records every call, in order, into a log shared by several observers.
class RecordingObserver : public INetworkChanged {
  public:
    RecordingObserver(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
    void OnNetworkChanged(bool connected) override { mLog.push_back(mName + (connected ? ":1" : ":0")); }

  private:
    std::string mName;
    std::vector<std::string>& mLog;
};

class NetworkEventTest : public ::testing::Test {
  protected:
    FakeConnectivity mNetwork;
    NetworkEvent mEvent{mNetwork.Factory()};
    std::vector<std::string> mLog;
    RecordingObserver mA{"a", mLog};
    RecordingObserver mB{"b", mLog};
};

TEST_F(NetworkEventTest, InternetBitsOfEitherFamilyMeanConnected) {
    struct {
        uint32_t connectivity;
        bool connected;
    } const cases[] = {
        {0x40, true},  {0x400, true},  {0x441, true}, {0x440, true},    {0x1, false},
        {0x20, false}, {0x200, false}, {0, false},    {~0x440u, false},
    };
    mEvent.AddObserver(&mA);
    for (const auto& c : cases) {
        mLog.clear();
        mEvent.OnConnectivityChanged(c.connectivity);
        EXPECT_EQ(mLog, std::vector<std::string>{c.connected ? "a:1" : "a:0"}) << std::hex << c.connectivity;
    }
}

TEST_F(NetworkEventTest, PassesEveryReportOnAndNothingAtStart) {
    mEvent.AddObserver(&mA);
    mEvent.Start();
    EXPECT_TRUE(mLog.empty());
    for (uint32_t value : {0x40u, 0x40u, 0x440u, 0x400u, 0u, 0u}) {
        mNetwork.Emit(value);
    }
    EXPECT_EQ(mLog, (std::vector<std::string>{"a:1", "a:1", "a:1", "a:1", "a:0", "a:0"}));
}

TEST_F(NetworkEventTest, ObserversAreCalledPerEntryInRegistrationOrder) {
    mEvent.AddObserver(&mA);
    mEvent.AddObserver(&mB);
    mEvent.AddObserver(&mA);
    mEvent.AddObserver(nullptr);
    mEvent.OnConnectivityChanged(0x40);
    EXPECT_EQ(mLog, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    mLog.clear();
    mEvent.RemoveObserver(&mA);  // both entries
    mEvent.OnConnectivityChanged(0);
    EXPECT_EQ(mLog, std::vector<std::string>{"b:0"});

    mLog.clear();
    mEvent.RemoveObserver(&mA);
    mEvent.RemoveObserver(&mB);
    mEvent.OnConnectivityChanged(0x40);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(NetworkEventTest, StartWhileSubscribedChangesNothing) {
    mEvent.AddObserver(&mA);
    mEvent.Start();
    mEvent.Start();
    EXPECT_EQ(mNetwork.Created(), 1);
    EXPECT_EQ(mNetwork.Starts(), 1);
    mNetwork.Emit(0x40);
    EXPECT_EQ(mLog, std::vector<std::string>{"a:1"});
}

TEST_F(NetworkEventTest, StopEndsTheSubscriptionAndStartSubscribesAgain) {
    mEvent.AddObserver(&mA);
    mEvent.Start();
    mEvent.Stop();
    EXPECT_EQ(mNetwork.Stops(), 1);
    mNetwork.Emit(0x40);
    EXPECT_TRUE(mLog.empty());

    mEvent.Stop();  // not subscribed: nothing to end
    EXPECT_EQ(mNetwork.Stops(), 1);

    mEvent.Start();
    EXPECT_EQ(mNetwork.Created(), 2);
    EXPECT_EQ(mNetwork.Starts(), 2);
    mNetwork.Emit(0x400);
    EXPECT_EQ(mLog, std::vector<std::string>{"a:1"});
}

TEST_F(NetworkEventTest, FailedStartIsSilentAndRetried) {
    mEvent.AddObserver(&mA);
    mNetwork.FailStarts(true);
    mEvent.Start();
    mNetwork.Emit(0x40);
    EXPECT_TRUE(mLog.empty());

    mNetwork.FailStarts(false);
    mEvent.Start();
    mNetwork.Emit(0x40);
    EXPECT_EQ(mLog, std::vector<std::string>{"a:1"});
}

TEST_F(NetworkEventTest, DestructionEndsTheSubscription) {
    {
        NetworkEvent event(mNetwork.Factory());
        event.Start();
    }
    EXPECT_EQ(mNetwork.Stops(), 1);
}

// The observer lock is not held across observer calls, so observers may change the list from inside a call.
TEST_F(NetworkEventTest, ObserverMayChangeTheListWhileCalled) {
    struct SelfRemoving : INetworkChanged {
        NetworkEvent* event = nullptr;
        INetworkChanged* toAdd = nullptr;
        int calls = 0;
        void OnNetworkChanged(bool) override {
            ++calls;
            event->RemoveObserver(this);
            event->AddObserver(toAdd);
        }
    } self;
    self.event = &mEvent;
    self.toAdd = &mB;
    mEvent.AddObserver(&self);
    mEvent.AddObserver(&mA);

    mEvent.OnConnectivityChanged(0x40);  // the copy still holds a
    EXPECT_EQ(mLog, std::vector<std::string>{"a:1"});
    mLog.clear();
    mEvent.OnConnectivityChanged(0);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(mLog, (std::vector<std::string>{"a:0", "b:0"}));
}

// Notifications arrive on several threads at once while observers come and go; the permanent observer must
// see every one.
TEST(NetworkEventThreadedTest, ConcurrentNotificationsReachEveryRegisteredObserver) {
    struct Counting : INetworkChanged {
        std::atomic<int> connected{0};
        std::atomic<int> disconnected{0};
        void OnNetworkChanged(bool c) override { ++(c ? connected : disconnected); }
    };
    constexpr int kThreads = 4;
    constexpr int kNotificationsPerThread = 2000;

    FakeConnectivity network;
    NetworkEvent event(network.Factory());
    Counting permanent;
    Counting transient;
    event.AddObserver(&permanent);
    event.Start();

    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kNotificationsPerThread; ++i) {
                network.Emit(t % 2 == 0 ? 0x40 : 0);
            }
            --running;
        });
    }
    while (running.load() > 0) {
        event.AddObserver(&transient);
        event.RemoveObserver(&transient);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    event.Stop();

    EXPECT_EQ(permanent.connected.load(), kThreads / 2 * kNotificationsPerThread);
    EXPECT_EQ(permanent.disconnected.load(), kThreads / 2 * kNotificationsPerThread);
}

}  // namespace
