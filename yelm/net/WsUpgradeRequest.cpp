#include "yelm/net/WsUpgradeRequest.h"

#include <cstdio>

#include "yelm/base/Logger.h"
#include "yelm/core/Redaction.h"

namespace yelm {
namespace {

constexpr char kTag[] = "WsClient";

}  // namespace

bool WsUpgradeRequest::isLineSafe(const std::string& value) {
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool WsUpgradeRequest::fill(std::map<std::string, std::string>& headers, const std::string& authorization,
                            const std::string* userAgent, int pingIntervalSeconds,
                            const std::string& connectionId) {
    headers.clear();
    if (authorization.empty()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "prepareHeader: auth header is empty\n");
        return false;
    }
    // Outside text must not add lines of its own to the request.
    if (!isLineSafe(authorization) || (userAgent && !isLineSafe(*userAgent))) {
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
    for (const auto& [name, value] : headers) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "ws header: %s=%s\n", name.c_str(),
                    Redaction::headerValue(name, value).c_str());
        const int n = std::snprintf(*position, space, "%s:%s\r\n", name.c_str(), value.c_str());
        if (n < 0 || static_cast<size_t>(n) >= space) {
            // snprintf may have left a truncated line: end the written text before it.
            if (space > 0) {
                **position = '\0';
            }
            return false;
        }
        *position += n;
        space -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace yelm
