// The token provider of authentication types 1 ("DO-TOKEN-V1": application id and device scope data) and 4
// ("AO-TOKEN-V1": developer application id). Tokens come from the OAuth token service ("/oauth2/auth/token":
// the authorisation-code grant for a first token, the refresh-token grant afterwards) or, in hybrid mode
// ("auth.req_token_hybrid"), a first token set from the host; caching, refresh timing and the refresh limit
// are the base's.
//
// Thread safety: as AuthProvider. The members added here are set in the constructor and only read after.
#pragma once

#include <memory>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/net/AuthProvider.h"

namespace yelm {

class EngineImpl;

class OAuthProvider : public AuthProvider {
  public:
    static constexpr const char TOKEN_PATH[] = "/oauth2/auth/token";

    // authType 1 or 4.
    OAuthProvider(EngineServices engine, int authType);
    OAuthProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config, int authType);

    std::string getAuthHeader(bool forceRefresh, bool needTrack) override;
    std::string requestToken(std::string& refreshToken, bool isRefresh) override;

    // The host's authorisation code; empty when there is none or no AuthCapability is registered.
    std::string getAuthCode();
    // Base64url (no "=") of the compact JSON {"d": device id}, with "md": IoT device id when that is known
    // and its upload enabled.
    std::string getScopeData();
    // The token URL's query, "?pt=..." up to the grant's last value; `grantValue` is the refresh token for a
    // refresh and the authorisation code otherwise. Every value from outside is form-encoded.
    std::string buildQuery(const std::string& grantValue, bool isRefresh);

  private:
    std::string requestHostTokens();

    std::string mClientSecret;  // form-encoded
    std::string mRedirectUrl;   // form-encoded
};

}  // namespace yelm
