#include "push/CPushManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "Sources/testing/PipeTestSupport.h"
#include "push/FakeConnectivity.h"
#include "push/HostLogCallback.h"
#include "push/PushHostTestSupport.h"
#include "tools/fake-account-service/FakeAccountService.h"
#include "yelm/core/DeploymentSettings.h"

namespace {

// Module messages reach the host from their own thread: every look first waits for those already sent.
class ModuleMessages : public push_testing::LineCapture {
  public:
    std::vector<std::string> All() const {
        FlushHostLogCallback();
        return LineCapture::All();
    }
    bool Has(const std::string& text) const {
        FlushHostLogCallback();
        return LineCapture::Has(text);
    }
    void Clear() {
        FlushHostLogCallback();
        LineCapture::Clear();
    }
};

using push_testing::DebugCapture;
using testing_support::GuardedState;
using testing_support::kDefaultWaitMs;
using testing_support::ScopedPipeDir;

constexpr uint32_t kInternet = 0x40;

std::string Narrow(const std::wstring& wide) {
    return std::string(wide.begin(), wide.end());
}

class PushManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        yelm::DeploymentSettings::install(std::make_shared<yelm::DeploymentSettings>(
            yelm::DeploymentSettings::parse(R"({"oauth": {"client_id": "123456789012345678",
                "client_secret": "SECRET-86"}, "account_profile_url": "https://acct.example/sso/profile?"})",
                                            false)));
        SetHostLogCallback([this](const wchar_t* text, int level) {
            EXPECT_EQ(level, 0);
            mMessages.Add(Narrow(text));
        });
        ASSERT_TRUE(mService.Start());
        mManager = std::make_unique<kord::CPushManager>(kord::CPushManager::Dependencies{
            [this](const EngineStartParams& params) {
                mStarts.Update([&](std::vector<EngineStartParams>& all) { all.push_back(params); });
                if (mHoldStarts) {
                    EXPECT_TRUE(mStartGate.WaitFor([](bool open) { return open; }));
                }
                const bool started = mStartResult.load();
                mRunning.Update([started](int& n) { n = started ? 1 : n; });
                return started;
            },
            [this] {
                mStops.Update([](int& n) { ++n; });
                mRunning.Update([](int& n) { n = 0; });
                return true;
            },
            [this] {
                mRestarts.Update([](int& n) { ++n; });
                return mRestartResult.load();
            },
            &mNetwork,
            [this] {
                ++mControllersMade;
                return sso::CreateSSOController();
            },
            true,
        });
        mManager->RegisterAccountConnectCallback([this] { mConnects.Update([](int& n) { ++n; }); });
    }
    void TearDown() override {
        mManager.reset();
        mService.Stop();
        ClearHostLogCallback();
        yelm::DeploymentSettings::install(std::make_shared<yelm::DeploymentSettings>());
    }

    size_t Starts() const { return mStarts.Get().size(); }
    bool WaitStarts(size_t n) {
        return mStarts.WaitFor([n](const std::vector<EngineStartParams>& all) { return all.size() >= n; });
    }
    // Signs in once and waits until the engine has started.
    void SignIn() {
        mManager->TryStartEngine(false);
        ASSERT_TRUE(WaitStarts(1));
        ASSERT_TRUE(mMessages.WaitForContains("start Engine"));
        ASSERT_TRUE(mManager->IsEngineStarted());
    }

    ScopedPipeDir mPipeDir;
    fake_account::FakeAccountService mService;
    FakeConnectivity mConnectivity;
    NetworkEvent mNetwork{mConnectivity.Factory()};
    ModuleMessages mMessages;
    GuardedState<std::vector<EngineStartParams>> mStarts;
    GuardedState<int> mStops;
    GuardedState<int> mRestarts;
    GuardedState<int> mConnects;
    std::atomic<bool> mStartResult{true};
    std::atomic<bool> mHoldStarts{false};  // starts wait for mStartGate
    GuardedState<bool> mStartGate;
    GuardedState<int> mRunning;  // 1 while an engine runs
    std::atomic<bool> mRestartResult{true};
    std::atomic<int> mControllersMade{0};
    std::unique_ptr<kord::CPushManager> mManager;
};

TEST_F(PushManagerTest, SignInChainStartsTheEngineWithTheAuthInfo) {
    fake_account::AuthInfoAnswer auth;
    auth.accessToken = "AT-42";
    auth.deviceId = "DEV-1";
    auth.expiresIn = 4294967297;  // only the low 32 bits count
    mService.SetAuthInfo(auth);
    SignIn();
    const EngineStartParams params = mStarts.Get().at(0);
    EXPECT_EQ(params.accessToken, "AT-42");
    EXPECT_EQ(params.deviceId, "DEV-1");
    EXPECT_EQ(params.lifetimeSeconds, 1);
    EXPECT_TRUE(mConnects.WaitFor([](int n) { return n == 1; }));
    EXPECT_EQ(mControllersMade.load(), 1);

    const std::vector<std::string> expected = {"TryStartEngine, force: 0",
                                               "StartSession",
                                               "OnAccountServiceConnect, connected: 1",
                                               "GetLogInfo, is log: 1",
                                               "ServiceTokenInfo, result: 0, service len: 2",
                                               "GetAuthToken",
                                               "GetAuthInfo, result: 0, access len: 5",
                                               "start Engine"};
    EXPECT_EQ(mMessages.All(), expected);

    // The requests carry the caller id, the service id and the configured values.
    const std::vector<fake_account::ReceivedFrame> frames = mService.Frames();
    auto find = [&](int commandCase) {
        return std::find_if(frames.begin(), frames.end(), [&](const fake_account::ReceivedFrame& f) {
            return f.commandCase == commandCase;
        });
    };
    const auto token = find(fake_account::kServicTokenRequest);
    ASSERT_NE(token, frames.end());
    EXPECT_NE(token->payload.find("pcsso"), std::string::npos);
    EXPECT_NE(token->payload.find("https://acct.example/sso/profile?"), std::string::npos);
    const auto info = find(fake_account::kAuthInfoRequest);
    ASSERT_NE(info, frames.end());
    EXPECT_EQ(fake_account::VarintField(info->fields, 1), 20u);
    EXPECT_NE(info->payload.find("123456789012345678"), std::string::npos);
    EXPECT_NE(info->payload.find("SECRET-86"), std::string::npos);
    for (const std::string& message : mMessages.All()) {
        EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
        EXPECT_EQ(message.find("AT-42"), std::string::npos) << message;
    }

    // Started: a reload without force does nothing more.
    mMessages.Clear();
    const size_t frameCount = mService.Frames().size();
    mManager->TryStartEngine(false);
    EXPECT_EQ(mMessages.All(),
              (std::vector<std::string>{"TryStartEngine, force: 0", "TryStartEngine return"}));
    EXPECT_EQ(mService.Frames().size(), frameCount);
}

TEST_F(PushManagerTest, ChainStopsWhereAnAnswerFails) {
    struct Case {
        const char* name;
        std::function<void(fake_account::FakeAccountService&)> setUp;
        const char* lastMessage;
        const char* debugLine;  // or ""
    };
    const std::vector<Case> cases = {
        {"logged out", [](auto& s) { s.SetLoggedOn(false); }, "GetLogInfo, is log: 0", ""},
        {"service token refused",
         [](auto& s) {
             s.SetServiceToken({3, "", true, ""});
         },
         "ServiceTokenInfo, result: 3, service len: 0", "====> ServiceTokenInfo fail\n"},
        {"empty device id",
         [](auto& s) {
             fake_account::AuthInfoAnswer a;
             a.deviceId = "";
             s.SetAuthInfo(a);
         },
         "GetAuthInfo, result: 0, access len: 2", "====> get auth token fail\n"},
        {"empty access token",
         [](auto& s) {
             fake_account::AuthInfoAnswer a;
             a.accessToken = "";
             s.SetAuthInfo(a);
         },
         "GetAuthInfo, result: 0, access len: 0", "====> get auth token fail\n"},
        {"auth info refused",
         [](auto& s) {
             fake_account::AuthInfoAnswer a;
             a.errorCode = 7;
             s.SetAuthInfo(a);
         },
         "GetAuthInfo, result: 7", "====> get auth token fail\n"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugCapture debug;
        mMessages.Clear();
        mService.SetLoggedOn(true);
        mService.SetServiceToken({});
        mService.SetAuthInfo({});
        c.setUp(mService);
        mManager->TryStartEngine(false);
        ASSERT_TRUE(mMessages.WaitForContains(c.lastMessage));
        if (*c.debugLine != '\0') {
            ASSERT_TRUE(debug.WaitForContains(c.debugLine));
        }
        // The answer after the last one would have come by now; nothing follows it.
        EXPECT_EQ(mMessages.All().back().rfind(c.lastMessage, 0), 0u) << mMessages.All().back();
        EXPECT_EQ(Starts(), 0u);
        EXPECT_FALSE(mManager->IsEngineStarted());
        if (!first) {
            EXPECT_FALSE(mMessages.Has("StartSession")) << "later attempts only ask the logon state";
        }
        first = false;
    }
    EXPECT_EQ(mControllersMade.load(), 1);
}

TEST_F(PushManagerTest, FailedStartLeavesTheFlagClearAndSkipsTheCallback) {
    mStartResult = false;
    mManager->TryStartEngine(false);
    ASSERT_TRUE(mMessages.WaitForContains("start Engine"));
    EXPECT_FALSE(mManager->IsEngineStarted());
    EXPECT_EQ(mConnects.Get(), 0);
    mStartResult = true;
    mManager->TryStartEngine(false);
    ASSERT_TRUE(WaitStarts(2));
    ASSERT_TRUE(mConnects.WaitFor([](int n) { return n == 1; }));
    EXPECT_TRUE(mManager->IsEngineStarted());
}

TEST_F(PushManagerTest, LoginWhileRunningStopsAtTheStartedFlagAndLogoutReleases) {
    SignIn();
    const size_t authRequests = mService.CountCase(fake_account::kAuthInfoRequest);
    mMessages.Clear();
    mService.SendLogin();
    ASSERT_TRUE(mService.WaitForCase(fake_account::kAuthInfoRequest, authRequests + 1, kDefaultWaitMs));
    ASSERT_TRUE(mMessages.WaitForContains("GetAuthInfo, result: 0"));
    EXPECT_EQ(mMessages.All().front(), "OnAccountLogin");
    EXPECT_EQ(mMessages.All().back().rfind("GetAuthInfo, result: 0", 0), 0u) << "nothing after the check";
    EXPECT_EQ(Starts(), 1u);

    // The logout's handler ends before the next notification is handled (one task at a time, in order), so
    // a second start proves the flag was cleared with the release.
    mService.SendLogout();
    mService.SendLogin();
    ASSERT_TRUE(WaitStarts(2)) << "after a logout a login starts a new engine";
    EXPECT_EQ(mStops.Get(), 1);
    EXPECT_TRUE(mMessages.Has("OnAccountLogout"));
}

// A slow start, overlapped by a second sign-in (the account channel fails under it and its reconnection signs
// in again) and by a logout: one engine is started, and the flag ends clear with that engine released.
TEST_F(PushManagerTest, SignInsAndALogoutOverlappingASlowStartLeaveOneEngineAndAnHonestFlag) {
    mHoldStarts = true;
    mManager->TryStartEngine(false);
    ASSERT_TRUE(WaitStarts(1));
    // The account channel fails; the next request finds it on its write side, and the reconnection signs
    // in again on a new channel while the first start still runs.
    mService.DropConnections();
    mManager->TryStartEngine(false);
    ASSERT_TRUE(mMessages.WaitForContains("GetAuthInfo, result: 0", 2)) << "the reconnection signed in again";
    EXPECT_FALSE(mManager->IsEngineStarted()) << "no engine has started yet";
#ifdef _WIN32
    // A named-pipe write waits for its reader, and the module reads nothing more from a channel while that
    // channel's dispatch is busy (the second sign-in waits for the first start): the logout is sent from a
    // thread of its own and stays pending on the pipe meanwhile.
    std::thread logout([this] { mService.SendLogout(); });
#else
    mService.SendLogout();  // held in the socket's buffer meanwhile
#endif

    mStartGate.Update([](bool& open) { open = true; });
#ifdef _WIN32
    logout.join();
#endif
    ASSERT_TRUE(mMessages.WaitForContains("OnAccountLogout"));
    ASSERT_TRUE(mStops.WaitFor([](int n) { return n >= 1; }));
    ASSERT_TRUE(mMessages.WaitForContains("start Engine"));
    EXPECT_EQ(Starts(), 1u) << "a second engine would have replaced the first";
    EXPECT_EQ(mRunning.Get(), 0);
    EXPECT_FALSE(mManager->IsEngineStarted()) << "the logout came after the start and released it";
}

TEST_F(PushManagerTest, ForcedReloadReplacesARunningEngine) {
    SignIn();
    mManager->TryStartEngine(true);
    ASSERT_TRUE(WaitStarts(2));
    EXPECT_TRUE(mMessages.Has("TryStartEngine, force: 1"));
    ASSERT_TRUE(mConnects.WaitFor([](int n) { return n == 2; }));
    EXPECT_EQ(mControllersMade.load(), 1);
}

TEST_F(PushManagerTest, ConnectivityRestartsAStartedEngineOrSignsIn) {
    mManager->OnNetworkChanged(false);
    EXPECT_EQ(mMessages.All(), std::vector<std::string>{"OnNetworkChanged, connectState: 0"});
    EXPECT_EQ(mControllersMade.load(), 0) << "no internet: nothing more";

    mManager->OnNetworkChanged(true);  // flag clear: signs in
    ASSERT_TRUE(WaitStarts(1));
    ASSERT_TRUE(mMessages.WaitForContains("start Engine"));
    mMessages.Clear();
    for (bool result : {true, false}) {
        mRestartResult = result;
        mManager->OnNetworkChanged(true);
        EXPECT_TRUE(mMessages.Has(std::string("OnNetworkChanged, restart engine: ") + (result ? "1" : "0")));
    }
    EXPECT_EQ(mRestarts.Get(), 2);
    EXPECT_EQ(Starts(), 1u);
}

TEST_F(PushManagerTest, UninitJoinsTheWorkerAndInitStartsANewOneKeepingController) {
    mManager->Init();
    mManager->Init();  // a second Init starts no second worker
    SignIn();
    mManager->Uninit();
    // Joined: the worker's subscription happened before, and Uninit ended it.
    EXPECT_EQ(mConnectivity.Starts(), 1);
    EXPECT_EQ(mConnectivity.Stops(), 1);
    EXPECT_EQ(mStops.Get(), 1);
    EXPECT_EQ(mMessages.All().back(), "CPushManager::Uninit");

    mManager->Init();
    mMessages.Clear();
    EXPECT_TRUE(mManager->IsEngineStarted()) << "the flag survives Uninit";
    mManager->TryStartEngine(false);
    EXPECT_EQ(mMessages.All(),
              (std::vector<std::string>{"TryStartEngine, force: 0", "TryStartEngine return"}));
    mManager->TryStartEngine(true);
    ASSERT_TRUE(WaitStarts(2));
    mManager->Uninit();
    EXPECT_EQ(mConnectivity.Starts(), 2);
    EXPECT_EQ(mControllersMade.load(), 1);
}

TEST_F(PushManagerTest, InitWarnsOnceWhenTheProfileAddressIsMissing) {
    const struct {
        const char* what;
        const char* settings;
        size_t warnings;
    } cases[] = {
        {"set", R"({"account_profile_url": "https://acct.example/sso/profile?"})", 0},
        {"empty", R"({"account_profile_url": ""})", 1},
        {"missing", "{}", 1},
    };
    const std::string warning = Narrow(kord::CPushManager::kNoProfileUrlWarning);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        yelm::DeploymentSettings::install(
            std::make_shared<yelm::DeploymentSettings>(yelm::DeploymentSettings::parse(c.settings, false)));
        mMessages.Clear();
        mManager->Init();
        mManager->Init();  // the worker runs: no second start, no second line
        const std::vector<std::string> all = mMessages.All();
        EXPECT_EQ(static_cast<size_t>(std::count(all.begin(), all.end(), warning)), c.warnings);
        mManager->Uninit();
    }
}

}  // namespace
