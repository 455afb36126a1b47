#include "yelm/core/DeploymentSettings.h"

#include <json/json.h>
#include <mbedtls/pk.h>
#include <mbedtls/x509_crt.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <mutex>

#include "yelm/base/FileTrust.h"
#include "yelm/base/Logger.h"
#include "yelm/base/Portability.h"
#include "yelm/base/TextUtils.h"

#ifndef ORVANE_TEST_ENDPOINTS_BUILD
#error "ORVANE_TEST_ENDPOINTS_BUILD must be defined by the build (0 or 1)"
#endif

namespace yelm {

namespace {

constexpr const char kTag[] = "Settings";

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return (c | 0x20) - 'a' + 10;
}

// 32 hexadecimal digits into 16 bytes.
bool decodeHex128(const std::string& text, std::vector<uint8_t>& out) {
    if (text.size() != 32) {
        return false;
    }
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        if (!isHexDigit(text[i]) || !isHexDigit(text[i + 1])) {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(hexValue(text[i]) * 16 + hexValue(text[i + 1])));
    }
    out = std::move(bytes);
    return true;
}

// "name", "name:port", "[v6]" or "[v6]:port"; the port 1 to 65535.
bool isHostAndPort(const std::string& text) {
    size_t i = 0;
    if (!text.empty() && text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos || close == 1) {
            return false;
        }
        for (size_t k = 1; k < close; ++k) {
            if (!isHexDigit(text[k]) && text[k] != ':' && text[k] != '.') {
                return false;
            }
        }
        i = close + 1;
    } else {
        while (i < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.' || text[i] == '-')) {
            ++i;
        }
        if (i == 0) {
            return false;
        }
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i] != ':' || i + 1 == text.size() || text.size() - i - 1 > 5) {
        return false;
    }
    long port = 0;
    for (size_t k = i + 1; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') {
            return false;
        }
        port = port * 10 + (text[k] - '0');
    }
    return port >= 1 && port <= 65535;
}

bool isRsaPublicKeyPem(const std::string& pem) {
    mbedtls_pk_context pk;
    mbedtls_pk_init(&pk);
    // The PEM reader wants the terminating zero counted.
    int ret =
        mbedtls_pk_parse_public_key(&pk, reinterpret_cast<const unsigned char*>(pem.c_str()), pem.size() + 1);
    bool ok = ret == 0 && mbedtls_pk_get_type(&pk) == MBEDTLS_PK_RSA;
    mbedtls_pk_free(&pk);
    return ok;
}

bool isCertificatePem(const std::string& pem) {
    if (pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        return false;
    }
    mbedtls_x509_crt crt;
    mbedtls_x509_crt_init(&crt);
    int ret =
        mbedtls_x509_crt_parse(&crt, reinterpret_cast<const unsigned char*>(pem.c_str()), pem.size() + 1);
    mbedtls_x509_crt_free(&crt);
    return ret == 0;
}

// 24 characters of the Base64 alphabet (16 bytes with their padding).
bool isKeyId(const std::string& text) {
    if (text.size() != 24) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') {
            return false;
        }
    }
    return true;
}

// Never destroyed: engine threads may still ask for the settings while the process exits.
std::mutex& currentMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::shared_ptr<const DeploymentSettings>& currentRef() {
    static auto* settings = new std::shared_ptr<const DeploymentSettings>;  // GUARDED_BY(currentMutex())
    return *settings;
}

}  // namespace

// Reads one document into a DeploymentSettings. Every lookup checks the value's type first; member names,
// never values, go to the log.
class DeploymentSettingsReader {
  public:
    explicit DeploymentSettingsReader(DeploymentSettings& out) : mOut(out) {}

    void read(const Json::Value& root, bool allowTestEndpoints) {
        if (const Json::Value* oauth = object(root, "oauth", "oauth")) {
            text(*oauth, "client_id", "oauth.client_id", mOut.mOauthClientId);
            text(*oauth, "client_secret", "oauth.client_secret", mOut.mOauthClientSecret);
            text(*oauth, "auth_code", "oauth.auth_code", mOut.mOauthAuthCode);
            text(*oauth, "redirect_url", "oauth.redirect_url", mOut.mOauthRedirectUrl);
        }
        text(root, "account_profile_url", "account_profile_url", mOut.mAccountProfileUrl);
        if (const Json::Value* probe = object(root, "probe", "probe")) {
            readProbe(*probe);
        }
        if (const Json::Value* anonymous = object(root, "anonymous", "anonymous")) {
            hex128(*anonymous, "aes_key", "anonymous.aes_key", mOut.mAnonymousAesKey);
            hex128(*anonymous, "aes_iv", "anonymous.aes_iv", mOut.mAnonymousAesIv);
        }
        if (root.isMember("test_endpoints")) {
            if (!allowTestEndpoints) {
                Logger::log(
                    Logger::WARN_LEVEL, kTag,
                    "%s: test_endpoints ignored, this build takes its endpoints from its build settings\n",
                    DeploymentSettings::FILE_NAME);
            } else if (const Json::Value* test = object(root, "test_endpoints", "test_endpoints")) {
                readTestEndpoints(*test);
            }
        }
    }

  private:
    void ignored(const char* member, const char* why) {
        Logger::log(Logger::WARN_LEVEL, kTag, "%s: %s ignored, %s\n", DeploymentSettings::FILE_NAME, member,
                    why);
    }

    // The member as an object, or null (absent, or ignored with a log line).
    const Json::Value* object(const Json::Value& parent, const char* key, const char* member) {
        if (!parent.isMember(key)) {
            return nullptr;
        }
        const Json::Value& value = parent[key];
        if (!value.isObject()) {
            ignored(member, "not an object");
            return nullptr;
        }
        return &value;
    }

    void text(const Json::Value& parent, const char* key, const char* member, std::string& out) {
        if (!parent.isMember(key)) {
            return;
        }
        const Json::Value& value = parent[key];
        if (!value.isString()) {
            ignored(member, "not a text");
            return;
        }
        out = value.asString();
    }

    void hex128(const Json::Value& parent, const char* key, const char* member, std::vector<uint8_t>& out) {
        std::string hex;
        text(parent, key, member, hex);
        if (!hex.empty() && !decodeHex128(hex, out)) {
            ignored(member, "not 32 hexadecimal digits");
        }
    }

    void readProbe(const Json::Value& probe) {
        static constexpr const char* kNames[] = {
            DeploymentSettings::ProbeHeader::DEVICE_ID,
            DeploymentSettings::ProbeHeader::ENCRYPTION_TOKEN,
            DeploymentSettings::ProbeHeader::ENCRYPTION_CRC,
            DeploymentSettings::ProbeHeader::ENCRYPTION_KEY,
            DeploymentSettings::ProbeHeader::AUTHORIZATION,
        };
        for (const std::string& name : probe.getMemberNames()) {
            bool known = false;
            for (const char* k : kNames) {
                known = known || name == k;
            }
            std::string member = "probe." + name;
            if (!known) {
                ignored(member.c_str(), "not a probe header");
                continue;
            }
            std::string value;
            text(probe, name.c_str(), member.c_str(), value);
            if (!value.empty()) {
                mOut.mProbeHeaders[name] = value;
            }
        }
    }

    void readTestEndpoints(const Json::Value& test) {
        if (const Json::Value* hosts = object(test, "hosts", "test_endpoints.hosts")) {
            static constexpr const char* kKinds[] = {
                DeploymentSettings::HostKind::ACCOUNT,       DeploymentSettings::HostKind::OAUTH_ACCOUNT,
                DeploymentSettings::HostKind::CLOUD_CONTROL, DeploymentSettings::HostKind::TRACKER,
                DeploymentSettings::HostKind::ACCESS,        DeploymentSettings::HostKind::SPEECH,
                DeploymentSettings::HostKind::HTTP_DNS,
            };
            for (const std::string& kind : hosts->getMemberNames()) {
                bool known = false;
                for (const char* k : kKinds) {
                    known = known || kind == k;
                }
                std::string member = "test_endpoints.hosts." + kind;
                if (!known) {
                    ignored(member.c_str(), "not a host kind");
                    continue;
                }
                std::string host;
                text(*hosts, kind.c_str(), member.c_str(), host);
                if (isHostAndPort(host)) {
                    mOut.mTestHosts[kind] = host;
                } else {
                    ignored(member.c_str(), "not host or host:port");
                }
            }
        }
        if (test.isMember("trust_roots")) {
            const Json::Value& roots = test["trust_roots"];
            if (!roots.isArray()) {
                ignored("test_endpoints.trust_roots", "not an array");
            } else {
                for (Json::ArrayIndex i = 0; i < roots.size(); ++i) {
                    if (roots[i].isString() && isCertificatePem(roots[i].asString())) {
                        mOut.mTestTrustRoots.push_back(roots[i].asString());
                    } else {
                        std::string member = "test_endpoints.trust_roots[" + std::to_string(i) + "]";
                        ignored(member.c_str(), "not a PEM certificate");
                    }
                }
            }
        }
        std::string key;
        std::string keyId;
        text(test, "default_rsa_public_key", "test_endpoints.default_rsa_public_key", key);
        text(test, "default_rsa_key_id", "test_endpoints.default_rsa_key_id", keyId);
        if (key.empty() && keyId.empty()) {
            return;
        }
        // The key and its id replace the built-in pair together or not at all: a key under a foreign id is
        // refused.
        if (!isRsaPublicKeyPem(key)) {
            ignored("test_endpoints.default_rsa_public_key",
                    "not a PEM RSA public key (the key id goes with it)");
        } else if (!isKeyId(keyId)) {
            ignored("test_endpoints.default_rsa_key_id", "not 24 Base64 characters (the key goes with it)");
        } else {
            mOut.mTestDefaultRsaPublicKey = key;
            mOut.mTestDefaultRsaKeyId = keyId;
        }
    }

    DeploymentSettings& mOut;
};

bool DeploymentSettings::testEndpointsBuild() {
    return ORVANE_TEST_ENDPOINTS_BUILD != 0;
}

DeploymentSettings::LoadOptions DeploymentSettings::processOptions() {
    LoadOptions options;
    options.allowTestEndpoints = testEndpointsBuild();
    options.moduleUid = portable::effectiveUserId();
    return options;
}

DeploymentSettings DeploymentSettings::parse(const std::string& text, bool allowTestEndpoints) {
    DeploymentSettings settings;
    Json::Value root;
    std::string error;
    if (!TextUtils::parseJson(text, root, &error)) {
        // jsoncpp's message names a line and column, never the text.
        Logger::log(Logger::WARN_LEVEL, kTag, "%s ignored: not JSON (length %zu): %s\n", FILE_NAME,
                    text.size(), error.c_str());
        return settings;
    }
    if (!root.isObject()) {
        Logger::log(Logger::WARN_LEVEL, kTag, "%s ignored: not a JSON object\n", FILE_NAME);
        return settings;
    }
    DeploymentSettingsReader(settings).read(root, allowTestEndpoints);
    settings.mLoaded = true;
    return settings;
}

DeploymentSettings DeploymentSettings::load(const std::string& directory, const LoadOptions& options) {
    if (directory.empty()) {
        Logger::log(Logger::WARN_LEVEL, kTag, "%s not read: the executable's directory is unknown\n",
                    FILE_NAME);
        return DeploymentSettings();
    }
    std::string path = directory + "/" + FILE_NAME;
    // No symbolic link, and no blocking on a FIFO planted under the name: the checks below apply to what is
    // read.
    int fd = portable::openForReading(path);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT) {
            Logger::log(Logger::INFO_LEVEL, kTag, "%s not found, configured values stay empty\n",
                        path.c_str());
        } else if (err == ELOOP) {
            Logger::log(Logger::WARN_LEVEL, kTag, "%s ignored: a symbolic link, not a regular file\n",
                        path.c_str());
        } else {
            Logger::log(Logger::WARN_LEVEL, kTag, "%s ignored: cannot be opened: %s\n", path.c_str(),
                        strerror(err));
        }
        return DeploymentSettings();
    }
    const char* refusal = nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        refusal = portable::kFileNotExamined;
    } else if (!S_ISREG(st.st_mode)) {
        refusal = "not a regular file";
    } else if (const char* untrusted = portable::untrustedFileReason(fd, options.moduleUid)) {
        refusal = untrusted;
    } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        refusal = "larger than 1 MiB";
    }
    std::string text;
    if (!refusal) {
        char buffer[16384];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                refusal = "cannot be read";
                break;
            }
            if (n == 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
            if (text.size() > kMaxFileBytes) {
                refusal = "larger than 1 MiB";
                break;
            }
        }
    }
    ::close(fd);
    if (refusal) {
        Logger::log(Logger::WARN_LEVEL, kTag, "%s ignored: %s\n", path.c_str(), refusal);
        return DeploymentSettings();
    }
    DeploymentSettings settings = parse(text, options.allowTestEndpoints);
    if (settings.loaded()) {
        Logger::log(Logger::INFO_LEVEL, kTag, "%s loaded\n", path.c_str());
    }
    return settings;
}

std::shared_ptr<const DeploymentSettings> DeploymentSettings::current() {
    std::lock_guard<std::mutex> lock(currentMutex());
    std::shared_ptr<const DeploymentSettings>& settings = currentRef();
    if (!settings) {
        settings = std::make_shared<const DeploymentSettings>(load(executableDirectory(), processOptions()));
    }
    return settings;
}

void DeploymentSettings::install(std::shared_ptr<const DeploymentSettings> settings) {
    if (!settings) {
        settings = std::make_shared<const DeploymentSettings>();
    }
    std::shared_ptr<const DeploymentSettings> previous;
    std::lock_guard<std::mutex> lock(currentMutex());
    previous = std::move(currentRef());
    currentRef() = std::move(settings);
}

std::string DeploymentSettings::executableDirectory() {
    std::string exe = portable::executablePath();
    size_t slash = portable::lastSeparator(exe);
    if (slash == std::string::npos) {
        return std::string();
    }
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

}  // namespace yelm
