// Test only: one local test cloud (tools/testcloud) for the whole test binary, started on first use, with its
// orvane-push.json installed as the process's deployment settings, so that the endpoint URLs point at it and
// its CA is trusted. Only a build with ORVANE_TEST_ENDPOINTS honours those settings: tests skip elsewhere.
// A suite that wants a cloud of its own derives from CloudSuite instead.
#pragma once

#include <gtest/gtest.h>
#include <libwebsockets.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "tools/testcloud/TestCloud.h"
#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/net/LwsTestLogLevel.h"

namespace yelm {
namespace testing {

class NetTestCloud {
  public:
    // The cloud, or null (with the reason in *error) when it cannot be started.
    static orvane::testcloud::TestCloud* get(std::string* error = nullptr) {
        static State state;  // the cloud is stopped and its directory removed when the test process exits
        std::call_once(state.once, [] {
            state.cloud = orvane::testcloud::TestCloud::start({}, &state.error);
            if (state.cloud) {
                DeploymentSettings::install(
                    std::make_shared<DeploymentSettings>(settingsOf(*state.cloud, nullptr)));
            }
            // Library lines go through the engine's logger, as in the engine.
            testing::setTestLwsLogLevel();
        });
        if (error != nullptr) {
            *error = state.error;
        }
        return state.cloud.get();
    }

    // The cloud's own orvane-push.json as the process's settings.
    static void installCloudSettings() {
        DeploymentSettings::install(std::make_shared<DeploymentSettings>(settingsWith(nullptr)));
    }

    // The cloud's settings with "test_endpoints"."trust_roots" replaced (null: kept).
    static DeploymentSettings settingsWith(const Json::Value* trustRoots) {
        return settingsOf(*get(), trustRoots);
    }

  private:
    static DeploymentSettings settingsOf(const orvane::testcloud::TestCloud& cloud,
                                         const Json::Value* trustRoots) {
        std::ifstream file(cloud.settingsPath());
        std::stringstream text;
        text << file.rdbuf();
        Json::Value settings;
        TextUtils::parseJson(text.str(), settings);
        if (trustRoots != nullptr) {
            settings["test_endpoints"]["trust_roots"] = *trustRoots;
        }
        std::string out;
        TextUtils::json2text(settings, out);
        return DeploymentSettings::parse(out, true);
    }

    struct State {
        std::once_flag once;
        std::unique_ptr<orvane::testcloud::TestCloud> cloud;
        std::string error;
    };
};

// A suite with a test cloud of its own, started before the suite's first test and stopped after its last.
// Each test starts with the cloud's orvane-push.json installed as the process's settings (a test may have
// installed others) and the cloud reset (with `resetTokens`, the tokens it issued too).
class CloudSuite : public ::testing::Test {
  protected:
    explicit CloudSuite(bool resetTokens = false) : mResetTokens(resetTokens) {}

    static void SetUpTestSuite() {
        std::string error;
        sCloud = orvane::testcloud::TestCloud::start({}, &error).release();
        ASSERT_NE(sCloud, nullptr) << error;
        DeploymentSettings::LoadOptions options;
        options.allowTestEndpoints = true;
        options.moduleUid = portable::effectiveUserId();
        sSettings =
            std::make_shared<DeploymentSettings>(DeploymentSettings::load(sCloud->workDir(), options));
        testing::setTestLwsLogLevel();
    }
    static void TearDownTestSuite() {
        delete sCloud;
        sCloud = nullptr;
        sSettings.reset();
    }
    void SetUp() override {
        ASSERT_NE(sCloud, nullptr);
        DeploymentSettings::install(sSettings);
        ASSERT_TRUE(sCloud->reset(mResetTokens));
    }

    inline static orvane::testcloud::TestCloud* sCloud = nullptr;
    inline static std::shared_ptr<const DeploymentSettings> sSettings;

  private:
    const bool mResetTokens;
};

// Starts (or finds) the cloud, or skips the test where it cannot serve.
#define YELM_REQUIRE_TEST_CLOUD(cloud)                                                       \
    if (!::yelm::DeploymentSettings::testEndpointsBuild()) {                                 \
        GTEST_SKIP() << "needs a build with ORVANE_TEST_ENDPOINTS";                          \
    }                                                                                        \
    std::string cloud##Error;                                                                \
    orvane::testcloud::TestCloud* cloud = ::yelm::testing::NetTestCloud::get(&cloud##Error); \
    ASSERT_NE(cloud, nullptr) << cloud##Error;                                               \
    ASSERT_TRUE(cloud->reset())

}  // namespace testing
}  // namespace yelm
