// What the long connection does after its upgrade was refused or failed: from the HTTP status (0 without an
// answer), the library's error text and the WWW-Authenticate header, which transport-encryption records to
// drop, whether the next attempt forces a token refresh, whether HTTP-DNS drops the address it gave, and
// whether the connection switches to wss.
//
//   401        force refresh; with a WWW-Authenticate header also drop keys by its sub-code: 40110018 the AES
//              record, 40110020 / 40110021 the RSA record, any other (-1 for a header that is not JSON) both
//   500        drop both records
//   any other  HTTP-DNS drops its address (no answer at all included)
//
// Keys are dropped only when the attempt used transport encryption; the wss decision (WssMode) is made only
// while not in wss mode.
//
// Stateless; safe from any thread.
#pragma once

#include <string>

namespace yelm {

struct WsRefusalActions {
    bool forceRefreshToken = false;
    bool discardDns = false;
    bool clearAes = false;
    bool clearRsa = false;
    bool switchToWss = false;
    // The sub-code of WWW-Authenticate; 0 without the header.
    int subCode = 0;
    // The library's text, the header and the mode, as logged and tracked.
    std::string message;
};

class WsRefusal {
  public:
    static constexpr const char WWW_AUTHENTICATE_TOKEN[] = "www-authenticate:";
    static constexpr int kStatusUnauthorized = 401;
    static constexpr int kStatusServerError = 500;

    // "status"."code" of the percent-decoded JSON header value; -1 when the value is not such an object or
    // the code is not an integer.
    static int getSubErrorCode(const std::string& headerValue);
    // The records a refusal drops (nothing for statuses other than 401 and 500).
    static void clearAuthCache(int status, int subCode, bool& clearAes, bool& clearRsa);

    // `libraryText` null means none; `wwwAuthenticate` null means no such header. `liteCrypt`: the attempt
    // used transport encryption; `wssMode`: the wss flag of the attempt.
    static WsRefusalActions decide(int status, const char* libraryText, const std::string* wwwAuthenticate,
                                   bool liteCrypt, bool wssMode);
};

}  // namespace yelm
