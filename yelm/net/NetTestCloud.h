// Test only: one local test cloud (tools/testcloud) for the whole test binary, started on first use, with its
// orvane-push.json installed as the process's deployment settings, so that the endpoint URLs point at it and
// its CA is trusted. Only a build with ORVANE_TEST_ENDPOINTS honours those settings: tests skip elsewhere.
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
