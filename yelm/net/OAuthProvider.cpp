#include "yelm/net/OAuthProvider.h"

#include <json/json.h>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/Redaction.h"
#include "yelm/core/YelmError.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/Http.h"
#include "yelm/net/UrlUtils.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "OAuthProvider";

std::string configuredEncoded(const YelmConfig& config, const char* key, const char* notSetLine) {
    std::string value;
    if (!config.getString(key, value)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "%s", notSetLine);
    }
    std::string encoded;
    UrlUtils::encode(value, encoded);
    return encoded;
}

}  // namespace

OAuthProvider::OAuthProvider(EngineServices engine, int authType)
    : AuthProvider(std::move(engine), authType) {
    mClientSecret = configuredEncoded(*mConfig, YelmConfig::Auth::Oauth::CLIENT_SECRET,
                                      "OAuthProvider:KEY_OAUTH_CLIENT_SECRET is not set\n");
    mRedirectUrl = configuredEncoded(*mConfig, YelmConfig::Auth::Oauth::REDIRECT_URL,
                                     "OAuthProvider:KEY_OAUTH_REDIRECT_URL is not set\n");
    mEnableUploadZuboDid = false;
    mConfig->getBool(YelmConfig::Auth::Oauth::ENABLE_UPLOAD_ZUBO_DID, mEnableUploadZuboDid);
    mZuboDid = mEngine.zuboDid;
}

std::string OAuthProvider::getAuthHeader(bool forceRefresh, bool needTrack) {
    const std::string token = getAccessToken(forceRefresh, needTrack);
    if (token.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getAuthHeader:get token fail\n");
        return std::string();
    }
    std::string clientId;
    mConfig->getString(YelmConfig::Auth::CLIENT_ID, clientId);
    auto header = [&](const std::string& tokenText) {
        if (mAuthType == kTypeOAuthDevice) {
            return "DO-TOKEN-V1 app_id:" + clientId + ",scope_data:" + getScopeData() +
                   ",access_token:" + tokenText;
        }
        return "AO-TOKEN-V1 dev_app_id:" + clientId + ",access_token:" + tokenText;
    };
    if (mAuthType != kTypeOAuthDevice && mAuthType != kTypeOAuthDeveloper) {
        return std::string();
    }
    if (Logger::isEnabled(Logger::DEBUG_LEVEL)) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "getAuthHeader:%s\n", header(Redaction::secret(token)).c_str());
    }
    return header(token);
}

std::string OAuthProvider::getScopeData() {
    // Built by the JSON library so that ids with quotes or backslashes still give valid JSON; members come
    // out in key order, "d" before "md".
    Json::Value scope(Json::objectValue);
    scope["d"] = mDeviceId;
    if (!mZuboDid.empty() && mEnableUploadZuboDid) {
        scope["md"] = mZuboDid;
    }
    std::string text;
    TextUtils::json2text(scope, text);
    std::string encoded;
    if (!CodecUtils::base64UrlEncode(reinterpret_cast<const uint8_t*>(text.data()),
                                     static_cast<int>(text.size()), encoded)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getScopeData:mDeviceId encode fail\n");
        return std::string();
    }
    return encoded;
}

std::string OAuthProvider::getAuthCode() {
    std::shared_ptr<AuthCapability> capability = mEngine.capability<AuthCapability>();
    if (!capability) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getAuthCode: error, AUTH_CAPABILITY not register!!!");
        return std::string();
    }
    return capability->onGetAuthCode();
}

std::string OAuthProvider::buildQuery(const std::string& grantValue, bool isRefresh) {
    std::string query = mAuthType == kTypeOAuthDevice ? "?pt=1&scope_data=" + getScopeData() + "&" : "?pt=0&";
    query += "client_id=" + formEncoded(mClientId) + "&";
    query += "client_secret=" + mClientSecret + "&";
    query += "redirect_uri=" + mRedirectUrl + "&";
    if (isRefresh) {
        query += "grant_type=refresh_token&refresh_token=" + formEncoded(grantValue);
    } else {
        query += "grant_type=authorization_code&code=" + formEncoded(grantValue);
    }
    return query;
}

std::string OAuthProvider::requestHostTokens() {
    Logger::log(Logger::INFO_LEVEL, kTag, "requestToken: request token from client\n");
    std::shared_ptr<AuthCapability> capability = mEngine.capability<AuthCapability>();
    if (!capability) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "requestToken: error, AuthCapability not register!!!\n");
        return std::string();
    }
    std::shared_ptr<AuthorizationTokens> tokens = capability->onGetAuthorizationTokens();
    if (!tokens) {
        notifyAuthFail(YelmErrorMessage::EMPTY_AUTHORIZATION_TOKENS);
        return std::string();
    }
    if (tokens->accessToken.empty()) {
        notifyAuthFail(YelmErrorMessage::EMPTY_ACCESS_TOKEN);
        return std::string();
    }
    notifyAuthSuccess(tokens->accessToken, tokens->refreshToken, tokens->expiresIn);
    return tokens->accessToken;
}

std::string OAuthProvider::requestToken(std::string& refreshToken, bool isRefresh) {
    bool hybrid = false;
    mConfig->getBool(YelmConfig::Auth::REQ_TOKEN_HYBRID, hybrid);
    if (hybrid && !isRefresh) {
        return requestHostTokens();
    }
    std::string grantValue = refreshToken;
    if (!isRefresh) {
        grantValue = getAuthCode();
        if (grantValue.empty()) {
            notifyAuthFail(YelmErrorMessage::EMPTY_AUTH_CODE);
            return std::string();
        }
    }
    const std::string url = getTokenBaseUrl() + TOKEN_PATH + buildQuery(grantValue, isRefresh);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "requestToken: url: %s\n", Redaction::url(url).c_str());

    const TokenResponse response = sendTokenRequest(url, Http::METHOD_GET, nullptr);
    Json::Value answer;
    if (!parsedAnswer(kTag, response, YelmErrorMessage::OAUTH_CONNECT_FAILED,
                      "requestToken: parse json fail, ", answer)) {
        return std::string();
    }
    const std::string accessToken = stringMember(answer, "access_token");
    refreshToken = stringMember(answer, "refresh_token");
    notifyAuthSuccess(accessToken, refreshToken, int32Member(answer, "expires_in"));
    return accessToken;
}

}  // namespace yelm
