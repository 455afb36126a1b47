// The module's road through the real programs, each a process of its own: the local test cloud, the fake
// account service program, the demo host loading the module from its directory, and the demo push client. The
// same test runs in the Linux build and, under Wine, in the Windows one (where the programs are .exe files and
// the module orvane_push.dll). Beside it, the fake account service program and the demo push client on their
// own: how they start, print and end.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Sources/testing/GuardedState.h"
#include "platform/msg_pipe.h"
#include "push/PushEndToEndSupport.h"
#include "tools/demo-host/ChildProcess.h"
#include "tools/fake-account-service/FakeAccountService.h"
#include "tools/fake-account-service/ProtoWire.h"
#include "tools/testcloud/TestCloud.h"

namespace {

using demo_road::ChildProcess;
using orvane::testcloud::TestCloud;
using push_e2e::kFrameWait;
using push_e2e::kStartWait;

constexpr char kDemoHost[] = ORVANE_DEMO_HOST;
constexpr char kPushModule[] = ORVANE_PUSH_MODULE;
constexpr char kDemoPushClient[] = ORVANE_DEMO_PUSH_CLIENT;
constexpr char kFakeAccountService[] = ORVANE_FAKE_ACCOUNT_SERVICE;
constexpr char kAccessToken[] = "AT-road-0001";
// A program asked to stop ends well within this.
constexpr std::chrono::seconds kStopWait{30};
constexpr char kInstructionsHead[] = " instructions:\n";

std::string PushPipePath() {
    const std::string name = std::string("\\\\.\\pipe\\") + push_e2e::kPushPipe;
    return platform::PipePathFromName(std::wstring(name.begin(), name.end()));
}

// One directory per test for everything the programs write: pipes (on Linux), the host's directory, the host's
// current directory; removed at the end.
class ProgramsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mRoot = push_e2e::MakeTempDirectory("orvane-demo-road");
        ASSERT_FALSE(mRoot.empty());
#ifndef _WIN32
        // Pipe names are global on Windows; here they live in a directory of the test's own.
        const std::string pipes = mRoot + "/pipes";
        std::filesystem::create_directory(pipes);
        push_e2e::SetVariable("ORVANE_PIPE_DIR", pipes);
#endif
        push_e2e::SetVariable("ORVANE_SESSIONS_FILE", push_e2e::WriteNoSessions(mRoot));
    }
    void TearDown() override {
        mChildren.clear();  // kills and reaps what still runs
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }

    ChildProcess& Run(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workDir = std::string()) {
        std::string error;
        auto child = ChildProcess::Start({program, args, workDir}, &error);
        if (!child) {
            throw std::runtime_error(error);  // fails the test
        }
        mChildren.push_back(std::move(child));
        return *mChildren.back();
    }

    std::string mRoot;
    std::vector<std::unique_ptr<ChildProcess>> mChildren;
};

// The demo push client's line about a push at offset, "client: PushRequest type=..." up to the instructions that
// follow it; "" when there is none.
std::string PushLineAt(const std::string& output, size_t offset) {
    const std::string head = "client: PushRequest type=";
    if (output.compare(offset, head.size(), head) != 0) {
        return std::string();
    }
    const size_t end = output.find(kInstructionsHead, offset);
    return end == std::string::npos ? std::string() : output.substr(offset, end - offset);
}

class DemoRoad : public ProgramsTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        ProgramsTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        mHostDir = mRoot + "/host";
        mRunDir = mRoot + "/run";
        std::filesystem::create_directory(mHostDir);
        std::filesystem::create_directory(mRunDir);

        std::string error;
        mCloud = TestCloud::start({}, &error);
        ASSERT_TRUE(mCloud) << error;
        ASSERT_TRUE(push_e2e::SettleOn(*mCloud, GetParam()));
        // The host loads the module from its own directory and reads its settings there.
        for (const char* file : {kDemoHost, kPushModule}) {
            const std::filesystem::path from(file);
            std::filesystem::copy_file(from, std::filesystem::path(mHostDir) / from.filename());
        }
        ASSERT_TRUE(push_e2e::PrepareHostDirectory(*mCloud, mHostDir));
#if defined(__SANITIZE_THREAD__)
        // The module keeps its account controller for the life of the host's process, and with it a connect
        // thread that has finished but is never joined: ThreadSanitizer would fail the host for it at exit.
        const char* options = std::getenv("TSAN_OPTIONS");
        mSanitizerOptions = options != nullptr ? options : "";
        push_e2e::SetVariable("TSAN_OPTIONS", mSanitizerOptions + ":report_thread_leaks=0");
#endif
    }
    void TearDown() override {
        mChildren.clear();
        mCloud.reset();
#if defined(__SANITIZE_THREAD__)
        push_e2e::SetVariable("TSAN_OPTIONS", mSanitizerOptions);
#endif
        ProgramsTest::TearDown();
    }

    std::string mHostDir;
    std::string mRunDir;
    std::unique_ptr<TestCloud> mCloud;
    std::string mSanitizerOptions;
};

TEST_P(DemoRoad, APushGoesFromTheCloudThroughTheDemoHostToTheDemoPushClient) {
    ChildProcess& account = Run(kFakeAccountService, {"--access-token", kAccessToken, "--device-id", "dev-road"});
    ASSERT_TRUE(account.WaitForOutput("ready ", kStartWait)) << account.Output();

    const std::string hostProgram = (std::filesystem::path(mHostDir) /
                                     std::filesystem::path(kDemoHost).filename()).string();
    ChildProcess& host = Run(hostProgram, {"--seconds", "300"}, mRunDir);  // its limit ends it should the test die
    ASSERT_TRUE(host.WaitForOutput("[host] account connected, engine started", kStartWait))
        << host.Output() << "\naccount service:\n" << account.Output();
    EXPECT_FALSE(mCloud->waitFor(push_e2e::LongAccessMatch(GetParam()), 0, kFrameWait).isNull())
        << "no long connection in that mode";
    // The module signed in through the program: its connection's name frame and requests were printed.
    EXPECT_TRUE(account.WaitForOutput("frame 1 name\n", kFrameWait)) << account.Output();
    EXPECT_NE(account.Output().find("frame 1 case "), std::string::npos) << account.Output();

    ChildProcess& client = Run(kDemoPushClient, {"--count", "1", "--seconds", "120", "--token", kAccessToken});
    const std::string hello = "client: connected, hello sent\n";
    ASSERT_TRUE(client.WaitForOutput(hello, kFrameWait)) << client.Output();

    const Json::Value instructions = push_e2e::ToastInstructions("through the demo host, " + GetParam());
    const int64_t since = mCloud->lastSeq();
    ASSERT_TRUE(mCloud->sendJson(push_e2e::PushMessage("road-1", instructions)));
    EXPECT_EQ(client.WaitForExit(kFrameWait), 0) << client.Output();
    push_e2e::ExpectAcknowledged(*mCloud, since, "road-1");

    // Exactly one push, whole: type 1, the sign-in's token in its authorisation, the styled instructions.
    const std::string output = client.Output();
    ASSERT_EQ(output.compare(0, hello.size(), hello), 0) << output;
    const std::string line = PushLineAt(output, hello.size());
    ASSERT_FALSE(line.empty()) << output;
    EXPECT_EQ(line.rfind("client: PushRequest type=1 authorization=<", 0), 0u) << line;
    EXPECT_NE(line.find(" bytes> token=yes"), std::string::npos) << line;
    EXPECT_EQ(output.substr(hello.size() + line.size() + std::strlen(kInstructionsHead)),
              push_e2e::Styled(instructions));

    // Ctrl+C stops the host, which uninitialises the module; the account service ends at "quit".
    ASSERT_TRUE(host.Interrupt());
    EXPECT_EQ(host.WaitForExit(kStopWait), 0) << host.Output();
    EXPECT_NE(host.Output().find("[host] stopping (signal), engine started: 1\n"), std::string::npos)
        << host.Output();
    EXPECT_NE(host.Output().find("[host] module uninitialised\n"), std::string::npos) << host.Output();
    ASSERT_TRUE(account.WriteInput("quit\n"));
    EXPECT_EQ(account.WaitForExit(kStopWait), 0) << account.Output();
}

INSTANTIATE_TEST_SUITE_P(BothModes, DemoRoad, ::testing::Values("ws", "wss"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

using FakeAccountServiceProgram = ProgramsTest;

TEST_F(FakeAccountServiceProgram, PrintsWhatItGetsAnswersCommandsAndEndsEachWay) {
    const std::string path = fake_account::DefaultSocketPath();
    const struct {
        const char* how;
        bool (*end)(ChildProcess&);
    } ends[] = {
        {"quit", [](ChildProcess& p) { return p.WriteInput("quit\n"); }},
        {"end of input", [](ChildProcess& p) { p.CloseInput(); return true; }},
        {"Ctrl+C", [](ChildProcess& p) { return p.Interrupt(); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        ChildProcess& service = Run(kFakeAccountService, {"--logged-out"});
        ASSERT_TRUE(service.WaitForOutput("ready " + path + "\n", kStartWait)) << service.Output();

        std::unique_ptr<platform::MsgSocket> client;
        ASSERT_EQ(platform::ConnectPipe(path, platform::kPipeBusyWaitMs, client), platform::ConnectResult::kConnected);
        const std::string name = std::string{1, 0, 5, 0} + "probe";
        ASSERT_EQ(client->Send(name.data(), name.size()), 0u);
        const std::string request = fake_account::DataFrame(
            fake_account::Envelope(fake_account::kLogonInfoRequest, std::string()));
        ASSERT_EQ(client->Send(request.data(), request.size()), 0u);
        EXPECT_TRUE(service.WaitForOutput("frame 1 name\nframe 1 case 20 bytes " +
                                              std::to_string(request.size()) + "\n",
                                          kFrameWait))
            << service.Output();
        // --logged-out is the answer.
        std::vector<uint8_t> answer;
        ASSERT_TRUE(client->WaitReadable(static_cast<int>(std::chrono::milliseconds(kFrameWait).count())));
        ASSERT_EQ(client->Recv(answer), 0u);
        EXPECT_EQ(std::string(answer.begin(), answer.end()),
                  fake_account::DataFrame(fake_account::LogonInfoReply({/*loggedOn*/ false, 0})));

        ASSERT_TRUE(service.WriteInput("logged-on 1\nnonsense\n"));
        EXPECT_TRUE(service.WaitForOutput("logged-on 1\nunknown command nonsense\n", kFrameWait))
            << service.Output();
        ASSERT_TRUE(end.end(service));
        EXPECT_EQ(service.WaitForExit(kStopWait), 0) << service.Output();
        client.reset();
        std::unique_ptr<platform::MsgSocket> late;
        EXPECT_EQ(platform::ConnectPipe(path, 0, late), platform::ConnectResult::kAbsent)
            << "the pipe outlived the program";
    }
}

using DemoPushClient = ProgramsTest;

// A long push arrives as one message or as pieces (byte 1 of each piece but the last set to 1), as the module
// sends it; the client must print every one whole.
TEST_F(DemoPushClient, PrintsEveryPushWholeShortLongOrInPieces) {
    constexpr size_t kKiB = 1024;
    const struct {
        const char* what;
        std::string instructions;
        size_t pieces;
    } pushes[] = {
        {"short", "{}\n", 1},
        {"over 128 KiB in one message", std::string(300 * kKiB, 'a') + "\n", 1},
        {"3 MiB in pieces", std::string(3 * kKiB * kKiB, 'b') + "\n", 4},
    };
    auto listener = platform::MsgListener::Listen(PushPipePath());
    ASSERT_TRUE(listener);
    // Accept has no deadline of its own: a thread takes the client, and a shutdown ends it if none comes.
    testing_support::GuardedState<std::unique_ptr<platform::MsgSocket>> accepted;
    std::thread acceptor([&] {
        std::unique_ptr<platform::MsgSocket> socket;
        while (listener->Accept(socket) == platform::MsgListener::AcceptResult::kRetry) {
        }
        accepted.Update([&](std::unique_ptr<platform::MsgSocket>& s) { s = std::move(socket); });
    });
    ChildProcess& client =
        Run(kDemoPushClient, {"--count", std::to_string(std::size(pushes)), "--seconds", "60"});
    const bool connected = accepted.WaitFor([](const auto& s) { return s != nullptr; }, kStartWait);
    listener->Shutdown();
    acceptor.join();
    ASSERT_TRUE(connected) << client.Output();
    std::unique_ptr<platform::MsgSocket> socket;
    accepted.Update([&](std::unique_ptr<platform::MsgSocket>& s) { socket = std::move(s); });
    platform::MsgSocket& pipe = *socket;

    std::vector<uint8_t> frame;
    const int waitMs = static_cast<int>(std::chrono::milliseconds(kFrameWait).count());
    ASSERT_TRUE(pipe.WaitReadable(waitMs));
    ASSERT_EQ(pipe.RecvWhole(frame), 0u);
    EXPECT_EQ(frame.at(0), 1) << "a name frame first";
    ASSERT_TRUE(pipe.WaitReadable(waitMs));
    ASSERT_EQ(pipe.RecvWhole(frame), 0u);
    EXPECT_EQ(frame, std::vector<uint8_t>(4, 0)) << "then the hello";
    for (const auto& push : pushes) {
        SCOPED_TRACE(push.what);
        const std::string payload =
            fake_account::WireWriter().Varint(1, 1).String(2, "auth").String(3, push.instructions).Bytes();
        const size_t size = (payload.size() + push.pieces - 1) / push.pieces;
        for (size_t offset = 0; offset < payload.size(); offset += size) {
            const bool more = offset + size < payload.size();
            const std::string piece = std::string{0, more ? '\1' : '\0', 0, 0} + payload.substr(offset, size);
            ASSERT_LE(piece.size(), pipe.MaxMessageBytes());
            ASSERT_EQ(pipe.Send(piece.data(), piece.size()), 0u);
        }
    }
    EXPECT_EQ(client.WaitForExit(kStartWait), 0) << client.Output().substr(0, 2000);
    const std::string output = client.Output();
    size_t printed = 0;
    for (size_t at = output.find("client: PushRequest"); at != std::string::npos;
         at = output.find("client: PushRequest", at + 1)) {
        EXPECT_EQ(PushLineAt(output, at), "client: PushRequest type=1 authorization=<4 bytes>");
        ++printed;
    }
    EXPECT_EQ(printed, std::size(pushes));
    for (const auto& push : pushes) {
        EXPECT_NE(output.find("instructions:\n" + push.instructions), std::string::npos) << push.what;
    }
}

}  // namespace
