// The base of the engine's token providers: it decides what the "Authorization" header carries right now.
//
// The token itself lives in the host's storage, not here: the record "token_info" (JSON {"access_token",
// "refresh_token", "expire_at", and "refresh_at" for types 1 and 4}, seconds since the epoch) and the time of
// the last token change "updated_at" (decimal seconds), both under the provider's storage manager and the
// token-key prefix. The base decides whether the cached token serves, must be refreshed or may not be fetched
// yet (the refresh limit), obtains tokens from the subclass's token service (`requestToken`) or, when the
// host manages tokens ("auth.req_token_by_sdk" false), from the host's AuthCapability, queues background
// refreshes and remembers the last failure for the long connection.
//
// Thread safety: `getAccessToken` holds the token mutex for its whole run, token request and host calls
// included, so fetches never overlap; nothing it calls comes back into it. `getExpireAt`, `notifyGetToken`,
// `getLastError` and `getTrackData` take no token lock. The track document is written only by fetches with
// `needTrack` (the long-connection thread) and read on that same thread right after them.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"
#include "yelm/core/IAuthProvider.h"
#include "yelm/core/StorageManager.h"
#include "yelm/core/YelmError.h"
#include "yelm/net/EngineServices.h"

namespace yelm {

class AuthProvider : public IAuthProvider {
  public:
    // Authentication types (the integer given to Engine::create).
    static constexpr int kTypeOAuthDevice = 1;      // "DO-TOKEN-V1"
    static constexpr int kTypeZubo = 2;             // "ZUBO-TOKEN-V1"
    static constexpr int kTypeDeviceToken = 3;      // "TP-TOKEN-V1"
    static constexpr int kTypeOAuthDeveloper = 4;   // "AO-TOKEN-V1"
    static constexpr int kTypeAnonymous = 5;        // "AA-TOKEN-V1"
    static constexpr int kTypeDeviceAnonymous = 6;  // "DAA-TOKEN-V1"

    // A cached token within this many seconds of its expiry is refreshed rather than used.
    static constexpr int64_t kExpireMarginSeconds = 300;
    // Time-out of a token request when "connection.connect_timeout" cannot be read.
    static constexpr int32_t kDefaultTokenTimeoutSeconds = 5;

    // "track data" members and "status" values.
    static constexpr int kTrackCachedToken = 1;
    static constexpr int kTrackRefreshToken = 2;
    static constexpr int kTrackNewToken = 3;
    static constexpr int kTrackHostToken = 5;

    // ---- IAuthProvider
    std::string getAuthHeader(bool forceRefresh, bool needTrack) override = 0;
    // Seconds since the epoch. Host-managed tokens: the host's expiry, `refreshAt` left as the caller set it.
    bool getExpireAt(int64_t& expireAt, int64_t& refreshAt) override;
    // Empty, except for type 1 with the IoT device id known and its upload enabled: the MD5 hex of device id
    // and IoT device id, then "-".
    std::string getTokenKeyPrefix() override;
    std::shared_ptr<YelmError> getLastError() override;
    const Json::Value& getTrackData() override;

    // Obtains a new token (`isRefresh` false) or refreshes with `refreshToken`; the new access token, empty
    // on failure. On success `refreshToken` holds the new refresh token and `notifyAuthSuccess` has run; on
    // failure `notifyAuthFail` or `notifyConnectFail` has run where the token service's rules say so.
    virtual std::string requestToken(std::string& refreshToken, bool isRefresh) = 0;

    // The access token for the header; empty on failure.
    std::string getAccessToken(bool forceRefresh, bool needTrack);
    // Whether a token may be requested now (types 1 and 4 wait "connection.refresh_token_min_interval"
    // seconds after the last token change).
    bool checkRefreshLimit();
    // The token service's base URL: the account service for types 3, 5 and 6, the OAuth service otherwise.
    std::string getTokenBaseUrl();
    // The stored record; false when there is none or it is not valid (an incomplete one is removed).
    bool loadCachedToken(std::string& accessToken, std::string& refreshToken, int64_t& expireAt,
                         int64_t& refreshAt);
    // Stores a new token; `expiresIn` in seconds. Ignored unless both tokens are non-empty and the lifetime
    // positive.
    void notifyAuthSuccess(const std::string& accessToken, const std::string& refreshToken, int expiresIn);
    // An authentication failure (last error 401): the cached token is removed and "updated_at" set.
    void notifyAuthFail(const std::string& message);
    // No answer from the token service (last error 40010006); the record stays.
    void notifyConnectFail(const std::string& message);
    // Asks the host's AuthCapability; false, `token` untouched, when none was registered at construction.
    bool notifyGetToken(bool forceRefresh, std::string& token);

    int getAuthType() const { return mAuthType; }

    // A token-service answer as it may be logged: JSON with every token member's value redacted, or only
    // its length when it is not JSON.
    static std::string loggableResponse(const std::string& text);

  protected:
    // The outcome of one token request.
    struct TokenResponse {
        bool ok = false;   // status 200
        int32_t code = 0;  // the HTTP status, 40010006 when no answer came
        std::string text;  // the body
    };

    AuthProvider(EngineServices engine, int authType);
    AuthProvider(const AuthProvider&) = delete;

    // Members of a token-service answer; a missing member, one of another type or a document that is not an
    // object reads as empty or 0. `int32Member` takes a 64-bit value and clamps it to the 32-bit range.
    static std::string stringMember(const Json::Value& object, const char* name);
    static int64_t int64Member(const Json::Value& object, const char* name);
    static int32_t int32Member(const Json::Value& object, const char* name);
    // application/x-www-form-urlencoded (UrlUtils::encode): values of unreserved characters stay as they are.
    static std::string formEncoded(const std::string& value);
    AuthProvider& operator=(const AuthProvider&) = delete;

    // One one-shot request to a token service, without transport encryption, timed out after
    // "connection.connect_timeout" seconds; `headers` (may be null) go with the client's defaults.
    TokenResponse sendTokenRequest(const std::string& url, int32_t method, const std::string* body,
                                   const std::map<std::string, std::string>* headers = nullptr);
    int64_t nowSeconds() const { return mEngine.nowSeconds(); }
    // The answer of a token request as JSON. False when the request got no usable answer (logged under `tag`;
    // a connect failure with `connectFailMessage` is notified when no answer came, else an authentication
    // failure) or its body does not parse (logged under `tag` after `parseFailPrefix`, by the body's length
    // and the parser's message; nothing notified).
    bool parsedAnswer(const char* tag, const TokenResponse& response, const std::string& connectFailMessage,
                      const char* parseFailPrefix, Json::Value& answer);

    const EngineServices mEngine;
    const std::shared_ptr<YelmConfig> mConfig;
    const int mAuthType;
    int mEnv = 0;
    std::string mDeviceId;
    std::string mClientId;
    // Set by the OAuth provider's constructor only.
    bool mEnableUploadZuboDid = false;
    std::string mZuboDid;

  private:
    std::string getHostToken(bool forceRefresh, bool needTrack);
    void trackOutcome(bool needTrack, int status);

    std::mutex mTokenMutex;                           // held for the whole of getAccessToken
    std::unique_ptr<StorageManager> mStorageManager;  // made at construction, never replaced
    std::shared_ptr<AuthCapability> mAuthCapability;  // looked up once, at construction
    std::mutex mErrorMutex;
    std::shared_ptr<YelmError> mLastError;  // GUARDED_BY(mErrorMutex)
    Json::Value mTrackData;                 // long-connection thread only (see above)
};

}  // namespace yelm
