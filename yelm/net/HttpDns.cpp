#include "yelm/net/HttpDns.h"

#if defined(_WIN32)
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/net/EndPointHosts.h"
#include "yelm/net/Http.h"
#include "yelm/net/UrlUtils.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "HttpDns";
constexpr int kPreview4test = 3;
constexpr int kDefaultCacheLifetimeSeconds = 604800;  // 7 days

// The network type's name in record names: 0 "UNKNOWN", 1 "WIFI", 2 "DATA", 3 "HOTSPOT", others empty.
const char* networkTypeToString(int type) {
    switch (type) {
        case 0:
            return "UNKNOWN";
        case 1:
            return "WIFI";
        case 2:
            return "DATA";
        case 3:
            return "HOTSPOT";
        default:
            return "";
    }
}

// Only a literal IPv4 or IPv6 address may stand in for the host: anything else would reshape the URL.
bool isAddress(const Json::Value& value) {
    if (!value.isString()) {
        return false;
    }
    const std::string text = value.asString();
    unsigned char buffer[sizeof(struct in6_addr)];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

std::string encoded(const std::string& value) {
    std::string out;
    UrlUtils::encode(value, out);
    return out;
}

const YelmConfig& configOf(const EngineServices& engine) {
    static const YelmConfig* const defaults = new YelmConfig;
    return engine.config ? *engine.config : *defaults;
}

}  // namespace

HttpDns::HttpDns(EngineServices engine, std::string url)
    : mEngine(std::move(engine)),
      mUrl(std::move(url)),
      mStorage(mEngine.capability<StorageCapability>(), mEngine.authType, mEngine.deviceId,
               configOf(mEngine)) {
    mParsed = UrlUtils::parse(mUrl, mScheme, mHost, mPort, mPath, mSecure);
}

bool HttpDns::getUrl(std::string& out) {
    const YelmConfig& config = configOf(mEngine);
    bool enabled = true;
    config.getBool(YelmConfig::Connection::ENABLE_HTTP_DNS, enabled);
    if (!enabled || mUrl.find("wss://") != std::string::npos || !mParsed) {
        out = mUrl;
        Logger::log(Logger::INFO_LEVEL, kTag, "http dns not enable, use default url\n");
        return true;
    }
    int env = 0;
    config.getInt(YelmConfig::Yelm::ENV, env);
    if (env == kPreview4test) {
        out = mUrl;
        Logger::log(Logger::INFO_LEVEL, kTag, "don't use http dns in preview4test, use default url\n");
        return true;
    }
    mCurrentIp.clear();
    std::string ip;
    if (getLocalIp(ip)) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "get local ip:%s\n", ip.c_str());
        mCurrentIp = ip;
        // An IPv6 address goes in brackets; the URL's own port stays (only the scheme's default is implied).
        const bool defaultPort = mPort == (mSecure ? 443 : 80);
        out = mScheme + "://" + (ip.find(':') != std::string::npos ? "[" + ip + "]" : ip) +
              (defaultPort ? std::string() : ":" + std::to_string(mPort)) + mPath;
        Logger::log(Logger::DEBUG_LEVEL, kTag, "get new url:%s\n", out.c_str());
        return true;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "get httpdns ip failed, addHttpDnsJob\n");
    out = mUrl;
    if (mEngine.addHttpDnsJob) {
        mEngine.addHttpDnsJob(mUrl);
    }
    return false;
}

bool HttpDns::getLocalIp(std::string& out) {
    const std::string key = getCacheKey(mHost);
    std::string text;
    mStorage.get(key, text);
    Json::Value record;
    if (text.empty() || !TextUtils::parseJson(text, record) || !record.isObject()) {
        return false;
    }
    const Json::Value& expireAt = record["expire_at"];
    if (!expireAt.isInt64()) {
        return false;
    }
    const int64_t expire = expireAt.asInt64();
    const int64_t now = mEngine.nowSeconds();
    if (now <= expire) {
        const Json::Value& dns = record["dns"];
        if (dns.isArray() && !dns.empty() && isAddress(dns[0])) {
            out = dns[0].asString();
            return true;
        }
        return false;
    }
    mStorage.remove(key);
    Logger::log(Logger::WARN_LEVEL, kTag, "getLocalIp: http dns cache expired, now:%lld, expire at:%lld\n",
                static_cast<long long>(now), static_cast<long long>(expire));
    return false;
}

bool HttpDns::getOnlineIp(std::string& out) {
    const std::string url = EndPointUrls::active().httpDns + "?protocol=" + encoded(mScheme) +
                            "&list=" + encoded(mHost) + "&did=" + encoded(mEngine.deviceId);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "getOnlineIp:%s\n", url.c_str());
    Http http(nullptr, url, Http::METHOD_GET, kLookupTimeoutSeconds, nullptr, nullptr, false);
    http.setCancel(mEngine.httpCancel);
    const bool answered = http.start();
    const std::string response = http.getResponse();
    if (!answered) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getOnlineIp:failed:%s\n", response.c_str());
        return false;
    }
    Json::Value answer;
    if (!TextUtils::parseJson(response, answer)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "parse json failed:%s\n", response.c_str());
        return false;
    }
    if (!answer.isObject() || !answer["S"].isString() || answer["S"].asString() != "Ok") {
        Logger::log(Logger::ERROR_LEVEL, kTag, "get httpdns failed:%s\n", response.c_str());
        return false;
    }
    const Json::Value& results = answer["R"];
    const Json::Value* wifi = results.isObject() ? results.find("wifi", "wifi" + 4) : nullptr;
    const Json::Value* list =
        wifi != nullptr && wifi->isObject() ? wifi->find(mHost.data(), mHost.data() + mHost.size()) : nullptr;
    if (list == nullptr || !list->isArray() || list->empty() || !isAddress((*list)[0])) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "no ip list found\n");
        return false;
    }
    out = (*list)[0].asString();
    saveDns(*list, true);
    return true;
}

void HttpDns::discardDns() {
    if (mCurrentIp.empty()) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "discardDns: mCurrentIp is empty\n");
        return;
    }
    std::string text;
    mStorage.get(getCacheKey(mHost), text);
    Json::Value record;
    if (text.empty() || !TextUtils::parseJson(text, record) || !record.isObject()) {
        record = Json::Value(Json::objectValue);
    }
    const Json::Value& expireAt = record["expire_at"];
    mExpireAt = expireAt.isInt64() ? expireAt.asInt64() : 0;
    Json::Value list = record["dns"];
    Logger::log(Logger::DEBUG_LEVEL, kTag, "remove ip:%s, size:%d\n", mCurrentIp.c_str(),
                list.isArray() ? static_cast<int>(list.size()) : 0);
    if (list.isArray()) {
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            const std::string entry = list[i].isString() ? list[i].asString() : std::string();
            Logger::log(Logger::DEBUG_LEVEL, kTag, "check ip:%s\n", entry.c_str());
            if (list[i].isString() && entry == mCurrentIp) {
                Logger::log(Logger::INFO_LEVEL, kTag, "remove ip:%s\n", entry.c_str());
                Json::Value removed;
                list.removeIndex(i, &removed);
                break;
            }
        }
    }
    saveDns(list, false);
    mCurrentIp.clear();
}

void HttpDns::clearCache() {
    mStorage.remove(getCacheKey(mHost));
}

bool HttpDns::saveDns(const Json::Value& list, bool refresh) {
    int64_t expireAt = mExpireAt;
    if (refresh) {
        int lifetime = kDefaultCacheLifetimeSeconds;
        configOf(mEngine).getInt(YelmConfig::Connection::HTTP_DNS_TIMEOUT, lifetime);
        expireAt = mEngine.nowSeconds() + lifetime;
        mExpireAt = expireAt;
    }
    Json::Value record(Json::objectValue);
    record["dns"] = list;
    record["expire_at"] = Json::Int64(expireAt);
    std::string text;
    TextUtils::json2text(record, text);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "saveDns:\n%s\n\n", text.c_str());
    mStorage.put(getCacheKey(mHost), text);
    return true;
}

std::string HttpDns::getCacheKey(const std::string& host) {
    int type = 0;
    std::string name = "unknown";
    if (auto connection = mEngine.capability<ConnectionCapability>()) {
        type = connection->getNetworkType();
        connection->getNetworkName(name);
    }
    return host + "-" + networkTypeToString(type) + "-" + name;
}

}  // namespace yelm
