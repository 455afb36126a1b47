// The long connection's own upgrade request headers, and how they are written into the library's handshake.
//
// Each attempt fills one ordered map: "Authorization", "User-Agent" (only when configured),
// "Heartbeat-Client" (the attempt's ping interval in seconds) and "Client-Connection-Id" (a new message id);
// in plain-ws mode the transport encryption then adds its headers and replaces "Authorization" with its
// encrypted form. The map is written in its order (ascending byte order of the names) as "name:value\r\n",
// with no blank after the colon.
//
// Stateless; safe from any thread.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace yelm {

class WsUpgradeRequest {
  public:
    static constexpr const char AUTHORIZATION[] = "Authorization";
    static constexpr const char USER_AGENT[] = "User-Agent";
    static constexpr const char HEARTBEAT_CLIENT[] = "Heartbeat-Client";
    static constexpr const char CLIENT_CONNECTION_ID[] = "Client-Connection-Id";

    // Empties `headers` and fills them; false (nothing filled) when the authorisation value is empty or a
    // value could not be carried in one header line. `userAgent` null means not configured.
    static bool fill(std::map<std::string, std::string>& headers, const std::string& authorization,
                     const std::string* userAgent, int pingIntervalSeconds, const std::string& connectionId);

    // Writes every header at *position, which advances; `space` is what the library offers. False when the
    // headers do not fit (then nothing after the last complete header is written). LwsSupport writes them.
    static bool append(const std::map<std::string, std::string>& headers, char** position, size_t space);
};

}  // namespace yelm
