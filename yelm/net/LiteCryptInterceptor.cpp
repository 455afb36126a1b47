#include "yelm/net/LiteCryptInterceptor.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/base/TimeUtils.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/net/BuildRsaKey.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/EndPointHosts.h"
#include "yelm/net/SecurityUtils.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "LiteCryptI";

constexpr const char kAesKey[] = "aes_key";
constexpr const char kAesToken[] = "aes_token";
constexpr const char kAesKeyExpireAt[] = "aes_key_expire_at";
constexpr const char kRsaKeyId[] = "key_id";
constexpr const char kRsaPublicKey[] = "public_key";
constexpr const char kRsaExpireAt[] = "expire_at";

constexpr const char kCookieToken[] = "YELM-Encryption-Token";
constexpr const char kCookieMaxAge[] = "Max-Age";

constexpr int kEnvUnreadable = 2;
constexpr int64_t kRandomAheadModulusMs = 1800000;
constexpr unsigned kRandomRange = 32768;  // draws of 0 to 32767

const std::string* findHeader(const std::map<std::string, std::string>& headers, const char* name) {
    auto it = headers.find(name);
    return it == headers.end() ? nullptr : &it->second;
}

// Reads a stored record; null unless it is a JSON object (lookups on anything else would throw).
bool readRecord(const StorageManager& storage, const char* name, Json::Value& record) {
    std::string text;
    storage.get(name, text);
    return !text.empty() && TextUtils::text2json(text, record) && record.isObject();
}

std::string compactText(const Json::Value& value) {
    std::string text;
    TextUtils::json2text(value, text);
    return text;
}

// A cookie's lifetime: an optional sign and decimal digits, nothing else.
bool parseSeconds(const std::string& text, int64_t& out) {
    if (text.empty() || text.size() > 19) {
        return false;
    }
    size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size()) {
        return false;
    }
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

std::string LiteCryptInterceptor::defaultRsaPublicKey() {
    if (DeploymentSettings::testEndpointsBuild()) {
        auto settings = DeploymentSettings::current();
        if (settings && !settings->testDefaultRsaPublicKey().empty()) {
            return settings->testDefaultRsaPublicKey();
        }
    }
    return build_rsa_key::PUBLIC_KEY_PEM;
}

std::string LiteCryptInterceptor::defaultRsaKeyId() {
    if (DeploymentSettings::testEndpointsBuild()) {
        auto settings = DeploymentSettings::current();
        if (settings && !settings->testDefaultRsaKeyId().empty()) {
            return settings->testDefaultRsaKeyId();
        }
    }
    return build_rsa_key::KEY_ID;
}

std::string LiteCryptInterceptor::keyServiceUrl(const YelmConfig* config) {
    int env = kEnvUnreadable;
    if (config) {
        config->getInt(YelmConfig::Yelm::ENV, env);
    }
    const EndPointUrls& urls = EndPointUrls::active();
    switch (env) {
        case 0:  // production
        case 1:  // preview
        case 3:  // preview4test
            return urls.rsaKeyProduction;
        default:  // staging and anything unknown
            return urls.rsaKeyStaging;
    }
}

// The key length only matters to the key service, whose job asks for 2048 bits itself.
LiteCryptInterceptor::LiteCryptInterceptor(EngineServices engine, int /*keyLength*/)
    : mEngine(std::move(engine)),
      mConfig(mEngine.config ? mEngine.config : std::make_shared<YelmConfig>()),
      mDefaultRsaPubKey(defaultRsaPublicKey()),
      mDefaultRsaKeyId(defaultRsaKeyId()) {
    std::shared_ptr<StorageCapability> storage = mEngine.capability<StorageCapability>();
    if (storage) {
        mStorageCapability = std::make_shared<StorageManager>(std::move(storage), mEngine.authType,
                                                              mEngine.deviceId, *mConfig);
    }
}

bool LiteCryptInterceptor::hasStorage() const {
    return mStorageCapability && mStorageCapability->hasStorage();
}

bool LiteCryptInterceptor::ready() const {
    return mReady && mAesKey.size() == static_cast<size_t>(kAesKeyBytes);
}

std::vector<uint8_t> LiteCryptInterceptor::currentIv() const {
    std::vector<uint8_t> iv;
    CodecUtils::md5(reinterpret_cast<const uint8_t*>(mDate.data()), static_cast<int>(mDate.size()), iv);
    return iv;
}

bool LiteCryptInterceptor::setRequestHeader(std::map<std::string, std::string>& headers) {
    mReady = false;
    if (!getAesKeyInfo()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "setRequestHeader:get aes key failed\n");
        return false;
    }
    if (!getRsaPubKey()) {
        Logger::log(Logger::INFO_LEVEL, kTag, "setRequestHeader: getRsaPubKey failed");
        mRsaKeyId = mDefaultRsaKeyId;
        mRsaPubKey = mDefaultRsaPubKey;
        if (mEngine.addRefreshRsaKeyJob) {
            mEngine.addRefreshRsaKeyJob(keyServiceUrl(mConfig.get()));
        }
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "mRsaKeyId:%s\n", mRsaKeyId.c_str());

    TimeUtils::formatHttpDate(mDate);
    headers[HEADER_DATE] = mDate;
    headers[HEADER_CONTENT_TYPE] = "application/json";

    if (mAesToken.empty()) {
        std::vector<uint8_t> wrapped;
        std::string wrappedText;
        if (!SecurityUtils::rsaEncrypt(mRsaPubKey, mAesKey.data(), kAesKeyBytes, wrapped) ||
            !CodecUtils::base64UrlEncode(wrapped.data(), static_cast<int>(wrapped.size()), wrappedText)) {
            clearAes();
            clearPubkey();
            Logger::log(Logger::ERROR_LEVEL, kTag, "rsa public key incorrect, clear aes key and rsa key\n");
            return false;
        }
        std::string crc;
        CodecUtils::crc32Hex(mAesKey.data(), kAesKeyBytes, crc);
        headers[HEADER_ENCRYPTION_KEY] = "pubkeyid:" + mRsaKeyId + ",key:" + wrappedText;
        headers[HEADER_ENCRYPTION_CRC] = crc;
        // The cloud refuses a request that carries both forms.
        headers.erase(HEADER_ENCRYPTION_TOKEN);
    } else {
        headers[HEADER_ENCRYPTION_TOKEN] = mAesToken;
        headers.erase(HEADER_ENCRYPTION_KEY);
        headers.erase(HEADER_ENCRYPTION_CRC);
    }

    mReady = true;
    std::string authorization = mEngine.getAuthorization ? mEngine.getAuthorization() : std::string();
    std::string encoded;
    encodeText(authorization.data(), static_cast<int>(authorization.size()), encoded);
    headers[HEADER_AUTHORIZATION] = encoded;
    return true;
}

void LiteCryptInterceptor::encodeText(const char* data, int length, std::string& out) {
    out.clear();
    std::vector<uint8_t> cipher;
    if (encode(reinterpret_cast<const uint8_t*>(data), length, cipher)) {
        CodecUtils::base64UrlEncode(cipher.data(), static_cast<int>(cipher.size()), out);
    }
}

void LiteCryptInterceptor::decodeText(const char* data, int length, std::string& out) {
    out.clear();
    if (!ready()) {
        return;
    }
    std::vector<uint8_t> cipher;
    if (!CodecUtils::base64UrlDecode(data, length, cipher)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "decodeText: base64Decode failed\n");
        return;
    }
    std::vector<uint8_t> plain;
    if (decode(cipher.data(), static_cast<int>(cipher.size()), plain)) {
        out.assign(plain.begin(), plain.end());
    }
}

void LiteCryptInterceptor::encodeBinary(const uint8_t* data, int length, std::vector<uint8_t>& out) {
    encode(data, length, out);
}

void LiteCryptInterceptor::decodeBinary(const uint8_t* data, int length, std::vector<uint8_t>& out) {
    decode(data, length, out);
}

bool LiteCryptInterceptor::encode(const uint8_t* data, int length, std::vector<uint8_t>& out) {
    out.clear();
    if (!ready() || length < 0 || (length > 0 && !data)) {
        return false;
    }
    std::vector<uint8_t> iv = currentIv();
    return SecurityUtils::aesEncrypt(mAesKey.data(), iv.data(), data, length, out);
}

bool LiteCryptInterceptor::decode(const uint8_t* data, int length, std::vector<uint8_t>& out) {
    out.clear();
    if (!ready() || length <= 0 || !data) {
        return false;
    }
    std::vector<uint8_t> iv = currentIv();
    if (!SecurityUtils::aesDecrypt(mAesKey.data(), iv.data(), data, length, out)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "decode: aesDecrypt failed, length=%d\n", length);
        out.clear();
        return false;
    }
    return true;
}

bool LiteCryptInterceptor::getAesKeyInfo() {
    if (!hasStorage()) {
        return false;
    }
    mAesToken.clear();
    mAesKey.clear();
    Json::Value record;
    if (!readRecord(*mStorageCapability, StorageKeys::AES_KEY_INFO, record)) {
        return refreshAesKeyInfo();
    }
    const Json::Value& stored = record;  // const lookups never add members
    const Json::Value& key = stored[kAesKey];
    if (key.isString()) {
        std::vector<uint8_t> bytes;
        const std::string& text = key.asString();
        if (CodecUtils::base64UrlDecode(text.data(), static_cast<int>(text.size()), bytes) &&
            bytes.size() == static_cast<size_t>(kAesKeyBytes)) {
            mAesKey = std::move(bytes);
            Logger::log(Logger::DEBUG_LEVEL, kTag, "getAesKeyInfo:load aes key from cache\n");
        }
    }
    // A record without a usable key would encrypt under nothing the cloud knows: start over.
    if (mAesKey.size() != static_cast<size_t>(kAesKeyBytes)) {
        return refreshAesKeyInfo();
    }
    if (stored.isMember(kAesKeyExpireAt)) {
        const Json::Value& expire = stored[kAesKeyExpireAt];
        // An expiry of another type counts as none: the token is not trusted.
        int64_t expireAt = expire.isInt64() ? expire.asInt64() : 0;
        int64_t now = mEngine.nowSeconds();
        if (expireAt - now < kTokenRenewAheadSeconds) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "expireAt:%ld, %ld\n", static_cast<long>(expireAt),
                        static_cast<long>(now));
            return refreshAesKeyInfo();
        }
    }
    const Json::Value& token = stored[kAesToken];
    if (token.isString()) {
        mAesToken = token.asString();
        Logger::log(Logger::DEBUG_LEVEL, kTag, "getAesKeyInfo:load aes token from cache\n");
    }
    return true;
}

bool LiteCryptInterceptor::refreshAesKeyInfo() {
    clearAes();
    mAesToken.clear();
    CodecUtils::randomBytes(kAesKeyBytes, mAesKey);
    std::string keyText;
    CodecUtils::base64UrlEncode(mAesKey.data(), kAesKeyBytes, keyText);
    Json::Value record(Json::objectValue);
    record[kAesKey] = keyText;
    if (!hasStorage()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "clearAes:mStorageCapability is not registered\n");
        return false;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "refreshAesKeyInfo:generate new aes key\n");
    return mStorageCapability->put(StorageKeys::AES_KEY_INFO, compactText(record));
}

bool LiteCryptInterceptor::getRsaPubKey() {
    Json::Value record;
    if (!hasStorage() || !readRecord(*mStorageCapability, StorageKeys::RSA_KEY_INFO, record)) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "no cache, refresh rsa key\n");
        return false;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "load rsa key from cache\n");
    const Json::Value& stored = record;
    const Json::Value& keyId = stored[kRsaKeyId];
    const Json::Value& publicKey = stored[kRsaPublicKey];
    const Json::Value& expireAt = stored[kRsaExpireAt];
    mRsaKeyId = keyId.isString() ? keyId.asString() : std::string();
    mRsaPubKey = publicKey.isString() ? publicKey.asString() : std::string();
    mRsaExpireAt = expireAt.isInt64() ? expireAt.asInt64() : 0;
    if (mRsaKeyId.empty() || mRsaPubKey.empty() || mRsaExpireAt == 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "rsa key incorrect, ignore!");
        return false;
    }
    // Renewal is spread over up to 32767 ms so that many clients do not ask the key service at once.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    int64_t r = static_cast<int64_t>(generator() % kRandomRange);
    int64_t aheadTime = kRsaRenewAheadBaseMs + r % kRandomAheadModulusMs;
    int64_t now = mEngine.nowMillis();
    Logger::log(Logger::WARN_LEVEL, kTag, "rsa key: now:%lld : expire at:%lld, aheadTime:%lld\n",
                static_cast<long long>(now), static_cast<long long>(mRsaExpireAt),
                static_cast<long long>(aheadTime));
    if (mRsaExpireAt - now < aheadTime) {
        Logger::log(Logger::WARN_LEVEL, kTag, "rsa key expire, need refresh, now:%lld : expire at:%lld\n",
                    static_cast<long long>(now), static_cast<long long>(mRsaExpireAt));
        return false;
    }
    return true;
}

bool LiteCryptInterceptor::storeToken(const std::string& token, int64_t expireAt) {
    Json::Value record;
    // A token without the key it belongs to is of no use.
    if (!readRecord(*mStorageCapability, StorageKeys::AES_KEY_INFO, record)) {
        return false;
    }
    record[kAesToken] = token;
    record[kAesKeyExpireAt] = static_cast<Json::Int64>(expireAt);
    return mStorageCapability->put(StorageKeys::AES_KEY_INFO, compactText(record));
}

void LiteCryptInterceptor::setCookie(const std::map<std::string, std::string>& responseHeaders) {
    const std::string* cookie = findHeader(responseHeaders, RESPONSE_SET_COOKIE);
    if (!cookie || cookie->empty()) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "setCookie: no cookie\n");
        return;
    }
    std::string token;
    int64_t expireAt = 0;
    for (const std::string& item : TextUtils::split(*cookie, ';')) {
        size_t equals = item.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string name = item.substr(0, equals);
        std::string value = item.substr(equals + 1);
        TextUtils::trim(name);
        TextUtils::trim(value);
        if (name == kCookieToken) {
            token = value;
        } else if (name == kCookieMaxAge) {
            int64_t seconds = 0;
            // A lifetime that is not a number leaves the token without one, and so unused.
            expireAt = parseSeconds(value, seconds) ? mEngine.nowSeconds() + seconds : 0;
        }
    }
    if (!hasStorage()) {
        return;
    }
    if (expireAt == 0 || token.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "setCookie: incorrect aes token, ignore!\n");
        return;
    }
    storeToken(token, expireAt);
}

void LiteCryptInterceptor::updateAesToken(const Optional<std::string>& token,
                                          const Optional<int32_t>& expiresIn) {
    int64_t expireAt = expiresIn.hasValue() ? mEngine.nowSeconds() + expiresIn.value() : 0;
    if (!token.hasValue() || token.value().empty()) {
        Logger::log(Logger::INFO_LEVEL, kTag, "updateAesToken:do nothing\n");
        return;
    }
    if (hasStorage()) {
        storeToken(token.value(), expireAt);
    }
}

void LiteCryptInterceptor::handleError(const std::string& body) {
    if (body.empty()) {
        return;
    }
    Json::Value root;
    if (!TextUtils::text2json(body, root) || !root.isObject()) {
        return;
    }
    const Json::Value& stored = root;
    const Json::Value& status = stored["status"];
    if (!status.isObject() || !status["code"].isInt()) {
        return;
    }
    int code = status["code"].asInt();
    switch (code) {
        case SUB_CODE_AES_INVALID:
            clearAes();
            break;
        case SUB_CODE_RSA_UNKNOWN:
        case SUB_CODE_RSA_INVALID:
            clearPubkey();
            break;
        default:
            Logger::log(Logger::ERROR_LEVEL, kTag, "unknow error code: %d, %s\n", code, body.c_str());
            break;
    }
}

bool LiteCryptInterceptor::isEncryptedBody(const std::map<std::string, std::string>& responseHeaders) {
    const std::string* value = findHeader(responseHeaders, RESPONSE_ENCRYPTION_BODY);
    return value && *value == "true";
}

void LiteCryptInterceptor::clearAes() {
    if (!hasStorage()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "clearAes:mStorageCapability is not registered");
        return;
    }
    mStorageCapability->remove(StorageKeys::AES_KEY_INFO);
}

void LiteCryptInterceptor::clearPubkey() {
    if (!hasStorage()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "clearPubkey:mStorageCapability is not registered");
        return;
    }
    mStorageCapability->remove(StorageKeys::RSA_KEY_INFO);
}

}  // namespace yelm
