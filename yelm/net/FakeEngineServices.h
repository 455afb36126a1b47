// Test only: the services a network object takes from its engine (EngineServices.h), over fakes a test sets
// and reads: an in-memory storage, a connection capability whose network the test sets, a scripted host
// AuthCapability, a settable clock, the Authorization header, and records of what the object queued
// (HTTP-DNS look-ups, background token refreshes, public-key jobs). Token URLs point at a closed loopback
// port unless a test gives the real endpoint table, so nothing can leave the machine.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tools/testcloud/TestCloud.h"
#include "yelm/core/FakeStorageCapability.h"
#include "yelm/core/StorageManager.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/net/EndPointHosts.h"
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

class FakeAuthCapability : public AuthCapability {
  public:
    struct TokenCall {
        int authType;
        bool forceRefresh;
    };

    bool onAuthSuccess(int code) override {
        std::lock_guard<std::mutex> lock(mMutex);
        successCodes.push_back(code);
        return true;
    }
    std::string onGetAuthCode() override {
        std::lock_guard<std::mutex> lock(mMutex);
        ++authCodeCalls;
        return authCode;
    }
    bool onGetToken(int authType, bool forceRefresh, std::string& out) override {
        std::lock_guard<std::mutex> lock(mMutex);
        tokenCalls.push_back({authType, forceRefresh});
        out = token;
        return answerToken;
    }
    int64_t onGetExpireAt() override {
        std::lock_guard<std::mutex> lock(mMutex);
        return expireAt;
    }
    std::shared_ptr<AuthorizationTokens> onGetAuthorizationTokens() override {
        std::lock_guard<std::mutex> lock(mMutex);
        ++authorizationTokensCalls;
        return authorizationTokens;
    }

    // Set before the provider runs, read after it returned.
    std::string token = "host-token-1";
    bool answerToken = true;
    int64_t expireAt = 0;
    std::string authCode;
    std::shared_ptr<AuthorizationTokens> authorizationTokens;
    std::vector<TokenCall> tokenCalls;
    std::vector<int> successCodes;
    int authCodeCalls = 0;
    int authorizationTokensCalls = 0;

  private:
    std::mutex mMutex;
};

struct FakeEngineServices {
    static constexpr int kAuthType = 1;
    static constexpr const char kClientId[] = "client-1";
    static constexpr const char kDeviceId[] = "device-1";
    static constexpr int64_t kStartSeconds = 1700000000;

    FakeEngineServices() : urls(closedHosts()) {
        config->setString(YelmConfig::Auth::CLIENT_ID, kClientId);
        setNowSeconds(kStartSeconds);
    }

    // The value an object is made with; it refers to this object, which must outlive it.
    EngineServices services() {
        EngineServices s;
        s.config = config;
        s.getCapability = [storage = storage, connection = connection, auth = auth,
                           registered = registered](const std::string& name) -> std::shared_ptr<Capability> {
            if (name == StorageCapability::NAME && registered->storage) {
                return storage;
            }
            if (name == ConnectionCapability::NAME && registered->connection) {
                return connection;
            }
            if (name == AuthCapability::NAME && registered->auth) {
                return auth;
            }
            return nullptr;
        };
        s.authType = kAuthType;
        s.deviceId = deviceId;
        s.zuboDid = zuboDid;
        s.clockMillis = [this] { return nowMillis.load(); };
        s.addHttpDnsJob = [this](const std::string& url) {
            std::lock_guard<std::mutex> lock(mutex);
            httpDnsJobs.push_back(url);
        };
        s.addRefreshTokenJob = [this] { ++refreshJobs; };
        s.urls = realEndpoints ? nullptr : &urls;
        s.settings = settings;
        s.getAuthorization = [this] { return authorization; };
        s.addRefreshRsaKeyJob = [this](const std::string& url) {
            std::lock_guard<std::mutex> lock(mutex);
            rsaKeyJobs.push_back(url);
        };
        return s;
    }

    void setNowSeconds(int64_t seconds) { nowMillis = seconds * 1000 + 250; }
    int64_t nowSeconds() const { return nowMillis.load() / 1000; }

    // The name a record of this identity is stored under.
    std::string key(int authType, const std::string& name) const {
        return std::string(kClientId) + "_" + deviceId + "_" + StorageManager::schemeTag(authType) + "_" +
               name;
    }
    std::string stored(int authType, const std::string& name) const {
        auto it = storage->values.find(key(authType, name));
        return it == storage->values.end() ? std::string() : it->second;
    }
    std::vector<std::string> queuedHttpDnsJobs() {
        std::lock_guard<std::mutex> lock(mutex);
        return httpDnsJobs;
    }
    std::vector<std::string> queuedRsaKeyJobs() {
        std::lock_guard<std::mutex> lock(mutex);
        return rsaKeyJobs;
    }
    void clearQueuedJobs() {
        std::lock_guard<std::mutex> lock(mutex);
        httpDnsJobs.clear();
        rsaKeyJobs.clear();
    }

    std::shared_ptr<YelmConfig> config = std::make_shared<YelmConfig>();
    std::shared_ptr<FakeStorageCapability> storage = std::make_shared<FakeStorageCapability>();
    std::shared_ptr<FakeConnectionCapability> connection = std::make_shared<FakeConnectionCapability>();
    std::shared_ptr<FakeAuthCapability> auth = std::make_shared<FakeAuthCapability>();
    // Which capabilities the host has registered; read at every lookup, so a test can register one after
    // the object was made.
    struct Registered {
        std::atomic<bool> storage{true};
        std::atomic<bool> connection{true};
        std::atomic<bool> auth{true};
    };
    std::shared_ptr<Registered> registered = std::make_shared<Registered>();
    std::string deviceId = kDeviceId;
    std::string zuboDid;
    std::atomic<int64_t> nowMillis{0};
    std::atomic<int> refreshJobs{0};
    // Set before the object runs.
    std::string authorization;
    // False: every token URL goes to a closed loopback port; true: the process's endpoint table (test cloud).
    bool realEndpoints = false;
    std::shared_ptr<const DeploymentSettings> settings;
    EndPointUrls urls;

  private:
    static EndPointHosts closedHosts() {
        const std::string host = "127.0.0.1:" + std::to_string(closedLoopbackPort());
        EndPointHosts hosts = EndPointHosts::builtIn();
        return hosts.replaced({{DeploymentSettings::HostKind::ACCOUNT, host},
                               {DeploymentSettings::HostKind::OAUTH_ACCOUNT, host}});
    }
    static int closedLoopbackPort() {
        return orvane::testcloud::RefusingLoopbackPort().port();  // nothing listens there now
    }

    std::mutex mutex;
    std::vector<std::string> httpDnsJobs;  // GUARDED_BY(mutex)
    std::vector<std::string> rsaKeyJobs;   // GUARDED_BY(mutex)
};

// Every captured line that contains one of the secrets.
inline std::vector<std::string> linesWithSecrets(const TestLogCapture& log,
                                                 const std::vector<std::string>& secrets) {
    std::vector<std::string> found;
    for (const std::string& line : log.lines()) {
        for (const std::string& secret : secrets) {
            if (!secret.empty() && line.find(secret) != std::string::npos) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

}  // namespace testing
}  // namespace yelm
