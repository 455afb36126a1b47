// The token provider of authentication types 5 ("AA-TOKEN-V1") and 6 ("DAA-TOKEN-V1"): an application without
// a signed-in user proves itself with an API key, a signing secret, its package name and its certificate's
// MD5 and SHA-256 values, all configured by the integrator. Tokens come from the anonymous-application
// service
// ("/anonymous/app/auth/token", refresh "/anonymous/app/refresh/token"). Every header and every request
// carries a fresh nonce, the API key encrypted with that nonce (AES-128-CBC under the service's key and IV,
// which the deployment settings hold) and a signature over the nonce and the credentials. Caching, refresh
// timing and the host-managed branch are the base's; the refresh limit does not apply.
//
// Thread safety: as AuthProvider. Each header and request draws its own nonce; nothing here is shared between
// calls but the configured values, which are only read after construction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/base/YelmConfig.h"
#include "yelm/net/AuthProvider.h"

namespace yelm {

class EngineImpl;

class AnonymousProvider : public AuthProvider {
  public:
    static constexpr const char TOKEN_PATH[] = "/anonymous/app/auth/token";
    static constexpr const char REFRESH_PATH[] = "/anonymous/app/refresh/token";
    static constexpr int kNonceLength = 8;
    static constexpr size_t kAesBlockBytes = 16;

    // authType 5 or 6.
    AnonymousProvider(EngineServices engine, int authType);
    AnonymousProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config, int authType);

    std::string getAuthHeader(bool forceRefresh, bool needTrack) override;
    std::string requestToken(std::string& refreshToken, bool isRefresh) override;

    // Base64url (no "=") of AES-128-CBC, no padding, of `nonce` + `apiKey` filled with spaces to a multiple
    // of 16 bytes. False, `out` empty, when the AES key and IV are not configured or the text is empty.
    bool encryptApiKey(const std::string& nonce, const std::string& apiKey, std::string& out);
    // The form body with a new nonce, encrypted key and request signature; every value from outside
    // form-encoded. False when the API key cannot be encrypted.
    bool buildRequestParams(const std::string& refreshToken, bool isRefresh, std::string& out);
    // 3 random, nonce, 5 random, SHA-1 hex of nonce + client id + API key, 2 random, 3 random.
    void makeSignature(const std::string& nonce, std::string& out);
    // 3 random, nonce, 5 random, SHA-1 hex of nonce + client id + API key + device id + sign secret,
    // 2 random, Adler-32 of nonce + device id as 8 hex digits, 3 random.
    void makeDeviceSignature(const std::string& nonce, std::string& out);

  private:
    std::string mApiKey;
    std::string mSignSecret;
    std::string mPackageName;
    std::string mCertMd5;
    std::string mCertSha256;
    std::vector<uint8_t> mAesKey;  // 16 bytes, or empty when not configured
    std::vector<uint8_t> mAesIv;   // 16 bytes, or empty when not configured
};

}  // namespace yelm
