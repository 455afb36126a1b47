#include "Sources/IPCClient.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstring>

#include "Sources/testing/GuardedState.h"
#include "Sources/testing/PipeTestSupport.h"

namespace {

using testing_support::AsText;
using testing_support::GuardedState;
using testing_support::OutputCapture;
using testing_support::RawServer;
using testing_support::RecvWithin;
using testing_support::ScopedPipeDir;
using testing_support::UniquePipeName;

struct ClientSeen {
    int connected = 0;
    int disconnected = 0;
    std::vector<uint32_t> errorsAtDisconnect;
    std::vector<bool> channelClearedAtDisconnect;
    std::vector<std::string> messages;
};

// Behaves as the account client does: reconnects on every disconnection.
class TestClientHandler : public ClientPipeHandler {
  public:
    void OnMessage(IIPC*, const uint8_t* data, uint32_t length) override {
        const std::string text(reinterpret_cast<const char*>(data), length);
        seen.Update([&](ClientSeen& s) { s.messages.push_back(text); });
    }
    void OnConnected(IIPC*) override {
        seen.Update([](ClientSeen& s) { ++s.connected; });
    }
    void OnDisconnected(IIPC*) override {
        const bool cleared = GetConnector()->GetChannel() == nullptr;
        const uint32_t error = GetLastError();
        seen.Update([&](ClientSeen& s) {
            ++s.disconnected;
            s.errorsAtDisconnect.push_back(error);
            s.channelClearedAtDisconnect.push_back(cleared);
        });
        GetConnector()->StartConnectThread();
    }

    bool WaitFor(bool (*pred)(const ClientSeen&),
                 std::chrono::milliseconds timeout = testing_support::kDefaultWaitMs) {
        return seen.WaitFor(pred, timeout);
    }

    GuardedState<ClientSeen> seen;
};

class IPCClientTest : public ::testing::Test {
  protected:
    std::string WaitLine() const {
        return "WaitNamedPipe:" + std::string(mName.begin(), mName.end()) + "  error\n";
    }
    static std::string Receive(platform::MsgSocket& s) {
        std::vector<uint8_t> got;
        EXPECT_EQ(RecvWithin(s, got), 0u);
        return AsText(got);
    }

    ScopedPipeDir mDir;
    OutputCapture mOutput;
    const std::wstring mName = UniquePipeName("client");
    std::shared_ptr<TestClientHandler> mHandler = std::make_shared<TestClientHandler>();
};

TEST_F(IPCClientTest, FindsAServerThatAppearsLate) {
    auto connector = std::make_unique<ClientPipeConnector>(mName, mHandler);
    EXPECT_EQ(mHandler->GetConnector(), connector.get());
    ASSERT_TRUE(connector->StartConnectThread());
    EXPECT_FALSE(connector->StartConnectThread());  // one connect thread at a time
    ASSERT_TRUE(mOutput.WaitForText(WaitLine()));
    EXPECT_EQ(connector->GetChannel(), nullptr);

    RawServer server(mName);
    ASSERT_TRUE(server.Listening());
    // The next attempt comes about a second after the last.
    ASSERT_TRUE(
        mHandler->WaitFor([](const ClientSeen& s) { return s.connected == 1; }, std::chrono::seconds(3)));
    auto accepted = server.Accepted(0);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(Receive(*accepted), std::string({1, 0, 0, 0}));  // the name frame comes first

    auto channel = connector->GetChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(connector->IsConnecting());
    channel->Send("req", 3);
    EXPECT_EQ(Receive(*accepted), std::string({0, 0, 0, 0}) + "req");
    const std::string answer = std::string({0, 0, 0, 0}) + "answer";
    ASSERT_EQ(accepted->Send(answer.data(), answer.size()), 0u);
    ASSERT_TRUE(mHandler->WaitFor([](const ClientSeen& s) { return s.messages.size() == 1; }));
    EXPECT_EQ(mHandler->seen.Get().messages[0], "answer");

    // The owner's own release is no disconnection.
    connector.reset();
    std::vector<uint8_t> got;
    EXPECT_EQ(RecvWithin(*accepted, got), platform::kErrBrokenPipe);
    EXPECT_EQ(mHandler->seen.Get().disconnected, 0);
    EXPECT_EQ(mHandler->GetConnector(), nullptr);
}

TEST_F(IPCClientTest, ReconnectsAfterTheServerRestarts) {
    auto connector = std::make_unique<ClientPipeConnector>(mName, mHandler, "abc");
    auto first = std::make_unique<RawServer>(mName);
    ASSERT_TRUE(connector->StartConnectThread());
    ASSERT_TRUE(mHandler->WaitFor([](const ClientSeen& s) { return s.connected == 1; }));
    EXPECT_EQ(Receive(*first->Accepted(0)), std::string({1, 0, 3, 0}) + "abc");

    first.reset();  // the server goes, and its connection with it
    ASSERT_TRUE(mHandler->WaitFor([](const ClientSeen& s) { return s.disconnected == 1; }));
    const ClientSeen seen = mHandler->seen.Get();
    EXPECT_TRUE(seen.errorsAtDisconnect[0] == platform::kErrBrokenPipe ||
                seen.errorsAtDisconnect[0] == platform::kErrNoData ||
                seen.errorsAtDisconnect[0] == platform::kErrPipeNotConnected);
    EXPECT_TRUE(seen.channelClearedAtDisconnect[0]);

    RawServer second(mName);
    ASSERT_TRUE(second.Listening());
    ASSERT_TRUE(
        mHandler->WaitFor([](const ClientSeen& s) { return s.connected == 2; }, std::chrono::seconds(3)));
    EXPECT_EQ(Receive(*second.Accepted(0)), std::string({1, 0, 3, 0}) + "abc");
    EXPECT_NE(connector->GetChannel(), nullptr);
    EXPECT_EQ(mHandler->seen.Get().disconnected, 1);
}

TEST_F(IPCClientTest, DestroyedWhileConnecting) {
    auto connector = std::make_unique<ClientPipeConnector>(mName, mHandler);
    ASSERT_TRUE(connector->StartConnectThread());
    EXPECT_TRUE(connector->IsConnecting());
    ASSERT_TRUE(mOutput.WaitForText(WaitLine()));
    connector.reset();  // stops the connect thread in its pause and joins it
    EXPECT_EQ(mHandler->seen.Get().connected, 0);
}

TEST_F(IPCClientTest, DisconnectsInsideAConnectionReportInOrder) {
    // A server that hangs up at once: OnDisconnected still follows OnConnected, and the reconnect works.
    RawServer server(mName);
    auto connector = std::make_unique<ClientPipeConnector>(mName, mHandler);
    ASSERT_TRUE(connector->StartConnectThread());
    auto accepted = server.Accepted(0);
    ASSERT_NE(accepted, nullptr);
    accepted->Shutdown();
    ASSERT_TRUE(
        mHandler->WaitFor([](const ClientSeen& s) { return s.connected == 2; }, std::chrono::seconds(5)));
    const ClientSeen seen = mHandler->seen.Get();
    EXPECT_EQ(seen.disconnected, 1);
    EXPECT_TRUE(seen.channelClearedAtDisconnect[0]);
}

#ifdef _WIN32
TEST_F(IPCClientTest, NeverTalksToAServerOfAnotherUser) {
    GTEST_SKIP() << "another user's process needs real Windows: under Wine every process runs as one user and "
                    "no pipe DACL is enforced";
}
#else
// Exit codes of the server that runs as nobody.
constexpr int kChildSawEndOfFile = 20;
constexpr int kChildGotData = 21;
constexpr int kChildFailed = 22;

// In the forked child: only async-signal-safe calls. Bound as root, listening as nobody: the kernel records
// the listener's credentials at listen().
[[noreturn]] void RunAsNobodyServer(const sockaddr_un& addr) {
    alarm(30);
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        _exit(kChildFailed);
    }
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0 || listen(fd, 4) != 0) {
        _exit(kChildFailed);
    }
    // Two attempts of the client, each closed without a frame.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int conn = accept(fd, nullptr, nullptr);
        if (conn < 0) {
            _exit(kChildFailed);
        }
        char buf[64];
        const ssize_t n = recv(conn, buf, sizeof buf, 0);
        if (n != 0) {
            _exit(n > 0 ? kChildGotData : kChildFailed);
        }
        close(conn);
    }
    _exit(kChildSawEndOfFile);
}

TEST_F(IPCClientTest, NeverTalksToAServerOfAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "acting as another user needs root";
    }
    const std::string path = platform::PipePathFromName(mName);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RunAsNobodyServer(addr);
    }
    auto connector = std::make_unique<ClientPipeConnector>(mName, mHandler);
    ASSERT_TRUE(connector->StartConnectThread());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Closed without a single frame, not even the name.
    EXPECT_EQ(WEXITSTATUS(status), kChildSawEndOfFile);
    connector.reset();
    EXPECT_EQ(mHandler->seen.Get().connected, 0);
    // Said once for the two refusals of the same server, not on every retry.
    const std::string refusal =
        "server uid 65534 is neither root nor " + std::to_string(geteuid()) + ", not trusted\n";
    const std::string text = mOutput.Text();
    const size_t first = text.find(refusal);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(refusal, first + 1), std::string::npos) << text;
}

#endif

}  // namespace
