// A forced token request asks the account service for a new access token through the engine host.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "push/AuthCapabilityImpl.h"
#include "push/PushHostTestSupport.h"
#include "push/YelmEngine.h"

namespace {

using push_testing::FakeEngineFactory;
using push_testing::ScopedTempDir;

class AuthRefreshTest : public ::testing::Test {
  protected:
    // An engine host signed in with "AT-1" whose refresher hands each request to `answer`.
    std::unique_ptr<YelmEngine> SignedIn(std::function<void(YelmEngine::RefreshDone)> answer) {
        YelmEngine::Options options;
        options.hostDirectory = mDir.Path();
        options.storageDirectory = mDir.Path();
        options.makeEngine = mEngines.Factory();
        options.makeFanOut = [] { return nullptr; };
        options.refreshToken = [this, answer](YelmEngine::RefreshDone done) {
            ++mRequests;
            answer(std::move(done));
        };
        auto host = std::make_unique<YelmEngine>(std::move(options));
        host->initEngine(Params("AT-1"));
        return host;
    }
    static EngineStartParams Params(const std::string& token) {
        EngineStartParams params;
        params.accessToken = token;
        params.deviceId = "D";
        params.lifetimeSeconds = 600;
        return params;
    }

    ScopedTempDir mDir;
    FakeEngineFactory mEngines;
    int mRequests = 0;
};

TEST_F(AuthRefreshTest, AForcedRequestHandsOutTheAccountServicesNewTokenOrTheHeldOne) {
    struct Case {
        const char* name;
        bool ok;
        std::string token;
        std::string expected;
        int64_t lifetime;
    };
    const std::vector<Case> cases = {
        {"a new token", true, "AT-2", "AT-2", 900},
        {"a refusal keeps the held token", false, "AT-x", "AT-1", 600},
        {"an empty token keeps the held token", true, "", "AT-1", 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mRequests = 0;
        std::unique_ptr<YelmEngine> host =
            SignedIn([&](YelmEngine::RefreshDone done) { done(c.ok, c.token, 900); });
        AuthCapabilityImpl auth(*host);
        std::string token;
        EXPECT_TRUE(auth.onGetToken(1, false, token));
        EXPECT_EQ(token, "AT-1");
        EXPECT_EQ(mRequests, 0) << "an unforced request asks nobody";
        const int64_t before = std::time(nullptr);
        EXPECT_TRUE(auth.onGetToken(1, true, token));
        EXPECT_EQ(token, c.expected);
        EXPECT_EQ(mRequests, 1);
        EXPECT_GE(auth.onGetExpireAt(), before + c.lifetime);
        EXPECT_LE(auth.onGetExpireAt(), std::time(nullptr) + c.lifetime);
        EXPECT_TRUE(auth.onGetToken(1, false, token));
        EXPECT_EQ(token, c.expected) << "the next unforced request gets the same";
    }
}

// The account service answers after the wait (its task was busy): the answer still serves the next request,
// unless a sign-in brought a token of its own meanwhile.
TEST_F(AuthRefreshTest, ALateAnswerServesTheNextRequestOfItsOwnBuildOnly) {
    YelmEngine::RefreshDone pending;
    std::unique_ptr<YelmEngine> host = SignedIn([&](YelmEngine::RefreshDone done) { pending = done; });
    AuthCapabilityImpl auth(*host);
    std::string token;
    EXPECT_TRUE(auth.onGetToken(1, true, token));
    EXPECT_EQ(token, "AT-1");
    ASSERT_TRUE(pending);
    pending(true, "AT-late", 900);
    EXPECT_EQ(host->AccessToken(), "AT-late");

    EXPECT_TRUE(auth.onGetToken(1, true, token));
    host->initEngine(Params("AT-signin"));
    pending(true, "AT-stale", 900);
    EXPECT_EQ(host->AccessToken(), "AT-signin");
    EXPECT_EQ(host->Lifetime(), 600);
}

}  // namespace
