#include "platform/msg_pipe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace platform {
namespace {

// A private 0755 directory that ORVANE_PIPE_DIR names while the test runs.
class MsgPipeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/orvane-msgpipe-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mDir = tmpl;
        chmod(mDir.c_str(), 0755);
        setenv("ORVANE_PIPE_DIR", mDir.c_str(), 1);
        signal(SIGPIPE, SIG_DFL);  // a send that raised SIGPIPE would end the test binary
    }
    void TearDown() override {
        unsetenv("ORVANE_PIPE_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    static std::pair<std::unique_ptr<MsgSocket>, std::unique_ptr<MsgSocket>> Pair() {
        int sv[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
        return {std::make_unique<MsgSocket>(sv[0]), std::make_unique<MsgSocket>(sv[1])};
    }

    std::string mDir;
};

TEST_F(MsgPipeTest, PipePathFromName) {
    struct Case {
        std::wstring name;
        std::string path;  // relative to the pipe directory; empty: refused
    };
    const Case cases[] = {
        {L"\\\\.\\pipe\\B582BD8E-707D-4B6A-A7DF-15819DB2C13C", "B582BD8E-707D-4B6A-A7DF-15819DB2C13C"},
        {L"\\\\.\\pipe\\a.b_c-9", "a.b_c-9"},
        {L"\\\\.\\pipe\\", ""},
        {L"\\\\.\\pipe\\a/b", ""},
        {L"\\\\.\\pipe\\..\\x", ""},
        {L"\\\\.\\pipe\\a b", ""},
        {L"\\\\.\\pipe\\\u00e9", ""},
        {L"\\\\.\\Pipe\\abc", ""},
        {L"abc", ""},
        {L"\\\\.\\pipe\\" + std::wstring(120, L'x'), ""},  // longer than an AF_UNIX address
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(PipePathFromName(c.name), c.path.empty() ? std::string() : mDir + "/" + c.path);
    }
    unsetenv("ORVANE_PIPE_DIR");
    EXPECT_EQ(PipePathFromName(L"\\\\.\\pipe\\abc"), "/run/orvane-push/abc");
}

TEST_F(MsgPipeTest, ConnectTellsAbsentFromBusy) {
    const std::string path = mDir + "/busy";
    std::unique_ptr<MsgSocket> out;
    EXPECT_EQ(ConnectPipe(path, 0, out), ConnectResult::kAbsent);

    auto listener = MsgListener::Listen(path);
    ASSERT_NE(listener, nullptr);
    // Nobody accepts: fill the queue until a connect finds it full.
    std::vector<std::unique_ptr<MsgSocket>> pending;
    ConnectResult result = ConnectResult::kConnected;
    for (int i = 0; i < 4 * kPipeListenBacklog && result == ConnectResult::kConnected; ++i) {
        std::unique_ptr<MsgSocket> s;
        result = ConnectPipe(path, 0, s);
        if (s) {
            pending.push_back(std::move(s));
        }
    }
    EXPECT_EQ(result, ConnectResult::kBusy);
    EXPECT_EQ(ConnectPipe(path, 100, out), ConnectResult::kBusy);  // the wait passes, still full

    std::unique_ptr<MsgSocket> accepted;
    ASSERT_EQ(listener->Accept(accepted), MsgListener::AcceptResult::kAccepted);
    EXPECT_EQ(ConnectPipe(path, kPipeBusyWaitMs, out), ConnectResult::kConnected);

    listener.reset();  // the socket file goes with the listener
    EXPECT_EQ(ConnectPipe(path, 0, out), ConnectResult::kAbsent);
}

TEST_F(MsgPipeTest, ListenReplacesOnlyDeadSockets) {
    const std::string path = mDir + "/stale";
    {
        // A socket file that nobody listens on any more: what a crashed server leaves.
        int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        close(fd);
    }
    std::unique_ptr<MsgSocket> out;
    EXPECT_EQ(ConnectPipe(path, 0, out), ConnectResult::kAbsent);
    auto first = MsgListener::Listen(path);
    ASSERT_NE(first, nullptr);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);

    EXPECT_EQ(MsgListener::Listen(path), nullptr);  // a live server keeps its name
    EXPECT_EQ(ConnectPipe(path, 0, out), ConnectResult::kConnected);

    const std::string file = mDir + "/plain";
    std::ofstream(file) << "x";
    EXPECT_EQ(MsgListener::Listen(file), nullptr);  // never removes what is not a socket
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(MsgPipeTest, ListenRefusesUnsafeDirectories) {
    const std::string open = mDir + "/open";
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    chmod(open.c_str(), 0777);
    EXPECT_EQ(MsgListener::Listen(open + "/p"), nullptr);

    const std::string made = mDir + "/made";
    auto listener = MsgListener::Listen(made + "/p");
    ASSERT_NE(listener, nullptr);
    struct stat st;
    ASSERT_EQ(stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(MsgPipeTest, MessagesKeepTheirBoundaries) {
    auto [a, b] = Pair();
    const std::vector<uint8_t> big(kPipeReadBytes + 1, 0x5A);
    ASSERT_EQ(a->Send("", 0), 0u);
    ASSERT_EQ(a->Send("abc", 3), 0u);
    ASSERT_EQ(a->Send(big.data(), big.size()), 0u);
    ASSERT_EQ(a->Send("z", 1), 0u);

    std::vector<uint8_t> got{1, 2};
    ASSERT_EQ(b->Recv(got), 0u);
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(b->Recv(got), 0u);
    EXPECT_EQ(got, std::vector<uint8_t>({'a', 'b', 'c'}));
    // An oversize message comes out as a full slice and then the rest.
    ASSERT_EQ(b->Recv(got), 0u);
    EXPECT_EQ(got.size(), kPipeReadBytes);
    ASSERT_EQ(b->Recv(got), 0u);
    EXPECT_EQ(got, std::vector<uint8_t>({0x5A}));
    ASSERT_EQ(b->Recv(got), 0u);
    EXPECT_EQ(got, std::vector<uint8_t>({'z'}));
}

TEST_F(MsgPipeTest, EndOfFileAfterQueuedMessagesEvenBehindAnEmptyOne) {
    auto [a, b] = Pair();
    ASSERT_EQ(a->Send("", 0), 0u);
    ASSERT_EQ(a->Send("data", 4), 0u);
    a.reset();  // the peer closes with both still queued

    std::vector<uint8_t> got;
    ASSERT_EQ(b->Recv(got), 0u);
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(b->Recv(got), 0u);
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(b->Recv(got), kErrBrokenPipe);
    EXPECT_EQ(b->Recv(got), kErrBrokenPipe);
}

TEST_F(MsgPipeTest, PeerLossAndOwnShutdownCodes) {
    {
        auto [a, b] = Pair();
        b.reset();
        EXPECT_EQ(a->Send("x", 1), kErrNoData);  // EPIPE, and no SIGPIPE
    }
    {
        // The peer closed with our message unread: the first receive sees a reset.
        auto [a, b] = Pair();
        ASSERT_EQ(a->Send("x", 1), 0u);
        b.reset();
        std::vector<uint8_t> got;
        EXPECT_EQ(a->Recv(got), kErrBrokenPipe);
    }
    {
        auto [a, b] = Pair();
        a->Shutdown();
        std::vector<uint8_t> got;
        EXPECT_EQ(a->Recv(got), kErrInvalidHandle);
        EXPECT_EQ(a->Send("x", 1), kErrInvalidHandle);
        EXPECT_EQ(b->Recv(got), kErrBrokenPipe);  // the peer sees end of file
    }
}

TEST_F(MsgPipeTest, ShutdownWakesBlockedThreads) {
    auto [quiet, unused] = Pair();
    auto [full, unread] = Pair();
    auto listener = MsgListener::Listen(mDir + "/wake");
    ASSERT_NE(listener, nullptr);
    uint32_t recvResult = 0;
    uint32_t sendResult = 0;
    MsgListener::AcceptResult acceptResult = MsgListener::AcceptResult::kAccepted;
    // Each thread ends only through the shutdown of its socket: nothing is ever sent to quiet, nobody reads
    // what full sends (its sends block once the peer's queue is full), and nobody connects to the listener.
    std::thread reader([&, s = quiet.get()] {
        std::vector<uint8_t> got;
        recvResult = s->Recv(got);
    });
    std::thread writer([&, s = full.get()] {
        while ((sendResult = s->Send("0123456789", 10)) == 0) {
        }
    });
    std::thread acceptor([&, l = listener.get()] {
        std::unique_ptr<MsgSocket> none;
        acceptResult = l->Accept(none);
    });
    quiet->Shutdown();
    full->Shutdown();
    listener->Shutdown();
    reader.join();
    writer.join();
    acceptor.join();
    EXPECT_EQ(recvResult, kErrInvalidHandle);
    EXPECT_EQ(sendResult, kErrInvalidHandle);
    EXPECT_EQ(acceptResult, MsgListener::AcceptResult::kStopped);
}

TEST_F(MsgPipeTest, OversizeSendIsDroppedAndTheSocketGoesOn) {
    auto [a, b] = Pair();
    int sndbuf = 0;
    socklen_t len = sizeof sndbuf;
    getsockopt(a->Fd(), SOL_SOCKET, SO_SNDBUF, &sndbuf, &len);
    std::vector<uint8_t> huge(static_cast<size_t>(sndbuf) + 1);
    EXPECT_EQ(a->Send(huge.data(), huge.size()), kErrNotSent);
    EXPECT_EQ(a->Send("ok", 2), 0u);
    std::vector<uint8_t> got;
    ASSERT_EQ(b->Recv(got), 0u);
    EXPECT_EQ(got.size(), 2u);
    // The largest message the socket names as passable does pass, whole.
    huge.resize(a->MaxMessageBytes());
    EXPECT_EQ(a->Send(huge.data(), huge.size()), 0u);
    ASSERT_EQ(b->RecvWhole(got), 0u);
    EXPECT_EQ(got.size(), huge.size());
}

TEST_F(MsgPipeTest, ConnectedSocketsCarryLargeFramesAndPeerCredentials) {
    const std::string path = mDir + "/big";
    auto listener = MsgListener::Listen(path);
    ASSERT_NE(listener, nullptr);
    std::unique_ptr<MsgSocket> client;
    ASSERT_EQ(ConnectPipe(path, kPipeBusyWaitMs, client), ConnectResult::kConnected);
    std::unique_ptr<MsgSocket> server;
    ASSERT_EQ(listener->Accept(server), MsgListener::AcceptResult::kAccepted);

    auto peer = server->Peer();
    ASSERT_TRUE(peer.has_value());
    EXPECT_EQ(peer->uid, geteuid());
    EXPECT_EQ(peer->pid, getpid());

    // Larger than the default send buffer allows.
    const std::vector<uint8_t> frame(400000, 7);
    ASSERT_EQ(client->Send(frame.data(), frame.size()), 0u);
    size_t total = 0;
    std::vector<uint8_t> got;
    while (total < frame.size()) {
        ASSERT_EQ(server->Recv(got), 0u);
        ASSERT_LE(got.size(), kPipeReadBytes);
        total += got.size();
    }
    EXPECT_EQ(total, frame.size());
}

}  // namespace
}  // namespace platform
