// The fake's own wire behaviour, checked with a raw socket client against the byte vectors of the account
// protocol.
#include "tools/fake-account-service/FakeAccountService.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace fake_account {
namespace {

using std::chrono::milliseconds;
constexpr milliseconds kDeadline{5000};

std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

class RawClient {
  public:
    explicit RawClient(const std::string& path) {
        mFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
        mConnected = ::connect(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    }
    ~RawClient() { ::close(mFd); }
    bool connected() const { return mConnected; }
    void Send(const std::string& hex) {
        const std::string bytes = Unhex(hex);
        ASSERT_EQ(::send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // One message, or "EOF", or "TIMEOUT".
    std::string Receive() {
        pollfd p{mFd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kDeadline.count())) != 1) {
            return "TIMEOUT";
        }
        char buf[4096];
        const ssize_t n = ::recv(mFd, buf, sizeof(buf), 0);
        if (n <= 0) {
            return "EOF";
        }
        return std::string(buf, static_cast<size_t>(n));
    }

  private:
    int mFd = -1;
    bool mConnected = false;
};

class FakeAccountServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fake-account-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        mDir = tmpl;
        mService = std::make_unique<FakeAccountService>(mDir + "/" + kAccountPipeName);
        ASSERT_TRUE(mService->Start());
    }
    void TearDown() override {
        mService.reset();
        ::rmdir(mDir.c_str());
    }

    std::string mDir;
    std::unique_ptr<FakeAccountService> mService;
};

TEST_F(FakeAccountServiceTest, AnswersTheSignInChainWithTheAgreedBytes) {
    RawClient client(mService->SocketPath());
    ASSERT_TRUE(client.connected());
    client.Send("01 00 00 00");
    client.Send("00 00 00 00 A2 01 02 08 14");
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 AA 01 02 10 01"));
    client.Send("00 00 00 00 82 01 0B 08 14 12 05 70 63 73 73 6F 2A 00");
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 8A 01 0B 12 05 70 63 73 73 6F 1A 02 73 74"));
    client.Send("00 00 00 00 3A 18 08 14 20 01 2A 05 70 63 73 73 6F 32 03 31 32 33 3A 01 73 4A 01 31 50 01");
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 42 0B 12 02 41 54 40 A0 38 4A 02 44 31"));

    ASSERT_TRUE(mService->WaitForCase(kAuthInfoRequest, 1, kDeadline));
    const auto frames = mService->Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(frames[0].isName);
    EXPECT_EQ(frames[0].name, "");
    EXPECT_EQ(frames[1].commandCase, kLogonInfoRequest);
    EXPECT_EQ(VarintField(frames[1].fields, 1), 20u);
    EXPECT_EQ(StringField(frames[2].fields, 2), "pcsso");
    EXPECT_EQ(StringField(frames[3].fields, 6), "123");
    EXPECT_EQ(VarintField(frames[3].fields, 10), 1u);
    EXPECT_EQ(frames[3].connection, 1u);
}

TEST_F(FakeAccountServiceTest, ConfiguredAnswers) {
    mService->SetLoggedOn(false);
    ServiceTokenAnswer wrongSid;
    wrongSid.echoSid = false;
    wrongSid.sid = "other";
    mService->SetServiceToken(wrongSid);
    AuthInfoAnswer error;
    error.errorCode = 7;
    error.accessToken.clear();
    error.deviceId.clear();
    error.expiresIn = 0;
    mService->SetAuthInfo(error);

    RawClient client(mService->SocketPath());
    ASSERT_TRUE(client.connected());
    client.Send("00 00 00 00 A2 01 02 08 14");
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 AA 01 00"));
    client.Send("00 00 00 00 82 01 07 08 14 12 03 61 62 63");
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 8A 01 0B 12 05 6F 74 68 65 72 1A 02 73 74"));
    client.Send("00 00 00 00 3A 00");
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 42 04 0A 02 10 07"));
    client.Send("00 00 00 00 7A 00");  // elevation: no answer; the next request is still answered in order
    client.Send("00 00 00 00 B2 01 00");
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 BA 01 00"));

    mService->SetResponder(kLogonInfoRequest, [](const ReceivedFrame&) {
        return std::vector<std::string>{LoginNotification(0), LogonInfoReply({true, 9})};
    });
    client.Send("00 00 00 00 A2 01 00");
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 22 00"));
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 AA 01 06 0A 02 10 09 10 01"));
}

TEST_F(FakeAccountServiceTest, NotificationsDropsAndRestarts) {
    RawClient client(mService->SocketPath());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(mService->WaitForOpenConnections(1, kDeadline));
    EXPECT_EQ(mService->SendLogout(3), 1u);
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 62 04 0A 02 10 03"));
    EXPECT_EQ(mService->SendLogin(), 1u);
    EXPECT_EQ(client.Receive(), Unhex("00 00 00 00 22 00"));

    mService->DropConnections();
    EXPECT_EQ(client.Receive(), "EOF");
    EXPECT_EQ(mService->OpenConnections(), 0u);
    RawClient second(mService->SocketPath());
    EXPECT_TRUE(second.connected());
    ASSERT_TRUE(mService->WaitForOpenConnections(1, kDeadline));

    mService->Stop();
    EXPECT_EQ(second.Receive(), "EOF");
    EXPECT_FALSE(RawClient(mService->SocketPath()).connected());
    ASSERT_TRUE(mService->Start());
    RawClient third(mService->SocketPath());
    ASSERT_TRUE(third.connected());
    third.Send("00 00 00 00 A2 01 00");
    EXPECT_EQ(third.Receive(), Unhex("00 00 00 00 AA 01 02 10 01"));
    EXPECT_EQ(mService->AcceptedConnections(), 3u);
}

TEST_F(FakeAccountServiceTest, RecordsEveryMessageEvenWhenItIsNoEnvelope) {
    RawClient client(mService->SocketPath());
    ASSERT_TRUE(client.connected());
    client.Send("00 00");           // shorter than a frame header
    client.Send("00 00 00 00 FF");  // not an envelope
    client.Send("01 00 03 00 61 62 63");
    ASSERT_TRUE(mService->WaitForFrames([](const auto& f) { return f.size() == 3; }, kDeadline));
    const auto frames = mService->Frames();
    EXPECT_EQ(frames[0].commandCase, -1);
    EXPECT_EQ(frames[1].commandCase, -1);
    EXPECT_EQ(frames[1].payload, Unhex("FF"));
    EXPECT_EQ(frames[2].name, "abc");
}

TEST_F(FakeAccountServiceTest, StopCutsAnAnswerDelayShort) {
    mService->SetAnswerDelay(milliseconds(60000));
    RawClient client(mService->SocketPath());
    ASSERT_TRUE(client.connected());
    client.Send("00 00 00 00 A2 01 00");
    ASSERT_TRUE(mService->WaitForCase(kLogonInfoRequest, 1, kDeadline));
    mService->Stop();  // returns at once; the test's own timeout catches a wait that is not cut short
    EXPECT_EQ(client.Receive(), "EOF");
}

}  // namespace
}  // namespace fake_account
