// What the engine and the long connection use of the authentication provider. The engine makes one at its
// first start (by its authentication type) and keeps it until it is destroyed; the concrete providers derive
// from AuthProvider, which implements this.
//
// Thread safety: every operation may be called from any engine or host thread; the provider serialises its
// token fetches itself.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/core/YelmError.h"

namespace yelm {

class IAuthProvider {
  public:
    virtual ~IAuthProvider() = default;

    // The complete "Authorization" header value; empty when no token could be had. `forceRefresh` asks for
    // a new token even when the cached one is valid; `needTrack` fills the track document of the fetch.
    virtual std::string getAuthHeader(bool forceRefresh, bool needTrack) = 0;
    // Expiry and due refresh of the current token, seconds since the Unix epoch; false when none is known.
    virtual bool getExpireAt(int64_t& expireAt, int64_t& refreshAt) = 0;
    // The prefix of the provider's stored token names ("" in the usual case).
    virtual std::string getTokenKeyPrefix() = 0;
    // The last authentication or connection failure; null when there was none.
    virtual std::shared_ptr<YelmError> getLastError() = 0;
    // The description of the last tracked fetch; read right after `getAuthHeader(_, true)` on the same
    // thread.
    virtual const Json::Value& getTrackData() = 0;
};

}  // namespace yelm
