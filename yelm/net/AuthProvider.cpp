#include "yelm/net/AuthProvider.h"

#include <cstdlib>
#include <limits>
#include <random>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/Redaction.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/EndPoint.h"
#include "yelm/net/Http.h"
#include "yelm/net/UrlUtils.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "AuthP";

// Members of a token-service answer whose values are credentials.
constexpr const char* kSecretMembers[] = {"access_token", "refresh_token"};

bool isManagedRefreshType(int authType) {
    return authType == AuthProvider::kTypeOAuthDevice || authType == AuthProvider::kTypeOAuthDeveloper;
}

// The engine's own failure texts, logged as they are; anything else came from a token service.
bool isEngineMessage(const std::string& message) {
    for (const char* own :
         {YelmErrorMessage::EMPTY_TOKEN, YelmErrorMessage::EMPTY_ACCESS_TOKEN,
          YelmErrorMessage::EMPTY_AUTHORIZATION_TOKENS, YelmErrorMessage::EMPTY_AUTH_CODE}) {
        if (message == own) {
            return true;
        }
    }
    return false;
}

void redactSecrets(Json::Value& value) {
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) {
            Json::Value& member = value[name];
            bool secret = false;
            for (const char* secretName : kSecretMembers) {
                secret = secret || name == secretName;
            }
            if (secret && member.isString()) {
                member = Redaction::secret(member.asString());
            } else {
                redactSecrets(member);
            }
        }
    } else if (value.isArray()) {
        for (Json::Value& element : value) {
            redactSecrets(element);
        }
    }
}

}  // namespace

AuthProvider::AuthProvider(EngineServices engine, int authType)
    : mEngine(std::move(engine)), mConfig(mEngine.config), mAuthType(authType) {
    const YelmConfig& config = *mConfig;
    if (!config.getInt(YelmConfig::Yelm::ENV, mEnv)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "AuthProvider:KEY_ENV is not set\n");
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "AuthProvider: env=%d\n", mEnv);
    mDeviceId = mEngine.deviceId;
    if (mDeviceId.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "AuthProvider:deviceId is not set\n");
    }
    if (!config.getString(YelmConfig::Auth::CLIENT_ID, mClientId)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "AuthProvider:KEY_CLIENT_ID is not set\n");
    }
    mStorageManager = std::make_unique<StorageManager>(mEngine.capability<StorageCapability>(), mAuthType,
                                                       mDeviceId, config);
    mAuthCapability = mEngine.capability<AuthCapability>();
    if (!mAuthCapability) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "AuthProvider: error, AuthCapability not register!!!\n");
    }
}

std::string AuthProvider::getAccessToken(bool forceRefresh, bool needTrack) {
    std::lock_guard<std::mutex> lock(mTokenMutex);
    Logger::log(Logger::INFO_LEVEL, kTag, "getAccessToken: forceRefresh=%d, needTrack=%d\n",
                forceRefresh ? 1 : 0, needTrack ? 1 : 0);
    if (needTrack) {
        mTrackData["type"] = "gettoken";
    }
    bool tokenBySdk = true;
    mConfig->getBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, tokenBySdk);
    if (!tokenBySdk) {
        return getHostToken(forceRefresh, needTrack);
    }

    std::string accessToken;
    std::string refreshToken;
    int64_t expireAt = 0;
    int64_t refreshAt = 0;
    const bool cached = loadCachedToken(accessToken, refreshToken, expireAt, refreshAt);
    Logger::log(Logger::INFO_LEVEL, kTag, "getAccessToken: loadCachedToken=%d\n", cached ? 1 : 0);
    if (!cached) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "getAccessToken: should get new token\n");
        if (!checkRefreshLimit()) {
            Logger::log(Logger::WARN_LEVEL, kTag, "getAccessToken: not allowed to get new token\n");
            return std::string();
        }
        std::string token = requestToken(refreshToken, false);
        trackOutcome(needTrack, kTrackNewToken);
        return token;
    }

    const int64_t now = nowSeconds();
    const int64_t deadline = expireAt - kExpireMarginSeconds;
    const bool expired = now > deadline;
    if (!forceRefresh && !expired) {
        Logger::log(Logger::INFO_LEVEL, kTag, "getAccessToken: Cached Token not expire, refreshAt=%llu\n",
                    static_cast<unsigned long long>(refreshAt));
        if (needTrack) {
            trackOutcome(true, kTrackCachedToken);
            mTrackData["result"] = 0;
        }
        bool refreshAhead = false;
        mConfig->getBool(YelmConfig::Connection::ENABLE_REFRESH_TOKEN_AHEAD, refreshAhead);
        if (refreshAhead && refreshAt >= 1 && isManagedRefreshType(mAuthType) && now > refreshAt &&
            mEngine.addRefreshTokenJob) {
            mEngine.addRefreshTokenJob();
        }
        return accessToken;
    }

    if (checkRefreshLimit()) {
        Logger::log(Logger::INFO_LEVEL, kTag,
                    "getAccessToken: should refresh token, forceRefresh=%d, isExpired=%d\n",
                    forceRefresh ? 1 : 0, expired ? 1 : 0);
        std::string token = requestToken(refreshToken, true);
        trackOutcome(needTrack, kTrackRefreshToken);
        return token;
    }
    Logger::log(Logger::WARN_LEVEL, kTag, "getAccessToken: not allowed to refresh token\n");
    if (expired) {
        return std::string();
    }
    Logger::log(Logger::WARN_LEVEL, kTag, "getAccessToken: cached token is not expired, try to use it!\n");
    return accessToken;
}

std::string AuthProvider::getHostToken(bool forceRefresh, bool needTrack) {
    if (forceRefresh && !checkRefreshLimit()) {
        Logger::log(Logger::WARN_LEVEL, kTag, "not allow to refresh token, use token cached by client!\n");
        forceRefresh = false;
    }
    std::string token;
    const bool answered = notifyGetToken(forceRefresh, token);
    if (answered && forceRefresh) {
        const std::string updatedAt = std::to_string(nowSeconds());
        mStorageManager->put(getTokenKeyPrefix() + StorageKeys::UPDATED_AT, updatedAt);
        Logger::log(Logger::DEBUG_LEVEL, kTag, "get token from client, updatedAt:%s\n", updatedAt.c_str());
    }
    if (token.empty()) {
        if (needTrack) {
            mTrackData["result"] = -1;
            trackOutcome(true, kTrackHostToken);
        }
        notifyAuthFail(YelmErrorMessage::EMPTY_TOKEN);
    } else if (needTrack) {
        mTrackData["result"] = 0;
        trackOutcome(true, kTrackHostToken);
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "getAccessToken: obtainTokenInSdk=%d\n", 0);
    return token;
}

void AuthProvider::trackOutcome(bool needTrack, int status) {
    if (!needTrack) {
        return;
    }
    mTrackData["status"] = status;
    mTrackData["timestamp"] = Json::Int64(mEngine.nowMillis());
}

bool AuthProvider::checkRefreshLimit() {
    bool limitEnabled = false;
    if (!mConfig->getBool(YelmConfig::Connection::ENABLE_REFRESH_TOKEN_LIMIT, limitEnabled) ||
        !limitEnabled) {
        return true;
    }
    if (!isManagedRefreshType(mAuthType)) {
        return true;
    }
    std::string stored;
    mStorageManager->get(getTokenKeyPrefix() + StorageKeys::UPDATED_AT, stored);
    if (stored.empty()) {
        return true;
    }
    const long long updatedAt = std::strtoll(stored.c_str(), nullptr, 10);
    int interval = 30;
    mConfig->getInt(YelmConfig::Connection::REFRESH_TOKEN_MIN_INTERVAL, interval);
    const long long elapsed = static_cast<long long>(nowSeconds()) - updatedAt;
    // A change time in the future (the clock was set back) proves nothing about how often we asked; honouring
    // it would hold every token request back until the clock catches up.
    if (elapsed >= interval || elapsed < 0) {
        return true;
    }
    Logger::log(Logger::WARN_LEVEL, kTag,
                "checkRefreshLimit: refresh token too often, updatedAt=%lli, interval=%lli < %d!\n",
                updatedAt, elapsed, interval);
    return false;
}

std::string AuthProvider::getTokenBaseUrl() {
    EndPoint endPoint(mConfig, mEngine.urls ? *mEngine.urls : EndPointUrls::active());
    if (mAuthType == kTypeDeviceToken || mAuthType == kTypeAnonymous || mAuthType == kTypeDeviceAnonymous) {
        return endPoint.getAccountUrl();
    }
    return endPoint.getOpenAccountUrl();
}

std::string AuthProvider::getTokenKeyPrefix() {
    if (mAuthType != kTypeOAuthDevice || !mEnableUploadZuboDid || mZuboDid.empty()) {
        return std::string();
    }
    const std::string ids = mDeviceId + mZuboDid;
    std::string digest;
    CodecUtils::md5Hex(reinterpret_cast<const uint8_t*>(ids.data()), static_cast<int>(ids.size()), digest);
    return digest + "-";
}

bool AuthProvider::loadCachedToken(std::string& accessToken, std::string& refreshToken, int64_t& expireAt,
                                   int64_t& refreshAt) {
    const std::string name = getTokenKeyPrefix() + StorageKeys::TOKEN_INFO;
    std::string text;
    mStorageManager->get(name, text);
    if (text.empty()) {
        Logger::log(Logger::INFO_LEVEL, kTag, "loadCachedToken: no cache found\n");
        return false;
    }
    Json::Value record;
    std::string error;
    if (!TextUtils::parseJson(text, record, &error)) {
        // The record holds the tokens: its length and the parser's reason only.
        Logger::log(Logger::ERROR_LEVEL, kTag, "loadCachedToken: parse json fail, %s\n",
                    ("<" + std::to_string(text.size()) + " bytes> " + error).c_str());
        return false;
    }
    accessToken = stringMember(record, "access_token");
    refreshToken = stringMember(record, "refresh_token");
    expireAt = int64Member(record, "expire_at");
    refreshAt = int64Member(record, "refresh_at");
    if (!accessToken.empty() && !refreshToken.empty() && expireAt != 0) {
        return true;
    }
    Logger::log(Logger::ERROR_LEVEL, kTag, "loadCachedToken: token corrupted, clear them!");
    mStorageManager->remove(name);
    return false;
}

void AuthProvider::notifyAuthSuccess(const std::string& accessToken, const std::string& refreshToken,
                                     int expiresIn) {
    // A lifetime below 1 s would store a token that is stale before it is used.
    if (accessToken.empty() || refreshToken.empty() || expiresIn <= 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "notifyAuthSuccess: ignore empty token!\n");
        return;
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "notifyAuthSuccess\n");
    const int64_t now = nowSeconds();
    Json::Value record(Json::objectValue);
    record["access_token"] = accessToken;
    record["refresh_token"] = refreshToken;
    record["expire_at"] = Json::Int64(now + expiresIn);
    if (isManagedRefreshType(mAuthType)) {
        // Two thirds of the lifetime in 64 bits: doubling a large lifetime must not overflow.
        const int32_t maxRefreshIn = static_cast<int32_t>((2 * static_cast<int64_t>(expiresIn)) / 3);
        const int32_t minRefreshIn = expiresIn / 2;
        if (maxRefreshIn - minRefreshIn > 0) {
            // Seeded from the time, as the refresh spread was meant to be; local, so no shared generator.
            std::mt19937 generator(static_cast<uint32_t>(now));
            const int32_t r = std::uniform_int_distribution<int32_t>(0, 32767)(generator);
            const int32_t refreshIn = minRefreshIn + r % (maxRefreshIn - minRefreshIn);
            Logger::log(Logger::DEBUG_LEVEL, kTag, "maxRefreshIn:%ld, minRefreshIn:%ld, refreshIn:%ld\n",
                        static_cast<long>(maxRefreshIn), static_cast<long>(minRefreshIn),
                        static_cast<long>(refreshIn));
            record["refresh_at"] = Json::Int64(now + refreshIn);
        }
    }
    std::string text;
    TextUtils::json2text(record, text);
    const std::string prefix = getTokenKeyPrefix();
    mStorageManager->put(prefix + StorageKeys::TOKEN_INFO, text);
    mStorageManager->put(prefix + StorageKeys::UPDATED_AT, std::to_string(now));
    if (mAuthCapability) {
        mAuthCapability->onAuthSuccess(0);
    }
}

void AuthProvider::notifyAuthFail(const std::string& message) {
    const std::string prefix = getTokenKeyPrefix();
    mStorageManager->remove(prefix + StorageKeys::TOKEN_INFO);
    Logger::log(Logger::ERROR_LEVEL, kTag, "notifyAuthFail:%s, clear cached token\n",
                (isEngineMessage(message) ? message : loggableResponse(message)).c_str());
    {
        std::lock_guard<std::mutex> lock(mErrorMutex);
        mLastError = std::make_shared<YelmError>(YelmErrorCode::AUTH_FAILED, message);
    }
    mStorageManager->put(prefix + StorageKeys::UPDATED_AT, std::to_string(nowSeconds()));
}

void AuthProvider::notifyConnectFail(const std::string& message) {
    Logger::log(Logger::ERROR_LEVEL, kTag, "notifyConnectFail:%s\n", message.c_str());
    std::lock_guard<std::mutex> lock(mErrorMutex);
    mLastError = std::make_shared<YelmError>(YelmErrorCode::CONNECT_FAILED, message);
}

bool AuthProvider::notifyGetToken(bool forceRefresh, std::string& token) {
    if (!mAuthCapability) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "notifyGetToken:mAuthCapability not register");
        return false;
    }
    return mAuthCapability->onGetToken(mAuthType, forceRefresh, token);
}

bool AuthProvider::getExpireAt(int64_t& expireAt, int64_t& refreshAt) {
    bool tokenBySdk = true;
    mConfig->getBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, tokenBySdk);
    if (tokenBySdk) {
        std::string accessToken;
        std::string refreshToken;
        if (loadCachedToken(accessToken, refreshToken, expireAt, refreshAt)) {
            return true;
        }
        Logger::log(Logger::WARN_LEVEL, kTag, "getExpireAt: no cached token found\n");
        return false;
    }
    Logger::log(Logger::WARN_LEVEL, kTag, "getExpireAt: token managed by client\n");
    std::shared_ptr<AuthCapability> capability = mEngine.capability<AuthCapability>();
    if (!capability) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getExpireAt: error, AuthCapability not register!!!\n");
        return false;
    }
    expireAt = capability->onGetExpireAt();
    return true;
}

std::shared_ptr<YelmError> AuthProvider::getLastError() {
    std::lock_guard<std::mutex> lock(mErrorMutex);
    return mLastError;
}

const Json::Value& AuthProvider::getTrackData() {
    return mTrackData;
}

AuthProvider::TokenResponse AuthProvider::sendTokenRequest(
    const std::string& url, int32_t method, const std::string* body,
    const std::map<std::string, std::string>* headers) {
    int timeoutSeconds = kDefaultTokenTimeoutSeconds;
    mConfig->getInt(YelmConfig::Connection::CONNECT_TIMEOUT, timeoutSeconds);
    // Token requests never use the transport encryption: no interceptor factory.
    Http http(nullptr, url, method, timeoutSeconds, headers, body, false);
    http.setCancel(mEngine.httpCancel);
    TokenResponse response;
    response.ok = http.start();
    response.code = http.getResponseCode();
    response.text = http.getResponse();
    return response;
}

std::string AuthProvider::stringMember(const Json::Value& object, const char* name) {
    if (!object.isObject()) {
        return std::string();
    }
    const Json::Value& value = object[name];
    return value.isString() ? value.asString() : std::string();
}

int64_t AuthProvider::int64Member(const Json::Value& object, const char* name) {
    if (!object.isObject()) {
        return 0;
    }
    const Json::Value& value = object[name];
    return value.isInt64() ? value.asInt64() : 0;
}

int32_t AuthProvider::int32Member(const Json::Value& object, const char* name) {
    const int64_t value = int64Member(object, name);
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

std::string AuthProvider::formEncoded(const std::string& value) {
    std::string out;
    UrlUtils::encode(value, out);
    return out;
}

std::string AuthProvider::loggableResponse(const std::string& text) {
    Json::Value answer;
    if (!TextUtils::parseJson(text, answer) || !(answer.isObject() || answer.isArray())) {
        return "<" + std::to_string(text.size()) + " bytes, not a JSON document>";
    }
    redactSecrets(answer);
    std::string out;
    TextUtils::json2text(answer, out);
    return out;
}

bool AuthProvider::parsedAnswer(const char* tag, const TokenResponse& response,
                                const std::string& connectFailMessage, const char* parseFailPrefix,
                                Json::Value& answer) {
    if (!response.ok) {
        Logger::log(Logger::ERROR_LEVEL, tag, "requestToken:send http request fail, code:%d, message:%s\n",
                    response.code, loggableResponse(response.text).c_str());
        if (response.code == YelmErrorCode::CONNECT_FAILED) {
            notifyConnectFail(connectFailMessage);
        } else {
            notifyAuthFail(response.text);
        }
        return false;
    }
    std::string error;
    if (!TextUtils::parseJson(response.text, answer, &error)) {
        Logger::log(Logger::ERROR_LEVEL, tag, "%s<%zu bytes> %s\n", parseFailPrefix, response.text.size(),
                    error.c_str());
        return false;
    }
    return true;
}

}  // namespace yelm
