#include "push/PushPipeHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Sources/IPCAsync.h"
#include "Sources/PipeFrame.h"
#include "Sources/testing/GuardedState.h"
#include "Sources/testing/PipeTestSupport.h"
#include "Sources/testing/ProcessMemory.h"
#include "account/proto/push_request.pb.h"
#include "push/HostLogCallback.h"
#include "push/PushClientEventCounter.h"

namespace {

using testing_support::GuardedState;
using testing_support::OutputCapture;
using testing_support::RecvWithin;
using testing_support::ScopedPipeDir;

constexpr char kHostDirectory[] = "/opt/orvane host";
constexpr char kExpectedLaunch[] = "/opt/orvane host/OrvanePushManager --Launcher";

std::string Request(int32_t type, const std::string& authorization, const std::string& instructions) {
    qo::orvane::push::PushRequest request;
    request.set_type(type);
    request.set_authorization(authorization);
    request.set_instructions(instructions);
    return request.SerializeAsString();
}

// The push the fan-out makes of these texts.
std::string Push(const std::string& authorization, const std::string& instructions) {
    return Request(1, authorization, instructions);
}

std::string DataFrame(const std::string& payload) {
    return std::string(4, '\0') + payload;
}

std::string NameFrame(const std::string& name) {
    return std::string{1, 0, static_cast<char>(name.size()), 0} + name;
}

// A client frame the handler reads and ignores; it shows that everything the client sent before was handled.
const std::string kIgnoredFrame = DataFrame(Request(1, "", ""));
const std::string kHelloFrame = DataFrame("");

class FanOutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetHostLogCallback([this](const wchar_t* text, int level) {
            EXPECT_EQ(level, 0);
            mMessages.Update([&](std::vector<std::wstring>& all) { all.push_back(text); });
        });
        mHelper = MakeHelper();
        mHelper->CreatePushServer();
        ASSERT_TRUE(mOutput.WaitForText("server pipe start:0\n"));
        mPath = platform::PipePathFromName(PushPipeHelper::kPushPipeName);
        ASSERT_FALSE(mPath.empty());
    }
    void TearDown() override {
        mHelper.reset();
        ClearHostLogCallback();
    }

    std::unique_ptr<PushPipeHelper> MakeHelper() {
        auto helper = std::make_unique<PushPipeHelper>(
            kHostDirectory, [this](const std::string& program, const std::vector<std::string>& args) {
                std::string line = program;
                for (const std::string& arg : args) {
                    line += " " + arg;
                }
                mLaunches.Update([&](std::vector<std::string>& all) { all.push_back(line); });
                return false;
            });
        helper->SetClientObserver(&mEvents);
        return helper;
    }

    // Sends one raw message from a client.
    static void Send(platform::MsgSocket& client, const std::string& message) {
        ASSERT_EQ(client.Send(message.data(), message.size()), 0u);
    }
    // Sends the messages in order and waits until the handler has dealt with `events` more frames or
    // failures (by default one per message).
    void SendHandled(platform::MsgSocket& client, const std::vector<std::string>& messages, int events = -1) {
        const int target = mEvents.handled.Get() + (events < 0 ? static_cast<int>(messages.size()) : events);
        for (const std::string& message : messages) {
            Send(client, message);
        }
        ASSERT_TRUE(mEvents.handled.WaitFor([target](int n) { return n >= target; }));
    }
    void SendHandled(platform::MsgSocket& client, const std::string& message) {
        SendHandled(client, std::vector<std::string>{message});
    }
    // A client the server has accepted and listed.
    std::unique_ptr<platform::MsgSocket> Connect() {
        std::unique_ptr<platform::MsgSocket> client;
        EXPECT_EQ(platform::ConnectPipe(mPath, platform::kPipeBusyWaitMs, client),
                  platform::ConnectResult::kConnected);
        if (client) {
            SendHandled(*client, kIgnoredFrame);
        }
        return client;
    }
    // Closes a client and waits until its channel's failure has been handled.
    void Disconnect(std::unique_ptr<platform::MsgSocket>& client) {
        const int target = mEvents.handled.Get() + 1;
        client.reset();
        ASSERT_TRUE(mEvents.handled.WaitFor([target](int n) { return n >= target; }));
    }
    // The payload of the next data frame a client receives.
    static std::string NextPayload(platform::MsgSocket& client) {
        std::vector<uint8_t> message;
        if (RecvWithin(client, message) != 0) {
            return "<nothing>";
        }
        if (message.size() < 4 || message[0] != 0) {
            return "<not a data frame>";
        }
        return std::string(message.begin() + 4, message.end());
    }

    size_t Launches() const { return mLaunches.Get().size(); }
    // Module messages reach the host from their own thread: wait for those already sent.
    bool Logged(const std::wstring& text) const {
        FlushHostLogCallback();
        const std::vector<std::wstring> all = mMessages.Get();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    size_t Count(const std::wstring& text) const {
        FlushHostLogCallback();
        const std::vector<std::wstring> all = mMessages.Get();
        return static_cast<size_t>(std::count(all.begin(), all.end(), text));
    }
    static std::wstring Wide(const std::string& narrow) { return std::wstring(narrow.begin(), narrow.end()); }

    ScopedPipeDir mPipeDir;  // first: outlives the server
    OutputCapture mOutput;
    GuardedState<std::vector<std::wstring>> mMessages;
    GuardedState<std::vector<std::string>> mLaunches;
    PushClientEventCounter mEvents;
    std::string mPath;
    std::unique_ptr<PushPipeHelper> mHelper;  // last: stopped first
};

TEST_F(FanOutTest, PushesBeforeAnyHelloLaunchEachTimeAndOnlyTheLastIsKept) {
    auto a = Connect();
    auto b = Connect();
    ASSERT_TRUE(a && b);
    mHelper->BroadcastMessage("auth-1", "{\"n\":1}");
    mHelper->BroadcastMessage("auth-2", "{\"n\":2}");
    mHelper->BroadcastMessage("auth-3", "{\"n\":3}");
    EXPECT_EQ(mLaunches.Get(), std::vector<std::string>(3, kExpectedLaunch));
    EXPECT_EQ(Count(L"PushPipeHelper::BroadcastMessage"), 3u);

    const std::string third = Push("auth-3", "{\"n\":3}");
    SendHandled(*a, kHelloFrame);
    // Both clients, the one that said hello and the other, get the third push first: the others were dropped.
    EXPECT_EQ(NextPayload(*a), third);
    EXPECT_EQ(NextPayload(*b), third);
    EXPECT_TRUE(Logged(L"do broawdcast cache: " + std::to_wstring(third.size())));
    EXPECT_EQ(Count(L"do broawdcast imm: " + std::to_wstring(third.size())), 0u);

    mHelper->BroadcastMessage("auth-4", "{\"n\":4}");
    const std::string fourth = Push("auth-4", "{\"n\":4}");
    EXPECT_EQ(NextPayload(*a), fourth);
    EXPECT_EQ(NextPayload(*b), fourth);
    EXPECT_TRUE(Logged(L"do broawdcast imm: " + std::to_wstring(fourth.size())));
    EXPECT_EQ(Launches(), 3u);
}

TEST_F(FanOutTest, EveryFormOfHelloOpensTheWayForTheNextPush) {
    struct Case {
        const char* what;
        std::string frame;
    };
    const Case cases[] = {
        {"empty frame", DataFrame("")},
        {"type 0 written out", DataFrame(std::string("\x08\x00", 2))},
        {"hello with fields 2 and 3", DataFrame(Request(0, "someone", "{\"x\":1}"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = Connect();
        ASSERT_TRUE(client);
        SendHandled(*client, c.frame);  // nothing cached: nothing sent
        mHelper->BroadcastMessage("auth", "{\"push\":true}");
        EXPECT_EQ(NextPayload(*client), Push("auth", "{\"push\":true}"));
        EXPECT_EQ(Launches(), 0u);
        Disconnect(client);
    }
    EXPECT_EQ(Count(L"do broawdcast imm: " + std::to_wstring(Push("auth", "{\"push\":true}").size())), 3u);
}

TEST_F(FanOutTest, FramesThatAreNoHelloChangeNothing) {
    struct Case {
        const char* what;
        std::string frame;
        int events;  // frames the handler sees: a name frame never reaches it
    };
    const Case cases[] = {
        {"a name frame", NameFrame("client"), 0},
        {"type 1", DataFrame(Request(1, "", "{}")), 1},
        {"type -1", DataFrame(Request(-1, "", "")), 1},
        {"type 2 with a hello's other fields", DataFrame(Request(2, "a", "b")), 1},
        {"truncated", DataFrame(std::string("\x1a\x05\x7b", 3)), 1},
        {"invalid UTF-8 in field 2", DataFrame(std::string("\x12\x01\xff", 3)), 1},
    };
    size_t launches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = Connect();
        ASSERT_TRUE(client);
        SendHandled(*client, {c.frame, kIgnoredFrame}, c.events + 1);
        mHelper->BroadcastMessage("auth", c.what);
        EXPECT_EQ(Launches(), ++launches);  // cached: nobody had said hello
        // The cached push reaches the client only with its hello.
        SendHandled(*client, kHelloFrame);
        EXPECT_EQ(NextPayload(*client), Push("auth", c.what));
        Disconnect(client);
    }
}

TEST_F(FanOutTest, EmptyAuthorisationAndEmptyObjectMakeSixBytes) {
    auto client = Connect();
    ASSERT_TRUE(client);
    SendHandled(*client, kHelloFrame);
    mHelper->BroadcastMessage("", "{}");
    std::vector<uint8_t> message;
    ASSERT_EQ(RecvWithin(*client, message), 0u);
    EXPECT_EQ(message, (std::vector<uint8_t>{0, 0, 0, 0, 0x08, 0x01, 0x1A, 0x02, 0x7B, 0x7D}));
    EXPECT_TRUE(Logged(L"do broawdcast imm: 6"));
}

TEST_F(FanOutTest, OneClientBreakingClearsTheHelloAndTheCache) {
    auto a = Connect();
    auto b = Connect();
    ASSERT_TRUE(a && b);
    SendHandled(*a, kHelloFrame);
    mHelper->BroadcastMessage("auth", "first");
    EXPECT_EQ(NextPayload(*a), Push("auth", "first"));
    EXPECT_EQ(NextPayload(*b), Push("auth", "first"));
    EXPECT_EQ(Launches(), 0u);

    Disconnect(b);
    EXPECT_TRUE(mOutput.WaitForText("<OnFailed erroCode: 109>\n"));
    mHelper->BroadcastMessage("auth", "second");  // a is still connected, but the hello is gone
    EXPECT_EQ(Launches(), 1u);

    auto c = Connect();
    ASSERT_TRUE(c);
    Disconnect(c);  // drops the cached second push
    SendHandled(*a, kHelloFrame);
    mHelper->BroadcastMessage("auth", "third");
    EXPECT_EQ(NextPayload(*a), Push("auth", "third"));  // the second never came
    EXPECT_EQ(Count(L"do broawdcast cache: " + std::to_wstring(Push("auth", "second").size())), 0u);
    EXPECT_EQ(Launches(), 1u);
}

TEST_F(FanOutTest, HelloRacingAPushDeliversItExactlyOnce) {
    constexpr int kRounds = 25;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        auto client = Connect();
        ASSERT_TRUE(client);
        const std::string text = "race " + std::to_string(round);
        const int target = mEvents.handled.Get() + 1;
        std::thread pusher([&] { mHelper->BroadcastMessage("auth", text); });
        Send(*client, kHelloFrame);
        pusher.join();
        ASSERT_TRUE(mEvents.handled.WaitFor([target](int n) { return n >= target; }));
        mHelper->BroadcastMessage("auth", "after " + text);
        EXPECT_EQ(NextPayload(*client), Push("auth", text));
        EXPECT_EQ(NextPayload(*client), Push("auth", "after " + text));
        Disconnect(client);
    }
}

TEST_F(FanOutTest, AClientThatStopsReadingIsEndedAndTheOthersKeepEveryPush) {
    constexpr size_t kMiB = 1024 * 1024;
    constexpr int kMaxPushes = 20000;  // of 8 KiB: 160 MiB, five times a channel's bound
    constexpr int kReaderLagLimit = 512;
    auto reader = Connect();
    auto stalled = Connect();
    ASSERT_TRUE(reader && stalled);
    SendHandled(*reader, kHelloFrame);
    SendHandled(*stalled, kHelloFrame);

    // The reading client keeps the number of every push it gets, until "end".
    GuardedState<std::vector<int>> received;
    std::thread readerThread([&] {
        for (;;) {
            std::vector<uint8_t> frame;
            if (RecvWithin(*reader, frame) != 0 || frame.size() < kPipeFrameHeaderBytes) {
                return;
            }
            qo::orvane::push::PushRequest request;
            request.ParseFromArray(frame.data() + kPipeFrameHeaderBytes,
                                   static_cast<int>(frame.size() - kPipeFrameHeaderBytes));
            const std::string& text = request.instructions();
            const int number = text == "end" ? -1 : std::atoi(text.c_str());
            received.Update([&](std::vector<int>& all) { all.push_back(number); });
            if (number < 0) {
                return;
            }
        }
    });

    // Only the stalled client's failure is handled while pushing: the reader sends nothing until the end.
    const int eventsBefore = mEvents.handled.Get();
    const size_t before = testing_support::ResidentBytes();
    size_t peak = before;
    int pushed = 0;
    bool stalledEnded = false;
    while (pushed < kMaxPushes && !stalledEnded) {
        std::string text = std::to_string(pushed) + " ";
        text.resize(8 * 1024, 'p');
        mHelper->BroadcastMessage("auth", text);
        ++pushed;
        if (pushed % 128 == 0) {
            peak = std::max(peak, testing_support::ResidentBytes());
            stalledEnded = mOutput.Text().find("<OnFailed erroCode: 109>\n") != std::string::npos;
            // The reader is not the one that falls behind.
            ASSERT_TRUE(received.WaitFor([&](const std::vector<int>& all) {
                return static_cast<int>(all.size()) + kReaderLagLimit >= pushed;
            })) << pushed;
        }
    }
    std::printf("client not reading: %d pushes of 8 KiB (%d MiB), resident %zu -> peak %zu MiB (+%zu MiB)\n",
                pushed, pushed / 128, before / kMiB, peak / kMiB, (peak - before) / kMiB);
    ASSERT_TRUE(stalledEnded) << "the client that never reads was not ended";
    if (testing_support::kResidentSizeIsMeaningful) {
        EXPECT_LT(peak - before, IPCAsync::kMaxQueuedBytes + 32 * kMiB);
    }
    // Not before the bound: the pipe itself may hold no frame (a named pipe under Wine holds none).
    EXPECT_GE(pushed, static_cast<int>(IPCAsync::kMaxQueuedBytes / (8 * 1024)));

    // As for any client that leaves: the hello is gone, until the reader says it again. The failure's line is
    // printed before the failure is handled, so wait for that first, or the hello could be cleared after it.
    ASSERT_TRUE(mEvents.handled.WaitFor([eventsBefore](int n) { return n > eventsBefore; }));
    SendHandled(*reader, kHelloFrame);
    mHelper->BroadcastMessage("auth", "end");
    readerThread.join();
    const std::vector<int> got = received.Get();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), -1);
    // Every push up to the failure came, in order; later ones were cached, the last of them delivered.
    for (size_t i = 0; i + 1 < got.size(); ++i) {
        if (i > 0 && got[i] != got[i - 1] + 1) {
            EXPECT_EQ(i + 1, got.size() - 1) << "a gap before the cached push, at " << i;
        }
    }
    EXPECT_EQ(got.front(), 0);
}

TEST(FanOutWithoutServer, PushesAreDroppedAndNobodyIsStarted) {
    std::vector<std::wstring> messages;
    SetHostLogCallback([&](const wchar_t* text, int) { messages.push_back(text); });
    int launches = 0;
    {
        PushPipeHelper helper(kHostDirectory, [&](const std::string&, const std::vector<std::string>&) {
            ++launches;
            return true;
        });
        helper.BroadcastMessage("auth", "{}");
    }
    ClearHostLogCallback();
    EXPECT_EQ(messages, std::vector<std::wstring>{L"PushPipeHelper::BroadcastMessage"});
    EXPECT_EQ(launches, 0);
}

}  // namespace
