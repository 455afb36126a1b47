#include "yelm/net/ZUBOProvider.h"

#include "yelm/base/Logger.h"
#include "yelm/core/Redaction.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "ZUBOP";

}  // namespace

ZUBOProvider::ZUBOProvider(EngineServices engine) : AuthProvider(std::move(engine), kTypeZubo) {}

std::string ZUBOProvider::getAuthHeader(bool forceRefresh, bool /*needTrack*/) {
    std::string token;
    if (!notifyGetToken(forceRefresh, token) || token.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "getAuthHeader:get token fail\n");
        return std::string();
    }
    // The platform's token text carries its own name and value pairs; it goes in between the commas as it is.
    auto header = [&](const std::string& tokenText) {
        return "ZUBO-TOKEN-V1 app_id:" + mClientId + "," + tokenText + ",device_id:" + mDeviceId;
    };
    Logger::log(Logger::INFO_LEVEL, kTag, "authHeader:%s\n", header(Redaction::secret(token)).c_str());
    return header(token);
}

std::string ZUBOProvider::requestToken(std::string& /*refreshToken*/, bool /*isRefresh*/) {
    return std::string();
}

}  // namespace yelm
