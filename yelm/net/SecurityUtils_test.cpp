/*
 * Checks the AES methods against a known CBC vector, by round trips and with damaged padding, and
 * RSA encryption with a test key pair. The AES tests copy `kIv` before a call, because the call
 * overwrites its IV, and compare the copy afterwards where the chaining value matters. `cipherOf`
 * encrypts hand-made blocks without padding, so that decryption meets exactly the tail a test
 * wants. The RSA tests share one key held by their fixture.
 */
#include "yelm/net/SecurityUtils.h"

#include <gtest/gtest.h>

#include "yelm/core/TestKeys.h"
#include "yelm/core/TestLogCapture.h"

namespace yelm {
namespace {

using testing::TestLogCapture;

std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    // Two digits make one byte; a last odd digit is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt, first two blocks.
const std::vector<uint8_t> kKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::vector<uint8_t> kIv = fromHex("000102030405060708090a0b0c0d0e0f");
const std::vector<uint8_t> kPlain =
    fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
const std::vector<uint8_t> kCipher =
    fromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");

TEST(SecurityUtilsTest, NoPaddingMatchesTheNistVectorAndLeavesTheLastBlockAsIv) {
    std::vector<uint8_t> iv = kIv;
    std::vector<uint8_t> out;
    ASSERT_TRUE(SecurityUtils::aesEncryptNoPadding(kKey.data(), iv.data(), kPlain.data(), 32, out));
    EXPECT_EQ(out, kCipher);
    // The second cipher block, the value with which a further block would be chained.
    EXPECT_EQ(iv, std::vector<uint8_t>(kCipher.end() - 16, kCipher.end()));
}

TEST(SecurityUtilsTest, NoPaddingRefusesAnUnalignedLength) {
    TestLogCapture log;
    std::vector<uint8_t> iv = kIv;
    // A marker value: an output that was cleared or replaced would show.
    std::vector<uint8_t> out = {42};
    EXPECT_FALSE(SecurityUtils::aesEncryptNoPadding(kKey.data(), iv.data(), kPlain.data(), 15, out));
    EXPECT_EQ(out, std::vector<uint8_t>{42});
    EXPECT_EQ(iv, kIv);
    EXPECT_TRUE(log.contains("error, input length must aligned to 16"));
}

TEST(SecurityUtilsTest, PaddedEncryptionAddsOneToSixteenBytes) {
    // Input length and expected size: 15 needs one byte of padding, 16 a whole block more.
    const std::pair<int, size_t> cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {32, 48}};
    std::vector<uint8_t> plain(64, 0x5A);
    for (const auto& [length, expected] : cases) {
        std::vector<uint8_t> iv = kIv;
        std::vector<uint8_t> out;
        ASSERT_TRUE(SecurityUtils::aesEncrypt(kKey.data(), iv.data(), plain.data(), length, out));
        EXPECT_EQ(out.size(), expected) << length;
        EXPECT_EQ(iv, std::vector<uint8_t>(out.end() - 16, out.end())) << length;
    }
    // The padding is appended: the first blocks equal the unpadded encryption.
    std::vector<uint8_t> iv = kIv;
    std::vector<uint8_t> padded;
    ASSERT_TRUE(SecurityUtils::aesEncrypt(kKey.data(), iv.data(), kPlain.data(), 32, padded));
    // A CBC block depends only on the blocks up to it, so appended padding cannot change the first
    // 32 bytes.
    EXPECT_EQ(std::vector<uint8_t>(padded.begin(), padded.begin() + 32), kCipher);
}

TEST(SecurityUtilsTest, DecryptRoundTripsEveryLength) {
    std::vector<uint8_t> plain(70);
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    // 0 to 70 covers every remainder modulo 16 and cipher texts of one to five blocks.
    for (int length = 0; length <= 70; ++length) {
        std::vector<uint8_t> iv = kIv;
        std::vector<uint8_t> cipher;
        ASSERT_TRUE(SecurityUtils::aesEncrypt(kKey.data(), iv.data(), plain.data(), length, cipher));
        // Encryption left its last block here; decryption has to start from the original IV or the
        // first block comes out wrong.
        iv = kIv;
        std::vector<uint8_t> back;
        ASSERT_TRUE(SecurityUtils::aesDecrypt(kKey.data(), iv.data(), cipher.data(),
                                              static_cast<int>(cipher.size()), back))
            << length;
        EXPECT_EQ(back, std::vector<uint8_t>(plain.begin(), plain.begin() + length)) << length;
        // Decryption, too, leaves the last cipher block, not plain text.
        EXPECT_EQ(iv, std::vector<uint8_t>(cipher.end() - 16, cipher.end())) << length;
    }
}

// Cipher text whose decrypted last block is `lastBlock`, made with the unpadded encryption.
std::vector<uint8_t> cipherOf(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> iv = kIv;
    std::vector<uint8_t> out;
    // ASSERT_TRUE returns without a value and would not compile in this function.
    EXPECT_TRUE(SecurityUtils::aesEncryptNoPadding(kKey.data(), iv.data(), plain.data(),
                                                   static_cast<int>(plain.size()), out));
    return out;
}

TEST(SecurityUtilsTest, BadPaddingFailsCleanly) {
    std::vector<uint8_t> block(16, 'x');
    // Overwrites the end of a block of 16 'x' bytes; the last value given is the pad length the
    // decryption reads.
    auto withTail = [&block](std::initializer_list<uint8_t> tail) {
        std::vector<uint8_t> b = block;
        std::copy(tail.begin(), tail.end(), b.end() - static_cast<long>(tail.size()));
        return b;
    };
    const std::pair<const char*, std::vector<uint8_t>> badPlain[] = {
        {"pad 0", withTail({0})},
        {"pad 17", withTail({17})},
        {"pad 255", withTail({255})},
        {"pad bytes differ", withTail({1, 3, 3})},  // claims 3, one of them is 1
        {"pad 16 in a block of other bytes", withTail({16})},
    };
    for (const auto& [name, plain] : badPlain) {
        std::vector<uint8_t> cipher = cipherOf(plain);
        std::vector<uint8_t> iv = kIv;
        // Filled beforehand, so that the check for emptiness proves the clearing.
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_FALSE(SecurityUtils::aesDecrypt(kKey.data(), iv.data(), cipher.data(), 16, out)) << name;
        EXPECT_TRUE(out.empty()) << name;
    }
    // A length that is no whole number of blocks, or none at all.
    for (int length : {0, 15, 17, -16}) {
        std::vector<uint8_t> iv = kIv;
        std::vector<uint8_t> out = {1};
        EXPECT_FALSE(SecurityUtils::aesDecrypt(kKey.data(), iv.data(), kCipher.data(), length, out))
            << length;
        EXPECT_TRUE(out.empty());
        // -16 is a multiple of 16 and is refused for its sign alone. The length is checked before
        // the cipher runs, so the IV is unchanged.
        EXPECT_EQ(iv, kIv);
    }
    // A full block of padding is a valid empty text.
    std::vector<uint8_t> cipher = cipherOf(std::vector<uint8_t>(16, 16));
    std::vector<uint8_t> iv = kIv;
    std::vector<uint8_t> out = {1};
    EXPECT_TRUE(SecurityUtils::aesDecrypt(kKey.data(), iv.data(), cipher.data(), 16, out));
    EXPECT_TRUE(out.empty());
}

class RsaTest : public ::testing::Test {
  protected:
    // One 2048-bit key is made for the whole suite, so the tests must leave it unchanged.
    static void SetUpTestSuite() { sKey = new testing::TestRsaKey(2048); }
    static void TearDownTestSuite() {
        delete sKey;
        sKey = nullptr;
    }
    static testing::TestRsaKey* sKey;
};

testing::TestRsaKey* RsaTest::sKey = nullptr;

TEST_F(RsaTest, EncryptsForTheKeyHolder) {
    const std::vector<uint8_t> aesKey = fromHex("00112233445566778899aabbccddeeff");
    std::vector<uint8_t> first;
    ASSERT_TRUE(SecurityUtils::rsaEncrypt(sKey->publicPem(), aesKey.data(), 16, first));
    // An RSA cipher text is as long as the modulus: 2048 / 8 = 256 bytes.
    EXPECT_EQ(first.size(), 256u);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(sKey->decrypt(first, plain));
    EXPECT_EQ(plain, aesKey);

    // Fresh random padding on every call.
    std::vector<uint8_t> second;
    ASSERT_TRUE(SecurityUtils::rsaEncrypt(sKey->publicPem(), aesKey.data(), 16, second));
    EXPECT_NE(first, second);
    ASSERT_TRUE(sKey->decrypt(second, plain));
    EXPECT_EQ(plain, aesKey);
}

TEST_F(RsaTest, RefusesWhatIsNotAPublicKey) {
    // The empty text reaches the parser as its terminating zero alone; the third has the PEM frame
    // but no usable key inside.
    const std::string cases[] = {
        "",
        "not a key",
        "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n",
    };
    for (const std::string& pem : cases) {
        TestLogCapture log;
        std::vector<uint8_t> out;
        EXPECT_FALSE(SecurityUtils::rsaEncrypt(pem, reinterpret_cast<const uint8_t*>("k"), 1, out));
        // mbed TLS error codes are negative, hence the minus sign in the expected text.
        EXPECT_TRUE(log.contains("mbedtls_pk_parse_public_key failed, ret=-")) << pem << log.all();
    }
}

TEST_F(RsaTest, RefusesAPlainTextLongerThanTheKeyTakes) {
    TestLogCapture log;
    // With a 256-byte modulus PKCS#1 v1.5 takes at most 256 - 11 = 245 bytes, so the key parses
    // but encrypting 300 fails.
    std::vector<uint8_t> big(300, 1);
    std::vector<uint8_t> out;
    EXPECT_FALSE(SecurityUtils::rsaEncrypt(sKey->publicPem(), big.data(), static_cast<int>(big.size()), out));
    EXPECT_TRUE(log.contains("mbedtls_pk_encrypt failed, ret=-"));
}

}  // namespace
}  // namespace yelm
