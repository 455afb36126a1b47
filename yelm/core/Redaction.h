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
    // Request or response headers that carry credentials or keys: Authorization, Cookie, Set-Cookie and the
    // YELM-Encryption-Token, -Key and -CRC headers. Case-insensitive; a trailing ":" (the HTTP client's
    // response header keys) is ignored.
    static bool isSecretHeader(const std::string& name);
    // The header's value as it may be logged: unchanged, or `secret(value)` for a secret header.
    static std::string headerValue(const std::string& name, const std::string& value);
};

}  // namespace yelm
