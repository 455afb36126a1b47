// The whole road through the real module, from the cloud's push to a client on the push pipe, and the
// module's threads after Uninit.
#include "push/PushModuleEndToEnd.h"

namespace {

using push_e2e::kFrameWait;
using push_e2e::PushClient;
using push_e2e::PushModuleEndToEnd;
using push_e2e::ThreadCount;
using push_e2e::WaitUntil;

class PushModuleBothModes : public PushModuleEndToEnd, public ::testing::WithParamInterface<std::string> {
  protected:
    std::string Mode() const override { return GetParam(); }
};

TEST_P(PushModuleBothModes, PushTravelsFromTheCloudToAClientAndUninitJoinsEverything) {
    Init();
    EXPECT_FALSE(IsPushEngineStarted());
    TryReloadEngine(true);
    ASSERT_TRUE(WaitStarts(1)) << "the engine did not start";
    EXPECT_TRUE(IsPushEngineStarted());
    EXPECT_FALSE(mCloud->waitFor(push_e2e::LongAccessMatch(GetParam()), 0, kFrameWait).isNull())
        << "no long connection in that mode";

    PushClient client;
    ASSERT_TRUE(client.Connect(std::chrono::seconds(10)));
    ASSERT_TRUE(client.Hello());
    PushAndReceive(client, "push-1");
    PushAndReceive(client, "push-2");

    // Every push the engine accepts reaches the client. The long connection takes messages of up to 16 MiB on
    // the wire; in plain-ws mode a text travels encrypted in Base64, 4 bytes for every 3, so the largest push
    // it accepts holds about 12 MiB.
    constexpr size_t kKiB = 1024;
    constexpr size_t kMiB = 1024 * kKiB;
    const struct {
        const char* what;
        size_t bytes;
    } sizes[] = {
        {"1 KB", kKiB},
        {"1.9 MiB", 19 * kMiB / 10},
        {"4 MiB", 4 * kMiB},
        {"the largest the connection accepts", 16 * kMiB / 4 * 3 - 4 * kKiB},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.what);
        PushAndReceive(client, "size-" + std::to_string(size.bytes), std::string(size.bytes, 'z'));
    }

    // Logout releases the engine: its long connection closes.
    int64_t since = mCloud->lastSeq();
    Json::Value closed;
    closed["type"] = "close";
    mService->SendLogout();
    EXPECT_FALSE(mCloud->waitFor(closed, since, kFrameWait).isNull())
        << "the released engine kept its connection";
    ASSERT_TRUE(WaitUntil([] { return !IsPushEngineStarted(); }, kFrameWait));

    // A forced reload builds a new engine; the push pipe and its client stay.
    since = mCloud->lastSeq();
    TryReloadEngine(true);
    ASSERT_TRUE(WaitStarts(2));
    EXPECT_TRUE(IsPushEngineStarted());
    PushAndReceive(client, "push-3");

    UninitOrvanePushModule();
    EXPECT_TRUE(Logged("CPushManager::Uninit"));
    const int afterFirstCycle = ThreadCount();

    // A second cycle over the controller and pipe server that stay: Uninit leaves no thread of it behind.
    Init();
    TryReloadEngine(true);
    ASSERT_TRUE(WaitStarts(3));
    PushAndReceive(client, "push-4");
    UninitOrvanePushModule();
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == afterFirstCycle; }, std::chrono::seconds(10)))
        << ThreadCount() << " threads, " << afterFirstCycle << " before the second cycle";
    EXPECT_TRUE(IsPushEngineStarted()) << "the flag is left as it is";
}

INSTANTIATE_TEST_SUITE_P(BothModes, PushModuleBothModes, ::testing::Values("ws", "wss"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
