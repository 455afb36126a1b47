// The one way to mention a secret in a log line: tokens, Authorization values, client secrets, authorisation
// codes, transport keys and encryption tokens are logged by their length only, and URLs without their query
// (which carries such values in token requests). Stateless; safe from any thread.
//
//   Logger::log(Logger::DEBUG_LEVEL, kTag, "token: %s\n", Redaction::secret(token).c_str());
#pragma once

#include <string>

namespace yelm {

class Redaction {
  public:
    // "<redacted N bytes>".
    static std::string secret(const std::string& value);
    // The URL up to its query; a query present becomes "?<redacted>". A fragment goes with the query.
    static std::string url(const std::string& url);
    // Headers whose values may be logged as they are: Date, Content-Type, User-Agent, Heartbeat-Client and
    // Client-Connection-Id. Every other header (Authorization, cookies, the transport keys, the deployment's
    // probe credentials, anything new) is logged by its length. Case-insensitive; a trailing ":" (the HTTP
    // client's response header keys) is ignored.
    static bool isLoggedByValue(const std::string& name);
    // The header's value as it may be logged: unchanged for the headers above, `secret(value)` for any other.
    static std::string headerValue(const std::string& name, const std::string& value);
};

}  // namespace yelm
