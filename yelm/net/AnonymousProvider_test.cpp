#include "yelm/net/AnonymousProvider.h"

#include <gtest/gtest.h>
#include <mbedtls/aes.h>

#include <cstdio>
#include <cstring>

#include "yelm/base/TextUtils.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/FakeEngineServices.h"

namespace yelm {
namespace {

using testing::FakeEngineServices;
using testing::TestLogCapture;

constexpr const char kAesKeyHex[] = "000102030405060708090a0b0c0d0e0f";
constexpr const char kAesIvHex[] = "f0e0d0c0b0a090807060504030201000";

std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// AES-128-CBC decryption without padding removal, straight from mbed TLS.
std::string decryptApiKey(const std::string& encoded) {
    std::vector<uint8_t> cipher;
    if (!CodecUtils::base64UrlDecode(encoded.data(), static_cast<int>(encoded.size()), cipher) ||
        cipher.size() % 16 != 0) {
        return "<not decodable>";
    }
    std::vector<uint8_t> key = fromHex(kAesKeyHex);
    std::vector<uint8_t> iv = fromHex(kAesIvHex);
    std::vector<uint8_t> plain(cipher.size());
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    mbedtls_aes_setkey_dec(&aes, key.data(), 128);
    mbedtls_aes_crypt_cbc(&aes, MBEDTLS_AES_DECRYPT, cipher.size(), iv.data(), cipher.data(), plain.data());
    mbedtls_aes_free(&aes);
    return std::string(plain.begin(), plain.end());
}

std::string sha1(const std::string& text) {
    std::string out;
    CodecUtils::sha1Hex(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), out);
    return out;
}

bool onlyAlphabet(const std::string& text) {
    return text.find_first_not_of(CodecUtils::RANDOM_ALPHABET) == std::string::npos;
}

struct AnonymousTest : ::testing::Test {
    AnonymousTest() {
        engine.settings = std::make_shared<DeploymentSettings>(DeploymentSettings::parse(
            std::string(R"({"anonymous":{"aes_key":")") + kAesKeyHex + R"(","aes_iv":")" + kAesIvHex + "\"}}",
            false));
        engine.config->setString(YelmConfig::Auth::Anonymous::API_KEY, "api-key-secret");
        engine.config->setString(YelmConfig::Auth::Anonymous::SIGN_SECRET, "sign-secret-1");
        engine.config->setString(YelmConfig::Auth::Anonymous::PACKAGE_NAME, "org.example.app");
        engine.config->setString(YelmConfig::Auth::Anonymous::CERT_MD5, "md5-1");
        engine.config->setString(YelmConfig::Auth::Anonymous::CERT_SHA256, "sha256-1");
    }
    FakeEngineServices engine;
};

TEST_F(AnonymousTest, ApiKeyIsFilledWithSpacesToWholeBlocks) {
    AnonymousProvider provider(engine.services(), 5);
    struct Case {
        std::string nonce;
        std::string apiKey;
        size_t cipherBytes;
    } cases[] = {
        {"abcdef12", "12345678", 16},   // exactly one block: nothing added
        {"abcdef12", "123456789", 32},  // 15 spaces added
        {"abcdef12", "", 16},
        {"abcdef12", std::string(24, 'k'), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apiKey);
        std::string encoded;
        ASSERT_TRUE(provider.encryptApiKey(c.nonce, c.apiKey, encoded));
        EXPECT_EQ(encoded.find('='), std::string::npos);
        EXPECT_EQ(encoded.size(), (c.cipherBytes * 4 + 2) / 3);  // base64 without padding
        std::string expected = c.nonce + c.apiKey;
        expected.append(c.cipherBytes - expected.size(), ' ');
        EXPECT_EQ(decryptApiKey(encoded), expected);
    }
    std::string encoded = "stale";
    EXPECT_FALSE(provider.encryptApiKey("", "", encoded));
    EXPECT_EQ(encoded, "");
}

TEST_F(AnonymousTest, WithoutConfiguredKeyNothingIsEncrypted) {
    engine.settings = std::make_shared<DeploymentSettings>();
    engine.config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, false);
    TestLogCapture log;
    AnonymousProvider provider(engine.services(), 5);
    EXPECT_TRUE(log.contains("AnonymousProvider: the anonymous AES key and IV are not configured\n"));
    std::string encoded;
    EXPECT_FALSE(provider.encryptApiKey("abcdef12", "key", encoded));
    EXPECT_EQ(provider.getAuthHeader(false, false), "");
    std::string body;
    EXPECT_FALSE(provider.buildRequestParams("", false, body));
}

TEST_F(AnonymousTest, Signatures) {
    AnonymousProvider provider(engine.services(), 5);
    const std::string nonce = "1a2b3c4d";
    std::string header;
    provider.makeSignature(nonce, header);
    ASSERT_EQ(header.size(), 61u);
    EXPECT_EQ(header.substr(3, 8), nonce);
    EXPECT_EQ(header.substr(16, 40), sha1(nonce + "client-1" + "api-key-secret"));
    EXPECT_TRUE(onlyAlphabet(header.substr(0, 3) + header.substr(11, 5) + header.substr(56)));

    std::string device;
    provider.makeDeviceSignature(nonce, device);
    ASSERT_EQ(device.size(), 69u);
    EXPECT_EQ(device.substr(3, 8), nonce);
    EXPECT_EQ(device.substr(16, 40),
              sha1(nonce + "client-1" + "api-key-secret" + "device-1" + "sign-secret-1"));
    const std::string checked = nonce + "device-1";
    char adler[9];
    std::snprintf(adler, sizeof adler, "%08x",
                  CodecUtils::adler32(reinterpret_cast<const uint8_t*>(checked.data()),
                                      static_cast<uint32_t>(checked.size())));
    EXPECT_EQ(device.substr(58, 8), adler);
    EXPECT_TRUE(
        onlyAlphabet(device.substr(0, 3) + device.substr(11, 5) + device.substr(56, 2) + device.substr(66)));

    // The random parts are drawn anew.
    std::string again;
    provider.makeDeviceSignature(nonce, again);
    EXPECT_NE(again, device);
}

TEST_F(AnonymousTest, Adler32IsZeroFilled) {
    // Adler-32 of a single byte 0x00 is 0x00010001: eight digits with leading zeros.
    engine.deviceId = "";
    AnonymousProvider provider(engine.services(), 6);
    std::string device;
    provider.makeDeviceSignature(std::string(1, '\0'), device);
    ASSERT_EQ(device.size(), 62u);
    EXPECT_EQ(device.substr(51, 8), "00010001");
}

TEST_F(AnonymousTest, BodyPiecesInOrder) {
    AnonymousProvider provider(engine.services(), 5);
    struct Case {
        bool isRefresh;
        std::vector<std::string> names;
    } cases[] = {
        {false,
         {"grant_type", "client_id", "api_key", "device_id", "package_name", "md5_sign", "sha256_sign",
          "signature"}},
        {true,
         {"grant_type", "refresh_token", "client_id", "api_key", "device_id", "package_name", "md5_sign",
          "sha256_sign", "signature"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isRefresh);
        std::string body;
        ASSERT_TRUE(provider.buildRequestParams("rt-1", c.isRefresh, body));
        std::vector<std::string> names;
        std::map<std::string, std::string> values;
        for (const std::string& piece : TextUtils::split(body, '&')) {
            const size_t equals = piece.find('=');
            names.push_back(piece.substr(0, equals));
            values[piece.substr(0, equals)] = piece.substr(equals + 1);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(values["grant_type"], c.isRefresh ? "refresh_token" : "app_token");
        EXPECT_EQ(values["client_id"], "client-1");
        EXPECT_EQ(values["device_id"], "device-1");
        EXPECT_EQ(values["package_name"], "org.example.app");
        EXPECT_EQ(values["md5_sign"], "md5-1");
        EXPECT_EQ(values["sha256_sign"], "sha256-1");
        // The key is encrypted with the nonce the signature carries.
        const std::string& signature = values["signature"];
        ASSERT_EQ(signature.size(), 69u);
        const std::string nonce = signature.substr(3, 8);
        EXPECT_TRUE(onlyAlphabet(nonce));
        EXPECT_EQ(decryptApiKey(values["api_key"]), nonce + "api-key-secret" + std::string(10, ' '));
        if (c.isRefresh) {
            EXPECT_EQ(values["refresh_token"], "rt-1");
        }
    }
}

TEST_F(AnonymousTest, HeaderFormsAndFreshNonces) {
    engine.config->setBool(YelmConfig::Auth::REQ_TOKEN_BY_SDK, false);
    engine.auth->token = "at-secret-1";
    for (int type : {5, 6}) {
        SCOPED_TRACE(type);
        AnonymousProvider provider(engine.services(), type);
        TestLogCapture log;
        const std::string first = provider.getAuthHeader(false, false);
        const std::string second = provider.getAuthHeader(false, false);
        EXPECT_NE(first, second);
        const std::string scheme = type == 5 ? "AA-TOKEN-V1 " : "DAA-TOKEN-V1 ";
        for (const std::string& header : {first, second}) {
            ASSERT_EQ(header.compare(0, scheme.size(), scheme), 0) << header;
            std::map<std::string, std::string> fields;
            for (const std::string& field : TextUtils::split(header.substr(scheme.size()), ',')) {
                const size_t colon = field.find(':');
                fields[field.substr(0, colon)] = field.substr(colon + 1);
            }
            ASSERT_EQ(fields.size(), 4u) << header;
            EXPECT_EQ(fields["client_id"], "client-1");
            EXPECT_EQ(fields["access_token"], "at-secret-1");
            const std::string& signature = fields["signature"];
            ASSERT_EQ(signature.size(), 61u);
            const std::string nonce = signature.substr(3, 8);
            EXPECT_EQ(signature.substr(16, 40), sha1(nonce + "client-1" + "api-key-secret"));
            EXPECT_EQ(decryptApiKey(fields["api_key"]), nonce + "api-key-secret" + std::string(10, ' '));
            EXPECT_EQ(header.find(",api_key:"), scheme.size() + std::string("client_id:client-1").size());
        }
        EXPECT_TRUE(log.contains("authHeader:" + scheme + "client_id:client-1,api_key:<redacted"));
        std::vector<std::string> secrets = {"at-secret-1", "api-key-secret", "sign-secret-1"};
        for (const std::string& header : {first, second}) {
            secrets.push_back(header.substr(header.find(",api_key:") + 9, 22));  // the encrypted key
        }
        EXPECT_TRUE(testing::linesWithSecrets(log, secrets).empty());
    }
}

TEST_F(AnonymousTest, RefreshWithoutRefreshTokenNeverLeaves) {
    AnonymousProvider provider(engine.services(), 5);
    TestLogCapture log;
    std::string refreshToken;
    EXPECT_EQ(provider.requestToken(refreshToken, true), "");
    EXPECT_TRUE(log.contains("requestToken:refreshToken is empty\n"));
    EXPECT_FALSE(log.contains("requestParams:"));
}

TEST(AnonymousProviderTest, UnconfiguredCredentialsAreLoggedInOrder) {
    FakeEngineServices engine;
    TestLogCapture log;
    AnonymousProvider provider(engine.services(), 5);
    const std::vector<std::string> expected = {
        "AnonymousProvider: YelmConfig::Auth::Anonymous::API_KEY is not set\n",
        "AnonymousProvider: YelmConfig::Auth::Anonymous::SIGN_SECRET is not set\n",
        "AnonymousProvider: YelmConfig::Auth::Anonymous::CERT_MD5 is not set\n",
        "AnonymousProvider: YelmConfig::Auth::Anonymous::CERT_SHA256\n",
        "AnonymousProvider: YelmConfig::Auth::Anonymous::PACKAGE_NAME is not set\n",
    };
    const std::string all = log.all();
    size_t at = 0;
    for (const std::string& line : expected) {
        const size_t found = all.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + line.size();
    }
}

}  // namespace
}  // namespace yelm
