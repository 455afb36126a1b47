#include "yelm/net/WsUpgradeRequest.h"

#include "yelm/base/Logger.h"
#include "yelm/net/LwsSupport.h"

namespace yelm {
namespace {

constexpr char kTag[] = "WsClient";

}  // namespace

bool WsUpgradeRequest::fill(std::map<std::string, std::string>& headers, const std::string& authorization,
                            const std::string* userAgent, int pingIntervalSeconds,
                            const std::string& connectionId) {
    headers.clear();
    if (authorization.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "prepareHeader: auth header is empty\n");
        return false;
    }
    // Outside text must not add lines of its own to the request.
    if (!LwsSupport::isHeaderLineSafe(authorization) ||
        (userAgent && !LwsSupport::isHeaderLineSafe(*userAgent))) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "prepareHeader: header value holds a line break\n");
        return false;
    }
    headers[AUTHORIZATION] = authorization;
    if (userAgent) {
        headers[USER_AGENT] = *userAgent;
        Logger::log(Logger::INFO_LEVEL, kTag, "add User-Agent:%s\n", userAgent->c_str());
    }
    headers[HEARTBEAT_CLIENT] = std::to_string(pingIntervalSeconds);
    headers[CLIENT_CONNECTION_ID] = connectionId;
    Logger::log(Logger::WARN_LEVEL, kTag, "connectionId:%s\n", connectionId.c_str());
    return true;
}

bool WsUpgradeRequest::append(const std::map<std::string, std::string>& headers, char** position,
                              size_t space) {
    return LwsSupport::appendHandshakeHeaders(
        headers, position, space, [](const std::string& name, const std::string& loggedValue) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "ws header: %s=%s\n", name.c_str(), loggedValue.c_str());
        });
}

}  // namespace yelm
