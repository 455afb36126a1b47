#include "push/AuthCapabilityImpl.h"

#include <ctime>

#include "push/YelmEngine.h"
#include "yelm/base/Logger.h"
#include "yelm/core/DeploymentSettings.h"

using yelm::Logger;

AuthCapabilityImpl::AuthCapabilityImpl(const YelmEngine& host) : mHost(host) {}

bool AuthCapabilityImpl::onAuthSuccess(int /*code*/) {
    return true;
}

std::string AuthCapabilityImpl::onGetAuthCode() {
    return yelm::DeploymentSettings::current()->oauthAuthCode();
}

bool AuthCapabilityImpl::onGetToken(int authType, bool forceRefresh, std::string& token) {
    // A refused token is not presented again: a forced request asks the account service for a new one.
    token = forceRefresh ? mHost.RefreshAccessToken() : mHost.AccessToken();
    if (forceRefresh) {
        mExpireAt.store(static_cast<int64_t>(std::time(nullptr)) + mHost.Lifetime());
    }
    Logger::log(Logger::DEBUG_LEVEL, kLogTag, "onGetToken, authType: %d, forceRefresh: %d, expire at: %lld",
                authType, forceRefresh ? 1 : 0, static_cast<long long>(mExpireAt.load()));
    return true;
}

int64_t AuthCapabilityImpl::onGetExpireAt() {
    int64_t expireAt = mExpireAt.load();
    if (expireAt == 0) {
        const int64_t lifetime = mHost.Lifetime();
        const int64_t computed =
            static_cast<int64_t>(std::time(nullptr)) + (lifetime > 0 ? lifetime : kDefaultLifetimeSeconds);
        // A forced refresh that got in first wins; otherwise every caller sees the first computed time.
        if (mExpireAt.compare_exchange_strong(expireAt, computed)) {
            expireAt = computed;
        }
    }
    Logger::log(Logger::DEBUG_LEVEL, kLogTag, "onGetExpireAt: %lld", static_cast<long long>(expireAt));
    return expireAt;
}

std::shared_ptr<yelm::AuthorizationTokens> AuthCapabilityImpl::onGetAuthorizationTokens() {
    return nullptr;
}
