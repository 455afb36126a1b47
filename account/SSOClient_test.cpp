// The account client against the fake account service over a real socket.
#include "account/SSOClient.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "account/testing/AccountFixture.h"
#include "tools/fake-account-service/ProtoWire.h"

namespace sso {
namespace {

using account_testing::AccountServiceTest;
using account_testing::EventLog;
using account_testing::Hex;
using account_testing::kDefaultWaitMs;
using fake_account::Envelope;
using fake_account::WireWriter;
namespace fa = fake_account;

const char* const kLocal = "failed=0 code=1";

// Every request kind while the pipe is down: the callback runs before the call returns, with the
// not-connected result and an empty record.
void ExpectLocalReplies(SSOClient& client, EventLog& log) {
    struct Case {
        std::function<void()> request;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {[&] { client.GetAccountInfo(log.Account("account")); },
         "account failed=0 code=1 token= user= cuser= st= sid= ssecurity= nonce= items=[]"},
        {[&] { client.Login(log.Account("login")); },
         "login failed=0 code=1 token= user= cuser= st= sid= ssecurity= nonce= items=[]"},
        {[&] { client.LoginEx(log.Account("login")); },
         "login failed=0 code=1 token= user= cuser= st= sid= ssecurity= nonce= items=[]"},
        {[&] { client.Logout(log.Account("logout")); },
         "logout failed=0 code=1 token= user= cuser= st= sid= ssecurity= nonce= items=[]"},
        {[&] { client.LogoutEx(log.Account("logout")); },
         "logout failed=0 code=1 token= user= cuser= st= sid= ssecurity= nonce= items=[]"},
        {[&] { client.GetUserInfo(true, log.User()); }, "user failed=0 code=1 nick= id= icon= st="},
        {[&] { client.GetUserInfoWithServiceToken(log.User(), "s", "d", "f", "r"); },
         "user failed=0 code=1 nick= id= icon= st="},
        {[&] { client.GetAuthInfo(log.Auth("auth"), 20, "pcsso", "id", "secret", true, "", "1"); },
         "auth failed=0 code=1 at= rt= scope= mac=/ open= expires=0 device="},
        {[&] {
             client.GetBusinessAuthInfo("b", {{"d", "v"}}, log.Auth("auth"));
         },
         "auth failed=0 code=1 at= rt= scope= mac=/ open= expires=0 device="},
        {[&] { client.RefreshAuthInfo(log.Auth("refresh"), "s", "id", "secret", "r", "1"); },
         "refresh failed=0 code=1 at= rt= scope= mac=/ open= expires=0 device="},
        {[&] { client.RefreshBusinessAuthInfo("b", "rt", log.Auth("refresh")); },
         "refresh failed=0 code=1 at= rt= scope= mac=/ open= expires=0 device="},
        {[&] { client.SetAccountInfo(AccountInfo(), 20, log.Flag("set")); }, "set false"},
        {[&] { client.GetServiceToken("pcsso", log.Service("st"), "", "", "r"); },
         "st failed=0 code=1 sid= token="},
        {[&] { client.RefreshServiceToken("pcsso", log.Service("rst"), "", "", "r"); },
         "rst failed=0 code=1 sid= token="},
        {[&] { client.RefreshServiceTokenByUrl(log.Account("byurl"), "pcsso", "u"); },
         "byurl failed=0 code=1 token= user= cuser= st= sid= ssecurity= nonce= items=[]"},
        {[&] { client.GetLogonInfo(log.Logon()); }, "logon failed=0 code=1 on=0"},
        {[&] { client.GetCUserIdInfo(log.CUserId()); }, "cuser failed=0 code=1 id="},
        {[&] { client.GetSecurityInfo("pcsso", log.Service("sec")); }, "sec failed=0 code=1 sid= token="},
    };
    for (const auto& c : cases) {
        log.Clear();
        c.request();
        EXPECT_EQ(log.All(), std::vector<std::string>{c.reply});
    }
    log.Clear();
    client.Elevation(u"x");  // lost without notice
    client.GetLogonInfo(nullptr);
    EXPECT_TRUE(log.All().empty());
}

TEST(SSOClientLocalTest, EveryRequestIsAnsweredAtOnceBeforeStart) {
    EventLog log;
    SSOClient client;
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.GetCallerId(), 0);
    ExpectLocalReplies(client, log);
}

TEST(SSOClientLocalTest, TableRequestsReplyThroughTheKeptEntry) {
    EventLog log;
    SSOClient client;
    client.GetServiceToken("a", log.Service("first"), "", "", "");
    client.GetServiceToken("a", nullptr, "", "", "");    // an empty callback keeps the entry and reaches it
    client.GetServiceToken("b", nullptr, "", "", "");    // nothing kept for b: nobody is told
    client.RefreshServiceTokenByUrl(nullptr, "a", "u");  // other table: nothing kept there
    EXPECT_EQ(log.All(), (std::vector<std::string>{"first failed=0 code=1 sid= token=",
                                                   "first failed=0 code=1 sid= token="}));
}

class SSOClientTest : public AccountServiceTest {
  protected:
    void TearDown() override {
        mClient.reset();
        AccountServiceTest::TearDown();
    }

    // Starts the client and waits until the service has its name frame.
    void Connect() {
        mClient->Start(mLog.Flag("connected"));
        ASSERT_TRUE(mLog.WaitFor("connected true"));
        ASSERT_TRUE(mService->WaitForFrames([](const auto& f) { return !f.empty(); }, kDefaultWaitMs));
        mLog.Clear();
    }

    // The payload of the last data frame the service received, once it holds `count` of them.
    std::string LastPayload(size_t count) {
        EXPECT_TRUE(mService->WaitForFrames(
            [&](const auto& frames) {
                size_t n = 0;
                for (const auto& f : frames) {
                    n += f.isName ? 0 : 1;
                }
                return n >= count;
            },
            kDefaultWaitMs));
        std::string last;
        for (const auto& f : mService->Frames()) {
            if (!f.isName) {
                last = f.payload;
            }
        }
        return last;
    }

    std::unique_ptr<SSOClient> mClient = std::make_unique<SSOClient>();
};

TEST_F(SSOClientTest, RequestsCarryTheirFieldsOnTheWire) {
    Connect();
    mClient->SetCallerId(20);
    AccountInfo record;
    record.token = u"t\u00e9";
    record.user_id = u"u";
    record.cuser_id = u"c";
    record.nonce = u"never sent";
    struct Case {
        std::function<void()> request;
        const char* payload;
    };
    const std::vector<Case> cases = {
        {[&] { mClient->GetLogonInfo(nullptr); }, "A2 01 02 08 14"},
        {[&] { mClient->GetAccountInfo(nullptr); }, "0A 04 08 14 10 01"},
        {[&] { mClient->Login(nullptr); }, "1A 02 08 14"},
        {[&] { mClient->LoginEx(nullptr); }, "1A 04 08 14 10 01"},
        {[&] { mClient->Logout(nullptr); }, "5A 02 08 14"},
        {[&] { mClient->LogoutEx(nullptr); }, "5A 04 08 14 10 01"},
        {[&] { mClient->GetUserInfo(true, nullptr); }, "2A 04 08 14 10 01"},
        {[&] { mClient->GetUserInfoWithServiceToken(nullptr, "s", "d", "f", "r"); },
         "2A 10 08 14 18 01 22 01 73 2A 01 64 32 01 66 3A 01 72"},
        // The caller id argument, not the stored one.
        {[&] { mClient->GetAuthInfo(nullptr, 7, "pcsso", "123", "s", true, "", "1"); },
         "3A 18 08 07 20 01 2A 05 70 63 73 73 6F 32 03 31 32 33 3A 01 73 4A 01 31 50 01"},
        {[&] {
             mClient->GetBusinessAuthInfo("b", {{"z", "2"}, {"d", "v"}}, nullptr);
         },
         "3A 15 08 14 12 01 62 1A 06 0A 01 64 12 01 76 1A 06 0A 01 7A 12 01 32"},
        {[&] { mClient->RefreshAuthInfo(nullptr, "s", "i", "x", "r", "1"); },
         "4A 13 08 14 20 01 2A 01 73 32 01 72 3A 01 69 42 01 78 52 01 31"},
        {[&] { mClient->RefreshBusinessAuthInfo("b", "rt", nullptr); }, "4A 09 08 14 12 01 62 1A 02 72 74"},
        {[&] { mClient->SetAccountInfo(record, 9, nullptr); },
         "6A 0D 08 09 12 03 74 C3 A9 1A 01 75 22 01 63"},
        {[&] { mClient->Elevation(u"\u6d4b"); }, "7A 05 12 03 E6 B5 8B"},
        {[&] { mClient->GetServiceToken("pcsso", nullptr, "d", "", "r"); },
         "82 01 0F 08 14 12 05 70 63 73 73 6F 1A 01 64 2A 01 72"},
        {[&] { mClient->RefreshServiceToken("pcsso", nullptr, "", "f", ""); },
         "92 01 0C 08 14 12 05 70 63 73 73 6F 22 01 66"},
        {[&] { mClient->RefreshServiceTokenByUrl(nullptr, "s", "u"); }, "D2 01 08 08 14 12 01 73 1A 01 75"},
        {[&] { mClient->GetCUserIdInfo(nullptr); }, "B2 01 02 08 14"},
        {[&] { mClient->GetSecurityInfo("s", nullptr); }, "C2 01 05 08 14 12 01 73"},
    };
    size_t sent = 0;
    for (const auto& c : cases) {
        c.request();
        EXPECT_EQ(Hex(LastPayload(++sent)), c.payload);
    }
    mClient->SetCallerId(0);
    mClient->GetLogonInfo(nullptr);
    EXPECT_EQ(Hex(LastPayload(++sent)), "A2 01 00");  // caller id 0 is not on the wire

    // The first frame of the connection was the empty name frame.
    EXPECT_EQ(Hex(mService->Frames().front().raw), "01 00 00 00");
}

TEST_F(SSOClientTest, ServiceTokensAreMatchedBySid) {
    mService->SetResponder(fa::kServicTokenRequest,
                           [](const fa::ReceivedFrame&) { return std::vector<std::string>{}; });
    Connect();
    mClient->GetServiceToken("a", mLog.Service("a"), "", "", "");
    mClient->GetServiceToken("b", mLog.Service("b"), "", "", "");
    ASSERT_TRUE(mService->WaitForCase(fa::kServicTokenRequest, 2, kDefaultWaitMs));

    const auto answer = [](const std::string& sid, const std::string& token, int32_t error) {
        return Envelope(fa::kServicTokenResponse,
                        fa::BaseRecord(error) + WireWriter().String(2, sid).String(3, token).Bytes());
    };
    mService->SendPayload(answer("other", "x", 0));  // nobody asked for it: dropped
    mService->SendPayload(answer("", "x", 0));       // no sid: dropped
    mService->SendPayload(answer("b", "tb", 0));
    mService->SendPayload(answer("a", "ta", 5));
    mService->SendPayload(answer("a", "ta2", 0));  // the entry stays: the same callable again
    ASSERT_TRUE(mLog.WaitForCount(3));
    // A refresh answer goes to the refresh table, where nothing is kept.
    mService->SendPayload(Envelope(fa::kRefreshServicTokenResponse, WireWriter().String(2, "a").Bytes()));
    mClient->GetLogonInfo(mLog.Logon());  // a fence: answered after everything above
    ASSERT_TRUE(mLog.WaitForCount(4));
    EXPECT_EQ(mLog.All(), (std::vector<std::string>{
                              "b failed=0 code=0 sid=b token=tb", "a failed=1 code=5 sid=a token=ta",
                              "a failed=0 code=0 sid=a token=ta2", "logon failed=0 code=0 on=1"}));
}

TEST_F(SSOClientTest, AuthInfoAnswers) {
    Connect();
    struct Case {
        fa::AuthInfoAnswer answer;
        const char* seen;
    };
    fa::AuthInfoAnswer full;
    full.refreshToken = "R";
    full.scope = "S";
    full.macKey = "K";
    full.macAlgorithm = "A";
    full.openId = "O";
    fa::AuthInfoAnswer error7;
    error7.errorCode = 7;
    fa::AuthInfoAnswer wraps;
    wraps.expiresIn = 4294967297;
    fa::AuthInfoAnswer negative;
    negative.expiresIn = 4294967295;
    fa::AuthInfoAnswer noDevice;
    noDevice.deviceId.clear();
    const std::vector<Case> cases = {
        {full, "auth failed=0 code=0 at=AT rt=R scope=S mac=K/A open=O expires=7200 device=D1"},
        {error7, "auth failed=1 code=7 at=AT rt= scope= mac=/ open= expires=7200 device=D1"},
        {wraps, "auth failed=0 code=0 at=AT rt= scope= mac=/ open= expires=1 device=D1"},
        {negative, "auth failed=0 code=0 at=AT rt= scope= mac=/ open= expires=-1 device=D1"},
        {noDevice, "auth failed=0 code=0 at=AT rt= scope= mac=/ open= expires=7200 device="},
    };
    for (const auto& c : cases) {
        mLog.Clear();
        mService->SetAuthInfo(c.answer);
        mClient->GetAuthInfo(mLog.Auth("auth"), 20, "pcsso", "123", "s", true, "", "1");
        ASSERT_TRUE(mLog.WaitForCount(1));
        EXPECT_EQ(mLog.All().front(), c.seen);
    }
    // The refresh answer has the same fields and its own callback.
    mLog.Clear();
    mService->SetResponder(fa::kRefreshAuthInfoRequest, [](const fa::ReceivedFrame&) {
        return std::vector<std::string>{
            Envelope(fa::kRefreshAuthInfoResponse, WireWriter().String(2, "X").Int64(8, -2).Bytes())};
    });
    mClient->RefreshAuthInfo(mLog.Auth("refresh"), "pcsso", "123", "s", "r", "1");
    ASSERT_TRUE(mLog.WaitForCount(1));
    EXPECT_EQ(mLog.All().front(), "refresh failed=0 code=0 at=X rt= scope= mac=/ open= expires=-2 device=");
}

TEST_F(SSOClientTest, OtherAnswersReachTheirCallbacks) {
    Connect();
    mClient->GetAccountInfo(mLog.Account("account"));
    mClient->GetUserInfo(false, mLog.User());
    mClient->GetCUserIdInfo(mLog.CUserId());
    mClient->GetSecurityInfo("s", mLog.Service("sec"));
    mClient->RefreshServiceTokenByUrl(mLog.Account("byurl"), "s", "u");
    mClient->SetAccountInfo(AccountInfo(), 20, mLog.Flag("set"));
    // The default answers first (all empty), in request order.
    ASSERT_TRUE(mLog.WaitForCount(6));
    mLog.Clear();

    const auto item = [](const std::string& name, const std::string& value) {
        return WireWriter().String(1, name).String(2, value).Bytes();
    };
    const std::vector<std::string> answers = {
        Envelope(fa::kAccountInfoResponse, WireWriter().String(2, "tok").String(3, "\xE6\xB5\x8B").Bytes()),
        Envelope(fa::kUserInfoResponse,
                 WireWriter().String(2, "n").String(3, "i").String(4, "c").String(5, "st").Bytes()),
        Envelope(fa::kCUserIdInfoResponse, fa::BaseRecord(4) + WireWriter().String(2, "hidden").Bytes()),
        Envelope(fa::kCUserIdInfoResponse, WireWriter().String(2, "cu").Bytes()),
        Envelope(fa::kSecurityInfoResponse,
                 fa::BaseRecord(-3) + WireWriter().String(2, "s").String(3, "x").Bytes()),
        Envelope(fa::kSecurityInfoResponse, WireWriter().String(2, "s").String(3, "sec").Bytes()),
        Envelope(fa::kRefreshServiceTokenByUrlResponse, WireWriter()
                                                            .String(2, "s")
                                                            .String(3, "uid")
                                                            .String(4, "cu")
                                                            .String(5, "st")
                                                            .String(6, "ss")
                                                            .String(7, "no")
                                                            .Message(8, item("k", "1"))
                                                            .Message(8, item("j", "x"))
                                                            .Message(8, item("k", "2"))
                                                            .Bytes()),
        Envelope(fa::kSetAccountInfoResponse, fa::BaseRecord(2)),
        Envelope(fa::kSetAccountInfoResponse, ""),
    };
    for (const auto& a : answers) {
        mService->SendPayload(a);
    }
    ASSERT_TRUE(mLog.WaitForCount(answers.size()));
    EXPECT_EQ(
        mLog.All(),
        (std::vector<std::string>{
            "account failed=0 code=0 token=tok user=<U+6D4B> cuser= st= sid= ssecurity= nonce= items=[]",
            "user failed=0 code=0 nick=n id=i icon=c st=st",
            "cuser failed=1 code=4 id=",
            "cuser failed=0 code=0 id=cu",
            "sec failed=1 code=-3 sid= token=",
            "sec failed=0 code=0 sid=s token=sec",
            "byurl failed=0 code=0 token= user= cuser=cu st=st sid=s ssecurity=ss nonce=no items=[ j=x k=2]",
            "set false",
            "set true",
        }));
}

TEST_F(SSOClientTest, FramesThatAreNoAnswerAreIgnored) {
    Connect();
    mClient->GetLogonInfo(mLog.Logon());
    ASSERT_TRUE(mLog.WaitForCount(1));
    mLog.Clear();
    mService->SendPayload(
        Envelope(fa::kLogonInfoRequest, WireWriter().Int32(1, 20).Bytes()));  // a request case
    mService->SendPayload("");                                                // no case
    mService->SendPayload(Envelope(fa::kLogonInfoResponse, "\x10"));          // truncated
    mService->SendPayload(
        Envelope(fa::kAuthInfoResponse, WireWriter().String(9, "\xFF").Bytes()));  // bad UTF-8
    mService->SendPayload(Envelope(28, ""));                                       // unknown member
    mService->SendRaw(std::string("\x00\x00", 2));                                 // no frame
    mService->SendRaw(std::string("\x01\x00\x00\x00", 4) +
                      Envelope(fa::kLogonInfoResponse, ""));  // name frame
    mService->SendPayload(fa::LogonInfoReply({false, 0}));
    ASSERT_TRUE(mLog.WaitForCount(1));
    // Only the last one was an answer; anything else would have called the logon callback first.
    EXPECT_EQ(mLog.All(), std::vector<std::string>{"logon failed=0 code=0 on=0"});
}

TEST_F(SSOClientTest, LoginAndLogoutNotifications) {
    Connect();
    mClient->RegisterLoginCallback(mLog.Flag("login-notify"));
    mClient->RegisterLogoutCallback(mLog.Flag("logout-notify"));
    mService->SendLogin();  // unsolicited: no request callback, the notification still fires
    mService->SendLogout();
    mService->SendLogout(3);
    ASSERT_TRUE(mLog.WaitForCount(3));
    EXPECT_EQ(mLog.All(),
              (std::vector<std::string>{"login-notify true", "logout-notify true", "logout-notify false"}));

    mLog.Clear();
    mService->SetResponder(fa::kLoginRequest, [](const fa::ReceivedFrame&) {
        return std::vector<std::string>{
            Envelope(fa::kLoginResponse, fa::BaseRecord(3) + WireWriter().String(2, "tk").Bytes())};
    });
    mClient->Login(mLog.Account("login"));
    ASSERT_TRUE(mLog.WaitForCount(2));
    EXPECT_EQ(mLog.All(),
              (std::vector<std::string>{
                  "login failed=1 code=3 token=tk user= cuser= st= sid= ssecurity= nonce= items=[]",
                  "login-notify false"}));

    // A second registration replaces the first.
    mLog.Clear();
    mClient->RegisterLoginCallback(mLog.Flag("second"));
    mClient->Logout(mLog.Account("logout"));
    ASSERT_TRUE(mLog.WaitForCount(2));
    mService->SendLogin();  // reaches the login callback still kept from Login above, then the notification
    ASSERT_TRUE(mLog.WaitForCount(4));
    EXPECT_EQ(
        mLog.All(),
        (std::vector<std::string>{
            "logout failed=0 code=0 token= user= cuser= st= sid= ssecurity= nonce= items=[]",
            "logout-notify true",
            "login failed=0 code=0 token= user= cuser= st= sid= ssecurity= nonce= items=[]", "second true"}));
}

TEST_F(SSOClientTest, ReconnectsAfterADropAndAfterARestart) {
    Connect();
    EXPECT_TRUE(mClient->IsConnected());

    // The service drops the pipe but keeps listening: the client is back within about a second.
    mService->DropConnections();
    ASSERT_TRUE(mLog.WaitForCount(2));
    EXPECT_EQ(mLog.All(), (std::vector<std::string>{"connected false", "connected true"}));
    ASSERT_TRUE(
        mService->WaitForFrames([](const auto& f) { return f.back().connection == 2; }, kDefaultWaitMs));

    // The service goes away: every request is answered locally while the client keeps trying.
    mService->Stop();
    ASSERT_TRUE(mLog.WaitForCount(3));
    EXPECT_EQ(mLog.All().back(), "connected false");
    EXPECT_FALSE(mClient->IsConnected());
    mLog.Clear();
    ExpectLocalReplies(*mClient, mLog);
    EXPECT_TRUE(mOutput.WaitForText("WaitNamedPipe:"));
    mLog.Clear();

    ASSERT_TRUE(mService->Start());
    ASSERT_TRUE(mLog.WaitFor("connected true"));
    mClient->GetLogonInfo(mLog.Logon());
    ASSERT_TRUE(mLog.WaitFor("logon failed=0 code=0 on=1"));
    EXPECT_EQ(mLog.Count("connected false"), 0u);  // each loss is reported once
    EXPECT_EQ(mLog.Count("connected true"), 1u);

    // Every connection opened with the name frame.
    size_t names = 0;
    uint64_t lastConnection = 0;
    for (const auto& f : mService->Frames()) {
        if (f.connection != lastConnection) {
            EXPECT_TRUE(f.isName) << "connection " << f.connection;
            lastConnection = f.connection;
        }
        names += f.isName ? 1 : 0;
    }
    EXPECT_EQ(names, 3u);
    EXPECT_EQ(mService->AcceptedConnections(), 3u);
}

TEST_F(SSOClientTest, ASecondStartReplacesTheConnection) {
    Connect();
    mClient->Start(mLog.Flag("again"));
    ASSERT_TRUE(mLog.WaitFor("again true"));
    ASSERT_TRUE(mService->WaitForOpenConnections(1, kDefaultWaitMs));  // the first one was closed
    EXPECT_EQ(mService->AcceptedConnections(), 2u);
    mClient->GetLogonInfo(mLog.Logon());
    ASSERT_TRUE(mLog.WaitFor("logon failed=0 code=0 on=1"));
    EXPECT_EQ(mLog.Count("connected false"), 0u);  // closing it ourselves is no loss to report
}

// Callbacks and notifications are replaced from one thread while the dispatch task calls them (a race that
// the thread sanitizer run would catch).
TEST_F(SSOClientTest, ReplacingCallbacksWhileAnswersArrive) {
    Connect();
    constexpr int kRounds = 200;
    // Shared with the callbacks, which the client may still hold after this test body.
    auto logonAnswers = std::make_shared<testing_support::GuardedState<int>>();
    auto logins = std::make_shared<std::atomic<int>>(0);
    std::thread replacer([&] {
        for (int i = 0; i < kRounds; ++i) {
            mClient->RegisterLoginCallback([logins](bool) { logins->fetch_add(1); });
            mClient->GetLogonInfo([logonAnswers](const GetAccountInfoResult&, const std::u16string&, bool) {
                logonAnswers->Update([](int& n) { ++n; });
            });
            mClient->SetCallerId(i);
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        mService->SendLogin();
    }
    replacer.join();
    // Each answer reaches exactly one of the callbacks, whichever was current.
    EXPECT_TRUE(logonAnswers->WaitFor([](int n) { return n == kRounds; }));
    mClient->RegisterLoginCallback(nullptr);
}

// A server that runs as neither root nor this process's user never hears a byte: it would get the client
// secret.
#ifdef _WIN32
TEST(SSOClientPeerTest, AServerOfAnotherUserIsNotTrusted) {
    // The rule itself is checked on the platform layer's side (TrustPipeServer).
    GTEST_SKIP() << "a server of another user needs real Windows: under Wine every process runs as one user";
}
#else
TEST(SSOClientPeerTest, AServerOfAnotherUserIsNotTrusted) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to run the server as another user";
    }
    testing_support::ScopedPipeDir dir;
    testing_support::OutputCapture output;
    const std::string path = fa::DefaultSocketPath();
    const int listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Raw system calls only: this process was forked from a threaded one. The kernel records the
        // listener's credentials at listen(), so drop them first.
        if (::syscall(SYS_setgid, 65534) != 0 || ::syscall(SYS_setuid, 65534) != 0 ||
            ::syscall(SYS_listen, listenFd, 4) != 0) {
            ::syscall(SYS_exit_group, 1);
        }
        for (;;) {
            const long fd = ::syscall(SYS_accept4, listenFd, nullptr, nullptr, 0);
            if (fd < 0) {
                ::syscall(SYS_exit_group, 2);
            }
            char buf[256];
            unsigned char total = 0;
            long n;
            while ((n = ::syscall(SYS_recvfrom, fd, buf, sizeof(buf), 0, nullptr, nullptr)) > 0) {
                total = static_cast<unsigned char>(total + n);
            }
            ::syscall(SYS_write, report[1], &total, 1);  // bytes received on this connection, at its end
            ::syscall(SYS_close, fd);
        }
    }
    ::close(listenFd);
    ::close(report[1]);

    EventLog log;
    {
        SSOClient client;
        client.Start(log.Flag("connected"));
        unsigned char received = 0xFF;
        // The client connects, sees who serves, and hangs up without sending anything.
        pollfd p{report[0], POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, static_cast<int>(testing_support::kDefaultWaitMs.count())), 1);
        ASSERT_EQ(::read(report[0], &received, 1), 1);
        EXPECT_EQ(received, 0);
        EXPECT_FALSE(client.IsConnected());
        client.GetLogonInfo(log.Logon());
        EXPECT_EQ(log.All(), std::vector<std::string>{"logon failed=0 code=1 on=0"});
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(report[0]);
}

#endif

}  // namespace
}  // namespace sso
