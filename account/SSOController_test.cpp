// The controller as the push host drives it: connect, caller id, logon state, service token, auth info, and
// the login and logout notifications, against the fake account service.
#include "account/SSOController.h"

#include <gtest/gtest.h>

#include <memory>

#include "account/testing/AccountFixture.h"

namespace sso {
namespace {

using account_testing::AccountServiceTest;
using account_testing::Hex;
namespace fa = fake_account;

const char* const kProfile = "https://acct.example/sso/profile?";

class SSOControllerTest : public AccountServiceTest {
  protected:
    void TearDown() override {
        mController.reset();
        AccountServiceTest::TearDown();
    }

    // The push host's sign-in chain, its steps logged.
    void StartLikeThePushHost() {
        ISSOController* c = mController.get();
        c->Start([this, c](bool connected) {
            mLog.Add(std::string("connected ") + (connected ? "true" : "false"));
            if (!connected) {
                return;
            }
            c->SetCallerId(20);
            c->RegisterLoginCallback([this, c](bool ok) {
                mLog.Add(std::string("login ") + (ok ? "true" : "false"));
                RequestServiceToken(c);
            });
            c->RegisterLogoutCallback(mLog.Flag("logout"));
            c->GetLogonInfo([this, c](const GetAccountInfoResult& r, const std::u16string&, bool loggedOn) {
                mLog.Add("logon " + account_testing::Result(r) + (loggedOn ? " on" : " off"));
                if (loggedOn) {
                    RequestServiceToken(c);
                }
            });
        });
    }

    void RequestServiceToken(ISSOController* c) {
        c->GetServiceToken(
            "pcsso",
            [this, c](const GetAccountInfoResult& r, const std::u16string&, ServiceInfo info) {
                mLog.Add("service-token " + account_testing::Result(r) + " " + info.service_token);
                if (r.failed != 0 || r.code != 0) {
                    return;
                }
                c->GetAuthInfo(mLog.Auth("auth"), 20, "pcsso", "123", "s", true, "", "1");
            },
            "", "", kProfile);
    }

    std::unique_ptr<ISSOController> mController{CreateSSOController()};
};

TEST_F(SSOControllerTest, SignInChain) {
    EXPECT_EQ(mController->GetCallerId(), 0);
    EXPECT_FALSE(mController->IsConnected());
    StartLikeThePushHost();
    ASSERT_TRUE(mLog.WaitForCount(4));
    EXPECT_EQ(mLog.All(), (std::vector<std::string>{
                              "connected true",
                              "logon failed=0 code=0 on",
                              "service-token failed=0 code=0 st",
                              "auth failed=0 code=0 at=AT rt= scope= mac=/ open= expires=7200 device=D1",
                          }));
    EXPECT_EQ(mController->GetCallerId(), 20);
    EXPECT_TRUE(mController->IsConnected());

    // What the service received, byte for byte.
    const auto frames = mService->Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(Hex(frames[0].raw), "01 00 00 00");
    EXPECT_EQ(Hex(frames[1].raw), "00 00 00 00 A2 01 02 08 14");
    EXPECT_EQ(
        Hex(frames[2].payload),
        "82 01 2C 08 14 12 05 70 63 73 73 6F 2A 21 68 74 74 70 73 3A 2F 2F 61 63 63 74 2E 65 78 61 6D 70 6C "
        "65 2F 73 73 6F 2F 70 72 6F 66 69 6C 65 3F");
    EXPECT_EQ(Hex(frames[3].payload),
              "3A 18 08 14 20 01 2A 05 70 63 73 73 6F 32 03 31 32 33 3A 01 73 4A 01 31 50 01");

    // Stop changes nothing: the connection stays and answers keep arriving.
    mController->Stop();
    mLog.Clear();
    mService->SendLogout();
    ASSERT_TRUE(mLog.WaitFor("logout true"));
    EXPECT_TRUE(mController->IsConnected());
}

TEST_F(SSOControllerTest, TheChainStopsWhereTheServiceSaysSo) {
    mService->SetLoggedOn(false);
    StartLikeThePushHost();
    ASSERT_TRUE(mLog.WaitFor("logon failed=0 code=0 off"));

    // A login notification restarts the chain; an error answer of the service ends it.
    fa::ServiceTokenAnswer error;
    error.errorCode = 70016;
    mService->SetServiceToken(error);
    mService->SendLogin();
    ASSERT_TRUE(mLog.WaitFor("service-token failed=1 code=70016 st"));

    // A wrong sid is dropped: the chain stalls without a callback.
    fa::ServiceTokenAnswer wrongSid;
    wrongSid.echoSid = false;
    wrongSid.sid = "pcss0";
    mService->SetServiceToken(wrongSid);
    mService->SendLogin();
    ASSERT_TRUE(mService->WaitForCase(fa::kServicTokenRequest, 2, account_testing::kDefaultWaitMs));
    mService->SendLogout(3);  // a fence: the answer to the second request came before it
    ASSERT_TRUE(mLog.WaitFor("logout false"));
    EXPECT_EQ(mLog.Count("service-token failed=1 code=70016 st"), 1u);
    EXPECT_EQ(mService->CountCase(fa::kAuthInfoRequest), 0u);

    // After the service drops the pipe, the host asks for the logon state again on the new connection.
    mService->SetLoggedOn(true);
    mService->SetServiceToken(fa::ServiceTokenAnswer());
    mService->DropConnections();
    ASSERT_TRUE(mLog.WaitFor("auth failed=0 code=0 at=AT rt= scope= mac=/ open= expires=7200 device=D1"));
    EXPECT_EQ(mLog.Count("connected false"), 1u);
    EXPECT_EQ(mService->CountCase(fa::kLogonInfoRequest), 2u);
}

TEST_F(SSOControllerTest, ForwardedRequestShapes) {
    mController->Start(mLog.Flag("connected"));
    ASSERT_TRUE(mLog.WaitFor("connected true"));
    mController->SetCallerId(20);
    EXPECT_TRUE(mController->Login(nullptr));
    EXPECT_TRUE(mController->LoginEx(nullptr));
    EXPECT_TRUE(mController->Logout(nullptr));
    EXPECT_TRUE(mController->LogoutEx(nullptr));
    EXPECT_TRUE(mController->GetAccountInfo(nullptr));
    EXPECT_TRUE(mController->GetUserInfo(nullptr, true));
    mController->GetBusinessAuthInfo("biz", "V", nullptr);
    ASSERT_TRUE(mService->WaitForCase(fa::kAuthInfoRequest, 1, account_testing::kDefaultWaitMs));
    const auto frames = mService->Frames();
    std::vector<std::string> payloads;
    for (const auto& f : frames) {
        if (!f.isName) {
            payloads.push_back(Hex(f.payload));
        }
    }
    EXPECT_EQ(payloads, (std::vector<std::string>{
                            "1A 02 08 14",
                            "1A 04 08 14 10 01",
                            "5A 02 08 14",
                            "5A 04 08 14 10 01",
                            "0A 04 08 14 10 01",
                            "2A 04 08 14 10 01",
                            // business "biz", exactly one Param: key "d", val "V"; no by_sid
                            "3A 0F 08 14 12 03 62 69 7A 1A 06 0A 01 64 12 01 56",
                        }));
}

}  // namespace
}  // namespace sso
