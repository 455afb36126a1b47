// The deployment's configured values, read from `orvane-push.json` beside the host executable
// (docs/settings.md): the OAuth values and the account web service's profile address, the hijack-probe
// credentials, the anonymous provider's AES key and IV, and, in a build with the ORVANE_TEST_ENDPOINTS option
// only, replacement endpoint hosts, extra trust roots and a replacement default RSA public key.
//
// The file is taken only when it is a regular file owned by root or by the module's user and not writable by
// group or others (on Windows: owned by LocalSystem, the Administrators or the module's user, and its DACL
// lets nobody else change it); otherwise it is ignored with a log line that names the reason. A member of the wrong form
// is ignored on its own, with a log line that names the member. No value read here ever reaches a log line.
//
// Thread safety: a DeploymentSettings is immutable once made; `current` and `install` may be called from any
// thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "yelm/base/Portability.h"

namespace yelm {

class DeploymentSettings {
  public:
    static constexpr const char FILE_NAME[] = "orvane-push.json";
    // Largest file taken; the file holds a few keys and certificates.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    // Kinds of endpoint host that "test_endpoints"."hosts" may replace (each in every environment).
    struct HostKind {
        static constexpr const char ACCOUNT[] = "account";
        static constexpr const char OAUTH_ACCOUNT[] = "oauth_account";
        static constexpr const char CLOUD_CONTROL[] = "cloud_control";
        static constexpr const char TRACKER[] = "tracker";
        static constexpr const char ACCESS[] = "access";
        static constexpr const char SPEECH[] = "speech";
        static constexpr const char HTTP_DNS[] = "http_dns";
    };
    // The hijack probe's credentials, by the request header that carries each.
    struct ProbeHeader {
        static constexpr const char DEVICE_ID[] = "DeviceId";
        static constexpr const char ENCRYPTION_TOKEN[] = "YELM-Encryption-Token";
        static constexpr const char ENCRYPTION_CRC[] = "YELM-Encryption-CRC";
        static constexpr const char ENCRYPTION_KEY[] = "YELM-Encryption-Key";
        static constexpr const char AUTHORIZATION[] = "Authorization";
    };

    struct LoadOptions {
        // Whether "test_endpoints" is honoured; the process's own settings use `testEndpointsBuild()`.
        bool allowTestEndpoints = false;
        // Besides root (LocalSystem and the Administrators on Windows), the one owner accepted: a uid, or on
        // Windows a SID's text; the process's own settings use the user it runs as.
        portable::UserId moduleUid{};
    };

    // Whether this build was configured with ORVANE_TEST_ENDPOINTS.
    static bool testEndpointsBuild();
    // The process's own options: the build's test-endpoints flag and the user the process runs as.
    static LoadOptions processOptions();

    // Reads FILE_NAME in `directory`. A missing, refused or unparsable file gives empty settings.
    static DeploymentSettings load(const std::string& directory, const LoadOptions& options);
    // Reads the text of such a file.
    static DeploymentSettings parse(const std::string& text, bool allowTestEndpoints);

    // The process's settings: read once, on first use, from the host executable's directory with
    // `processOptions`, unless `install` put others in place first.
    static std::shared_ptr<const DeploymentSettings> current();
    // Replaces the process's settings (test fixtures that point the engine at a local cloud). Readers that
    // already took the previous settings keep them.
    static void install(std::shared_ptr<const DeploymentSettings> settings);
    // The running executable's directory, empty when /proc/self/exe cannot be read.
    static std::string executableDirectory();

    DeploymentSettings() = default;

    // A file was read and taken.
    bool loaded() const { return mLoaded; }

    const std::string& oauthClientId() const { return mOauthClientId; }
    const std::string& oauthClientSecret() const { return mOauthClientSecret; }
    const std::string& oauthAuthCode() const { return mOauthAuthCode; }
    const std::string& oauthRedirectUrl() const { return mOauthRedirectUrl; }
    const std::string& accountProfileUrl() const { return mAccountProfileUrl; }
    // Only the five names of `ProbeHeader` are taken.
    const std::map<std::string, std::string>& probeHeaders() const { return mProbeHeaders; }
    // 16 bytes each, or empty when not configured.
    const std::vector<uint8_t>& anonymousAesKey() const { return mAnonymousAesKey; }
    const std::vector<uint8_t>& anonymousAesIv() const { return mAnonymousAesIv; }

    // Test-endpoints builds only; empty elsewhere.
    // Host kind -> "host" or "host:port" ("[v6 address]" in brackets).
    const std::map<std::string, std::string>& testHosts() const { return mTestHosts; }
    // PEM certificates trusted besides the built-in roots.
    const std::vector<std::string>& testTrustRoots() const { return mTestTrustRoots; }
    // Both set or both empty: a PEM RSA public key and its id, replacing the built-in default pair.
    const std::string& testDefaultRsaPublicKey() const { return mTestDefaultRsaPublicKey; }
    const std::string& testDefaultRsaKeyId() const { return mTestDefaultRsaKeyId; }

  private:
    bool mLoaded = false;
    std::string mOauthClientId;
    std::string mOauthClientSecret;
    std::string mOauthAuthCode;
    std::string mOauthRedirectUrl;
    std::string mAccountProfileUrl;
    std::map<std::string, std::string> mProbeHeaders;
    std::vector<uint8_t> mAnonymousAesKey;
    std::vector<uint8_t> mAnonymousAesIv;
    std::map<std::string, std::string> mTestHosts;
    std::vector<std::string> mTestTrustRoots;
    std::string mTestDefaultRsaPublicKey;
    std::string mTestDefaultRsaKeyId;

    friend class DeploymentSettingsReader;
};

}  // namespace yelm
