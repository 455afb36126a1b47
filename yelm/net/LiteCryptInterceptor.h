// Application-level transport encryption of plain-ws connections and plain-http requests.
//
// The client makes up a 16-byte AES key and sends it once, wrapped with the cloud's RSA public key, in the
// "YELM-Encryption-Key" header; the cloud answers with an encryption token that replaces the key header in
// later requests. Frames, bodies and the Authorization header are AES-128-CBC with PKCS#7 padding under that
// key; the IV is the MD5 digest of the request's "Date" header, so it never changes within one object.
//
// The key, the token and the cloud's public key live in the host's storage as "aes_key_info" and
// "rsa_key_info" (prefixed names, see StorageManager); this class owns both records. Until the key service
// has supplied a public key, the build's default key stands in.
//
// Thread safety: none. One object serves one connection attempt or one HTTP request and is used by one thread
// only. The records it shares with other objects and with the worker's key job are ordered only by the
// storage capability's own lock: a token arriving while another object renews the key is lost (last writer
// wins), which costs one more key exchange.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"
#include "yelm/core/StorageManager.h"
#include "yelm/net/EngineServices.h"
#include "yelm/net/Http.h"
#include "yelm/spec/Optional.h"

namespace yelm {

// The HTTP client uses it through `HttpInterceptor`; the long connection uses it directly.
class LiteCryptInterceptor : public HttpInterceptor {
  public:
    static constexpr const char HEADER_DATE[] = "Date";
    static constexpr const char HEADER_CONTENT_TYPE[] = "Content-Type";
    static constexpr const char HEADER_ENCRYPTION_KEY[] = "YELM-Encryption-Key";
    static constexpr const char HEADER_ENCRYPTION_CRC[] = "YELM-Encryption-CRC";
    static constexpr const char HEADER_ENCRYPTION_TOKEN[] = "YELM-Encryption-Token";
    static constexpr const char HEADER_AUTHORIZATION[] = "Authorization";
    // Keys of the HTTP client's response-header map.
    static constexpr const char RESPONSE_SET_COOKIE[] = "set-cookie:";
    static constexpr const char RESPONSE_ENCRYPTION_BODY[] = "yelm-encryption-body:";

    // Refusal sub-codes that name the record to drop.
    static constexpr int SUB_CODE_AES_INVALID = 40110018;
    static constexpr int SUB_CODE_RSA_UNKNOWN = 40110020;
    static constexpr int SUB_CODE_RSA_INVALID = 40110021;

    static constexpr int kAesKeyBytes = 16;
    // A stored token is renewed (with a new key) once it is closer than this to its expiry.
    static constexpr int64_t kTokenRenewAheadSeconds = 10000;
    // A stored public key is replaced once it is closer than this plus a random 0 to 32767 ms to its expiry.
    static constexpr int64_t kRsaRenewAheadBaseMs = 10000;

    // The build's default public key (PEM) and its key id; in a test-endpoints build the deployment settings'
    // pair replaces them when it is set.
    static std::string defaultRsaPublicKey();
    static std::string defaultRsaKeyId();
    // The key service's URL for the configured environment ("yelm.env", 2 when unreadable).
    static std::string keyServiceUrl(const YelmConfig* config);

    // `engine` gives the configuration, the storage capability, the identity that prefixes the records, the
    // clock, the Authorization header and the worker's public-key job. `keyLength` is the RSA key size in
    // bits that callers ask the key service for (2048).
    LiteCryptInterceptor(EngineServices engine, int keyLength);

    // Prepares the keys and fills in the request headers (replacing entries of the same name): Date,
    // Content-Type, either the key and CRC headers or the token header, and the encrypted Authorization.
    // False when the request cannot be encrypted.
    bool setRequestHeader(std::map<std::string, std::string>& headers) override;

    // The encoded forms, under this object's key and Date-derived IV. Valid only after `setRequestHeader`
    // succeeded; before that, and on any failure (undecodable input), `out` is left empty.
    void encodeText(const char* data, int length, std::string& out) override;
    void decodeText(const char* data, int length, std::string& out) override;
    void encodeBinary(const uint8_t* data, int length, std::vector<uint8_t>& out);
    void decodeBinary(const uint8_t* data, int length, std::vector<uint8_t>& out);

    // A token from the long connection's challenge; added to the stored key record when there is one.
    void updateAesToken(const Optional<std::string>& token, const Optional<int32_t>& expiresIn);
    // A token from an HTTP answer's cookie.
    void setCookie(const std::map<std::string, std::string>& responseHeaders) override;
    // The sub-code of an HTTP 401 answer's body.
    void handleError(const std::string& body) override;
    bool isEncryptedBody(const std::map<std::string, std::string>& responseHeaders) override;

    void clearAes();
    void clearPubkey();

    // The key preparation steps of `setRequestHeader`.
    bool getAesKeyInfo();
    bool getRsaPubKey();
    bool refreshAesKeyInfo();

  private:
    bool hasStorage() const;
    bool ready() const;
    std::vector<uint8_t> currentIv() const;
    bool encode(const uint8_t* data, int length, std::vector<uint8_t>& out);
    bool decode(const uint8_t* data, int length, std::vector<uint8_t>& out);
    bool storeToken(const std::string& token, int64_t expireAt);

    EngineServices mEngine;
    std::shared_ptr<StorageManager> mStorageCapability;
    std::shared_ptr<YelmConfig> mConfig;
    std::string mDate;
    std::vector<uint8_t> mAesKey;
    std::string mAesToken;
    std::string mRsaPubKey;
    std::string mRsaKeyId;
    int64_t mRsaExpireAt = 0;
    std::string mDefaultRsaPubKey;
    std::string mDefaultRsaKeyId;
    // setRequestHeader succeeded: mDate and mAesKey are the ones the peer knows.
    bool mReady = false;
};

}  // namespace yelm
