#include "yelm/net/DeviceTokenProvider.h"

#include <json/json.h>

#include "yelm/base/Logger.h"
#include "yelm/core/YelmError.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/Http.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "DeviceTokenProvider";

}  // namespace

DeviceTokenProvider::DeviceTokenProvider(EngineServices engine)
    : AuthProvider(std::move(engine), kTypeDeviceToken) {
    if (!mConfig->getString(YelmConfig::Auth::DeviceToken::SIGN, mSign)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "DeviceTokenProvider:KEY_DEVICE_TOKEN_SIGN is not set\n");
    }
}

std::string DeviceTokenProvider::getAuthHeader(bool forceRefresh, bool needTrack) {
    const std::string token = getAccessToken(forceRefresh, needTrack);
    if (token.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getAuthHeader:get token fail\n");
        return std::string();
    }
    return "TP-TOKEN-V1 app_id:" + mClientId + ",access_token:" + token;
}

bool DeviceTokenProvider::buildRequestParams(const std::string& refreshToken, bool isRefresh,
                                             std::string& out) {
    std::string device;
    if (!CodecUtils::base64UrlEncode(reinterpret_cast<const uint8_t*>(mDeviceId.data()),
                                     static_cast<int>(mDeviceId.size()), device)) {
        return false;
    }
    out = "client_id=" + formEncoded(mClientId) + "&";
    out += "device=" + device + "&";
    if (isRefresh) {
        out += "refresh_token=" + formEncoded(refreshToken) + "&";
    }
    out += "sign=" + formEncoded(mSign);
    return true;
}

std::string DeviceTokenProvider::requestToken(std::string& refreshToken, bool isRefresh) {
    Logger::log(Logger::INFO_LEVEL, kTag, "requestToken\n");
    std::string body;
    if (!buildRequestParams(refreshToken, isRefresh, body)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "requestToken:mDeviceId encode fail\n");
        return std::string();
    }
    if (isRefresh && refreshToken.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "requestToken:refreshToken is empty\n");
        return std::string();
    }
    const std::string url = getTokenBaseUrl() + (isRefresh ? REFRESH_PATH : TOKEN_PATH);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "requestToken: url: %s\n", url.c_str());

    const TokenResponse response = sendTokenRequest(url, Http::METHOD_POST, &body);
    Json::Value answer;
    if (!parsedAnswer(kTag, response, YelmErrorMessage::DEVICE_TOKEN_CONNECT_FAILED,
                      "requestToken: parse json fail, ", answer)) {
        return std::string();
    }
    // An absent "code" is success; one of another type is not.
    const Json::Value code = answer.isObject() ? answer["code"] : Json::Value();
    if (!code.isNull() && !(code.isInt64() && code.asInt64() == 0)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "requestToken: response error, %s\n",
                    loggableResponse(response.text).c_str());
        notifyAuthFail(response.text);
        return std::string();
    }
    const Json::Value result = answer.isObject() ? answer["result"] : Json::Value();
    const std::string accessToken = stringMember(result, "access_token");
    refreshToken = stringMember(result, "refresh_token");
    notifyAuthSuccess(accessToken, refreshToken, int32Member(result, "expires_in"));
    return accessToken;
}

}  // namespace yelm
