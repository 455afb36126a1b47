#include "yelm/net/AnonymousProvider.h"

#include <json/json.h>

#include <cstdio>
#include <map>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/base/TimeUtils.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/core/Redaction.h"
#include "yelm/core/YelmError.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/Http.h"
#include "yelm/net/SecurityUtils.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "AnonymousProvider";

std::string randomText(int count) {
    std::string out;
    CodecUtils::randomText(count, out);
    return out;
}

std::string sha1Hex(const std::string& text) {
    std::string out;
    CodecUtils::sha1Hex(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), out);
    return out;
}

// The body as it may be logged: the values of the named pieces replaced by their redaction. Values are
// form-encoded, so "&" only ever separates pieces.
std::string redactedForm(const std::string& body) {
    std::string out;
    for (const std::string& piece : TextUtils::split(body, '&')) {
        const size_t equals = piece.find('=');
        const std::string name = piece.substr(0, equals);
        if (!out.empty()) {
            out += '&';
        }
        if (equals != std::string::npos && (name == "refresh_token" || name == "api_key")) {
            out += name + "=" + Redaction::secret(piece.substr(equals + 1));
        } else {
            out += piece;
        }
    }
    return out;
}

}  // namespace

AnonymousProvider::AnonymousProvider(EngineServices engine, int authType)
    : AuthProvider(std::move(engine), authType) {
    struct Credential {
        const char* key;
        std::string* member;
        const char* notSetLine;
    };
    const Credential credentials[] = {
        {YelmConfig::Auth::Anonymous::API_KEY, &mApiKey,
         "AnonymousProvider: YelmConfig::Auth::Anonymous::API_KEY is not set\n"},
        {YelmConfig::Auth::Anonymous::SIGN_SECRET, &mSignSecret,
         "AnonymousProvider: YelmConfig::Auth::Anonymous::SIGN_SECRET is not set\n"},
        {YelmConfig::Auth::Anonymous::CERT_MD5, &mCertMd5,
         "AnonymousProvider: YelmConfig::Auth::Anonymous::CERT_MD5 is not set\n"},
        {YelmConfig::Auth::Anonymous::CERT_SHA256, &mCertSha256,
         "AnonymousProvider: YelmConfig::Auth::Anonymous::CERT_SHA256\n"},
        {YelmConfig::Auth::Anonymous::PACKAGE_NAME, &mPackageName,
         "AnonymousProvider: YelmConfig::Auth::Anonymous::PACKAGE_NAME is not set\n"},
    };
    for (const Credential& credential : credentials) {
        if (!mConfig->getString(credential.key, *credential.member)) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "%s", credential.notSetLine);
        }
    }
    // The service's key and IV are deployment settings, never constants of the code.
    std::shared_ptr<const DeploymentSettings> settings =
        mEngine.settings ? mEngine.settings : DeploymentSettings::current();
    if (settings->anonymousAesKey().size() == kAesBlockBytes &&
        settings->anonymousAesIv().size() == kAesBlockBytes) {
        mAesKey = settings->anonymousAesKey();
        mAesIv = settings->anonymousAesIv();
    } else {
        Logger::log(Logger::ERROR_LEVEL, kTag,
                    "AnonymousProvider: the anonymous AES key and IV are not configured\n");
    }
}

bool AnonymousProvider::encryptApiKey(const std::string& nonce, const std::string& apiKey, std::string& out) {
    out.clear();
    if (mAesKey.size() != kAesBlockBytes || mAesIv.size() != kAesBlockBytes) {
        Logger::log(Logger::ERROR_LEVEL, kTag,
                    "encryptApiKey: the anonymous AES key and IV are not configured\n");
        return false;
    }
    std::string plain = nonce + apiKey;
    plain.append((kAesBlockBytes - plain.size() % kAesBlockBytes) % kAesBlockBytes, ' ');
    std::vector<uint8_t> iv = mAesIv;  // the cipher overwrites its IV
    std::vector<uint8_t> cipher;
    if (!SecurityUtils::aesEncryptNoPadding(mAesKey.data(), iv.data(),
                                            reinterpret_cast<const uint8_t*>(plain.data()),
                                            static_cast<int>(plain.size()), cipher)) {
        return false;
    }
    return CodecUtils::base64UrlEncode(cipher.data(), static_cast<int>(cipher.size()), out);
}

void AnonymousProvider::makeSignature(const std::string& nonce, std::string& out) {
    out = randomText(3) + nonce + randomText(5) + sha1Hex(nonce + mClientId + mApiKey) + randomText(2) +
          randomText(3);
}

void AnonymousProvider::makeDeviceSignature(const std::string& nonce, std::string& out) {
    const std::string checked = nonce + mDeviceId;
    char adler[9];
    std::snprintf(adler, sizeof adler, "%08x",
                  CodecUtils::adler32(reinterpret_cast<const uint8_t*>(checked.data()),
                                      static_cast<uint32_t>(checked.size())));
    out = randomText(3) + nonce + randomText(5) +
          sha1Hex(nonce + mClientId + mApiKey + mDeviceId + mSignSecret) + randomText(2) + adler +
          randomText(3);
}

bool AnonymousProvider::buildRequestParams(const std::string& refreshToken, bool isRefresh,
                                           std::string& out) {
    const std::string nonce = randomText(kNonceLength);
    std::string apiKey;
    if (!encryptApiKey(nonce, mApiKey, apiKey)) {
        return false;
    }
    std::string signature;
    makeDeviceSignature(nonce, signature);
    out = isRefresh ? "grant_type=refresh_token&refresh_token=" + formEncoded(refreshToken) + "&"
                    : std::string("grant_type=app_token&");
    out += "client_id=" + formEncoded(mClientId) + "&";
    out += "api_key=" + apiKey + "&";
    out += "device_id=" + formEncoded(mDeviceId) + "&";
    out += "package_name=" + formEncoded(mPackageName) + "&";
    out += "md5_sign=" + formEncoded(mCertMd5) + "&";
    out += "sha256_sign=" + formEncoded(mCertSha256) + "&";
    out += "signature=" + signature;
    return true;
}

std::string AnonymousProvider::getAuthHeader(bool forceRefresh, bool needTrack) {
    const std::string token = getAccessToken(forceRefresh, needTrack);
    if (token.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getAuthHeader:get token fail\n");
        return std::string();
    }
    const std::string nonce = randomText(kNonceLength);
    std::string apiKey;
    if (!encryptApiKey(nonce, mApiKey, apiKey)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getAuthHeader:api key encrypt fail\n");
        return std::string();
    }
    std::string signature;
    makeSignature(nonce, signature);
    auto header = [&](const std::string& apiKeyText, const std::string& tokenText) {
        return std::string(mAuthType == kTypeDeviceAnonymous ? "DAA-TOKEN-V1" : "AA-TOKEN-V1") +
               " client_id:" + mClientId + ",api_key:" + apiKeyText + ",access_token:" + tokenText +
               ",signature:" + signature;
    };
    // The encrypted key is the API key in a reversible form: left out like the token.
    if (Logger::isEnabled(Logger::DEBUG_LEVEL)) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "authHeader:%s\n",
                    header(Redaction::secret(apiKey), Redaction::secret(token)).c_str());
    }
    return header(apiKey, token);
}

std::string AnonymousProvider::requestToken(std::string& refreshToken, bool isRefresh) {
    if (isRefresh && refreshToken.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "requestToken:refreshToken is empty\n");
        return std::string();
    }
    std::string body;
    if (!buildRequestParams(refreshToken, isRefresh, body)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "requestToken:api key encrypt fail\n");
        return std::string();
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "requestParams:%s\n", redactedForm(body).c_str());
    const std::string url = getTokenBaseUrl() + (isRefresh ? REFRESH_PATH : TOKEN_PATH);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "requestToken: requestUrl: %s\n", url.c_str());

    // The client's default headers are these two already; named here because the service requires them.
    std::string date;
    TimeUtils::formatHttpDate(date);
    const std::map<std::string, std::string> headers = {
        {"Date", date}, {"Content-Type", "application/x-www-form-urlencoded"}};
    const TokenResponse response = sendTokenRequest(url, Http::METHOD_POST, &body, &headers);
    Json::Value answer;
    if (!parsedAnswer(kTag, response, YelmErrorMessage::ANONYMOUS_CONNECT_FAILED,
                      "parse json failed:", answer)) {
        return std::string();
    }
    if (!answer.isObject() || !answer.isMember("code")) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "response json not correct:%s\n",
                    loggableResponse(response.text).c_str());
        return std::string();
    }
    const Json::Value& code = answer["code"];
    if (!(code.isInt64() && code.asInt64() == 0)) {
        // A refusal leaves the cached token and the last error as they were.
        Logger::log(Logger::ERROR_LEVEL, kTag, "auth failed:%s\n", loggableResponse(response.text).c_str());
        return std::string();
    }
    const Json::Value& result = answer["result"];
    const std::string accessToken = stringMember(result, "access_token");
    refreshToken = stringMember(result, "refresh_token");
    notifyAuthSuccess(accessToken, refreshToken, int32Member(result, "expires_in"));
    return accessToken;
}

}  // namespace yelm
