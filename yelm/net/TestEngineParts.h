// Test only: the engine pieces HTTP-DNS and cloud control use, over an in-memory storage, a connection
// capability whose network the test sets, a settable clock and a record of queued HTTP-DNS jobs.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "yelm/core/FakeStorageCapability.h"
#include "yelm/net/EngineServices.h"

namespace yelm {
namespace testing {

class FakeConnectionCapability : public ConnectionCapability {
  public:
    void onConnected() override {}
    void onDisconnected() override {}
    int getNetworkType() override { return networkType; }
    void onLastPackageSend(const std::string&) override {}
    void getNetworkName(std::string& name) override {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!networkName.empty()) {
            name = networkName;
        }
    }
    int getWifiSignalLevel() override { return 0; }

    void setNetwork(int type, const std::string& name) {
        std::lock_guard<std::mutex> lock(mMutex);
        networkType = type;
        networkName = name;
    }

  private:
    std::mutex mMutex;
    std::atomic<int> networkType{1};
    std::string networkName;  // GUARDED_BY(mMutex); empty: leaves the caller's "unknown"
};

struct TestEngine {
    static constexpr int kAuthType = 1;
    static constexpr const char kClientId[] = "client-1";
    static constexpr const char kDeviceId[] = "device-1";

    TestEngine() { config->setString(YelmConfig::Auth::CLIENT_ID, kClientId); }

    // The parts, with the connection capability registered unless told otherwise.
    EngineServices parts(bool withConnection = true, bool withStorage = true) {
        EngineServices p;
        p.config = config;
        auto storageRef = withStorage ? storage : nullptr;
        auto connectionRef = withConnection ? connection : nullptr;
        p.getCapability = [storageRef,
                           connectionRef](const std::string& name) -> std::shared_ptr<Capability> {
            if (name == StorageCapability::NAME) {
                return storageRef;
            }
            if (name == ConnectionCapability::NAME) {
                return connectionRef;
            }
            return nullptr;
        };
        p.authType = kAuthType;
        p.deviceId = kDeviceId;
        p.addHttpDnsJob = [this](const std::string& url) {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(url);
        };
        p.clockMillis = [this] { return nowMillis.load(); };
        return p;
    }

    // The name a prefixed record is stored under.
    static std::string prefixed(const std::string& name) {
        return std::string(kClientId) + "_" + kDeviceId + "_DO-TOKEN-V1_" + name;
    }
    void setNowSeconds(int64_t seconds) { nowMillis = seconds * 1000 + 250; }
    std::vector<std::string> queuedJobs() {
        std::lock_guard<std::mutex> lock(mutex);
        return jobs;
    }

    std::shared_ptr<YelmConfig> config = std::make_shared<YelmConfig>();
    std::shared_ptr<FakeStorageCapability> storage = std::make_shared<FakeStorageCapability>();
    std::shared_ptr<FakeConnectionCapability> connection = std::make_shared<FakeConnectionCapability>();
    std::atomic<int64_t> nowMillis{1800000000LL * 1000};
    std::mutex mutex;
    std::vector<std::string> jobs;  // GUARDED_BY(mutex)
};

}  // namespace testing
}  // namespace yelm
