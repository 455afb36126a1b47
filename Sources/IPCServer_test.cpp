#include "Sources/IPCServer.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <grp.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <fstream>
#include <functional>

#include "Sources/testing/GuardedState.h"
#include "Sources/testing/PipeTestSupport.h"

namespace {

using testing_support::AsText;
using testing_support::GuardedState;
using testing_support::OutputCapture;
using testing_support::RecvWithin;
using testing_support::ScopedPipeDir;
using testing_support::UniquePipeName;

struct ServerSeen {
    std::vector<std::weak_ptr<IIPC>> connected;
    std::vector<std::string> messages;
    std::vector<uint32_t> failures;
};

class RecordingServerHandler : public IPCServerHandler {
  public:
    void OnMessage(IIPC* channel, const uint8_t* data, uint32_t length) override {
        const std::string text(reinterpret_cast<const char*>(data), length);
        if (onMessage) {
            onMessage(channel, text);
        }
        seen.Update([&](ServerSeen& s) { s.messages.push_back(text); });
    }
    void OnConnected(IIPC* channel) override {
        seen.Update([&](ServerSeen& s) { s.connected.push_back(channel->weak_from_this()); });
    }
    void OnFailed(IIPC* channel, uint32_t error) override {
        IPCServerHandler::OnFailed(channel, error);
        seen.Update([&](ServerSeen& s) { s.failures.push_back(error); });
    }

    bool WaitForConnected(size_t n) {
        return seen.WaitFor([n](const ServerSeen& s) { return s.connected.size() >= n; });
    }
    bool WaitForMessages(size_t n) {
        return seen.WaitFor([n](const ServerSeen& s) { return s.messages.size() >= n; });
    }

    std::function<void(IIPC*, const std::string&)> onMessage;  // set before the server starts
    GuardedState<ServerSeen> seen;
};

std::string DataFrame(const std::string& payload) {
    return std::string(4, '\0') + payload;
}

std::string NameFrame(const std::string& name) {
    return std::string{1, 0, static_cast<char>(name.size()), 0} + name;
}

class IPCServerTest : public ::testing::Test {
  protected:
    void StartServer() {
        mServer = IPCServer::Create(&mHandler, mName);
        ASSERT_TRUE(mOutput.WaitForText("server pipe start:0\n"));
    }
    std::unique_ptr<platform::MsgSocket> Connect() {
        std::unique_ptr<platform::MsgSocket> s;
        EXPECT_EQ(platform::ConnectPipe(mPath, platform::kPipeBusyWaitMs, s),
                  platform::ConnectResult::kConnected);
        return s;
    }
    static void Send(platform::MsgSocket& s, const std::string& frame) {
        ASSERT_EQ(s.Send(frame.data(), frame.size()), 0u);
    }
    static std::string Receive(platform::MsgSocket& s) {
        std::vector<uint8_t> got;
        EXPECT_EQ(RecvWithin(s, got), 0u);
        return AsText(got);
    }
    void Broadcast(const std::string& payload, const std::string& target) {
        mServer->Broadcast(payload.data(), static_cast<uint32_t>(payload.size()), target);
    }

    ScopedPipeDir mDir;
    OutputCapture mOutput;
    const std::wstring mName = UniquePipeName("server");
    const std::string mPath = platform::PipePathFromName(mName);
    RecordingServerHandler mHandler;  // outlives the server
    std::unique_ptr<IPCServer> mServer;
};

TEST_F(IPCServerTest, BroadcastChoosesChannelsByName) {
    StartServer();
    auto abc = Connect();
    auto xyz = Connect();
    auto unnamed = Connect();
    Send(*abc, NameFrame("abc"));
    Send(*xyz, NameFrame("xyz"));
    for (auto* c : {abc.get(), xyz.get(), unnamed.get()}) {
        Send(*c, DataFrame("ready"));  // handled after the name frame sent before it
    }
    ASSERT_TRUE(mHandler.WaitForMessages(3));

    Broadcast("all", "");
    for (auto* c : {abc.get(), xyz.get(), unnamed.get()}) {
        EXPECT_EQ(Receive(*c), DataFrame("all"));
    }
    Broadcast("to-abc", "abc");
    Broadcast("end", "");
    EXPECT_EQ(Receive(*abc), DataFrame("to-abc"));
    EXPECT_EQ(Receive(*unnamed), DataFrame("to-abc"));
    EXPECT_EQ(Receive(*xyz), DataFrame("end"));  // skipped: the next it gets is the frame after
    EXPECT_EQ(Receive(*abc), DataFrame("end"));
    EXPECT_EQ(Receive(*unnamed), DataFrame("end"));
    EXPECT_TRUE(mHandler.seen.Get().failures.empty());
}

TEST_F(IPCServerTest, StartLineOncePerAcceptedClient) {
    StartServer();
    std::vector<std::unique_ptr<platform::MsgSocket>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(Connect());
    }
    ASSERT_TRUE(mOutput.WaitForText("server pipe start:3\n"));
    const std::string printable(mName.begin(), mName.end());
    std::string expected;
    for (int i = 0; i <= 3; ++i) {
        expected +=
            "server pipe start:" + std::to_string(i) + "\nCreateNamedPipe:" + printable + "  Success!\n";
    }
    EXPECT_EQ(mOutput.Text(), expected);
}

TEST_F(IPCServerTest, ClientThatLeavesIsReportedAndDropped) {
    StartServer();
    auto staying = Connect();
    auto leaving = Connect();
    ASSERT_TRUE(mHandler.WaitForConnected(2));
    leaving.reset();
    ASSERT_TRUE(mOutput.WaitForText("<OnFailed erroCode: 109>\n"));
    ASSERT_TRUE(mHandler.seen.WaitFor([](const ServerSeen& s) { return s.failures.size() == 1; }));
    // Taken off the list and freed once its threads are done.
    const auto connected = mHandler.seen.Get().connected;
    Broadcast("still here", "");
    EXPECT_EQ(Receive(*staying), DataFrame("still here"));
    EXPECT_FALSE(connected[0].expired());
    mServer.reset();  // waits for every channel, including the one that failed
    EXPECT_TRUE(connected[1].expired());
    EXPECT_EQ(mHandler.seen.Get().failures, std::vector<uint32_t>{platform::kErrBrokenPipe});
}

TEST_F(IPCServerTest, HelloAtOnceGetsTheBroadcastItTriggers) {
    mHandler.onMessage = [this](IIPC*, const std::string& text) {
        if (text == "hello") {
            Broadcast("welcome", "");
        }
    };
    StartServer();
    for (int i = 0; i < 5; ++i) {
        auto client = Connect();
        Send(*client, DataFrame("hello"));  // before the server has even called OnConnected
        EXPECT_EQ(Receive(*client), DataFrame("welcome"));
    }
}

TEST_F(IPCServerTest, DestroyingTheServerEndsEveryChannelQuietly) {
    StartServer();
    auto a = Connect();
    auto b = Connect();
    ASSERT_TRUE(mHandler.WaitForConnected(2));
    mServer.reset();
    for (auto* c : {a.get(), b.get()}) {
        std::vector<uint8_t> got;
        EXPECT_EQ(RecvWithin(*c, got), platform::kErrBrokenPipe);
    }
    EXPECT_TRUE(mHandler.seen.Get().failures.empty());
    for (const auto& weak : mHandler.seen.Get().connected) {
        EXPECT_TRUE(weak.expired());
    }
    std::unique_ptr<platform::MsgSocket> none;
    EXPECT_EQ(platform::ConnectPipe(mPath, 0, none), platform::ConnectResult::kAbsent);
}

TEST_F(IPCServerTest, SecondServerOnALiveNameFails) {
#ifdef _WIN32
    if (testing_support::RunningUnderWine()) {
        GTEST_SKIP() << "Wine does not enforce FILE_FLAG_FIRST_PIPE_INSTANCE; needs real Windows";
    }
#endif
    StartServer();
    RecordingServerHandler other;
    auto second = IPCServer::Create(&other, mName);
    ASSERT_TRUE(mOutput.WaitForText("CreateNamedPipe  failed!\n"));
    second.reset();
    auto client = Connect();  // the first one still serves
    ASSERT_TRUE(mHandler.WaitForConnected(1));
    EXPECT_TRUE(other.seen.Get().connected.empty());
}

#ifdef _WIN32
TEST_F(IPCServerTest, OnlyRootAndLoggedOnUsersMayConnect) {
    GTEST_SKIP() << "another user's process needs real Windows: under Wine every process runs as one user and "
                    "no pipe DACL is enforced";
}
#else
// Exit codes of the client that runs as nobody.
constexpr int kChildSawEndOfFile = 20;
constexpr int kChildGotData = 21;
constexpr int kChildFailed = 22;

// In the forked child: only async-signal-safe calls.
[[noreturn]] void RunAsNobodyClient(const sockaddr_un& addr) {
    alarm(30);
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
        _exit(kChildFailed);
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        _exit(kChildFailed);
    }
    char buf[64];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    _exit(n == 0 ? kChildSawEndOfFile : n > 4 ? kChildGotData : kChildFailed);
}

TEST_F(IPCServerTest, OnlyRootAndLoggedOnUsersMayConnect) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "acting as another user needs root";
    }
    const std::string sessions = mDir.Path() + "/sessions.json";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, mPath.c_str(), sizeof addr.sun_path - 1);

    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "nobody has a session" : "nobody has no session");
        std::ofstream(sessions, std::ios::trunc)
            << (listed ? R"([{"id": "c1", "uid": 65534, "state": "active", "class": "user"}])"
                       : R"([{"id": "c1", "uid": 1000, "state": "active", "class": "user"}])");
        setenv("ORVANE_SESSIONS_FILE", sessions.c_str(), 1);
        mHandler.seen.Update([](ServerSeen& s) { s = ServerSeen(); });
        mOutput.Clear();
        StartServer();
        unsetenv("ORVANE_SESSIONS_FILE");

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RunAsNobodyClient(addr);
        }
        if (listed) {
            ASSERT_TRUE(mHandler.WaitForConnected(1));
            Broadcast("hi", "");
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), listed ? kChildGotData : kChildSawEndOfFile);

        if (!listed) {
            // The accept loop handles one client after another: once root is admitted, the refused peer is
            // done.
            auto root = Connect();
            ASSERT_TRUE(mHandler.WaitForConnected(1));
            EXPECT_EQ(mHandler.seen.Get().connected.size(), 1u);
            Broadcast("only root", "");
            EXPECT_EQ(Receive(*root), DataFrame("only root"));
        }
        mServer.reset();
    }
}

#endif

}  // namespace
