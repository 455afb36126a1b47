#include "yelm/net/CodecUtils.h"

#include <gtest/gtest.h>
#include <mbedtls/base64.h>

#include <set>

#include "yelm/net/ZipUtils.h"

namespace yelm {
namespace {

const uint8_t* bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}
int length(const std::string& s) {
    return static_cast<int>(s.size());
}

TEST(CodecUtilsTest, Base64UrlAgainstRfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},     {"foob", "Zm9vYg"},
        {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "-_8"}, {"\xFB\xEF\xFF", "--__"},
    };
    for (const auto& [plain, encoded] : cases) {
        std::string out = "old";
        EXPECT_TRUE(CodecUtils::base64UrlEncode(bytes(plain), length(plain), out));
        EXPECT_EQ(out, encoded);
        std::vector<uint8_t> back = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_TRUE(CodecUtils::base64UrlDecode(encoded.data(), length(encoded), back)) << encoded;
        EXPECT_EQ(std::string(back.begin(), back.end()), plain) << encoded;  // resized to the decoded length
    }
    std::string out = "old";
    EXPECT_FALSE(CodecUtils::base64UrlEncode(bytes(""), 0, out));
    EXPECT_EQ(out, "");
}

TEST(CodecUtilsTest, Base64UrlDecodeRefusesWhatDoesNotDecode) {
    const std::pair<std::string, bool> cases[] = {
        {"", false},     {"A", false},    // remainder 1: no padding makes it whole
        {"!!!!", false}, {"Zg==", true},  // padding given in full is still Base64
        {"Zm+v", true},                   // the standard alphabet passes through
    };
    for (const auto& [text, ok] : cases) {
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_EQ(CodecUtils::base64UrlDecode(text.data(), length(text), out), ok) << text;
        if (!ok) {
            EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})) << text;  // untouched
        }
    }
}

// The text's steps, then mbed TLS asked for the size first and decoding into exactly that.
bool referenceDecode(std::string text, std::vector<uint8_t>& out) {
    if (text.size() % 4 == 2) {
        text += "==";
    } else if (text.size() % 4 == 3) {
        text += "=";
    }
    for (char& c : text) {
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    }
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    size_t needed = 0;
    mbedtls_base64_decode(nullptr, 0, &needed, src, text.size());
    std::vector<uint8_t> decoded(needed);
    size_t written = 0;
    if (needed == 0 || mbedtls_base64_decode(decoded.data(), needed, &written, src, text.size()) != 0 ||
        written == 0) {
        return false;
    }
    decoded.resize(written);
    out = decoded;
    return true;
}

// Decoding sizes its buffer from the text instead of asking mbed TLS: whatever mbed TLS accepts (line breaks,
// trailing spaces, padding in full) must still fit and decode the same, and what it refuses stays refused.
TEST(CodecUtilsTest, Base64UrlDecodeAgreesWithSizedDecode) {
    std::vector<std::string> cases = {
        "Zm9vYmFy\nZm9v",  "Zm9v\r\nYmFy",   "Zm9vYmFy  ", "Zm9v\n\n\n\n", "\nZg",  "Zg==\n", "Z\ng",
        "Zm9vY",         "Zm9vYmF",       "Zg=",        "Zg===",       "Zm 9v", "Z===",   "====",
        "\r\n\r\n\r\n",  "Zm9v\r",        "-_8\n",      "QUJD\nREVG\nR0g",
    };
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (size_t n = 1; n <= 13; ++n) {
        cases.push_back(alphabet.substr(0, n));
    }
    std::string large;
    for (int i = 0; i < 300; ++i) {
        large += alphabet + (i % 3 == 0 ? "\n" : "");
    }
    cases.push_back(large);
    for (const std::string& text : cases) {
        std::vector<uint8_t> expected = {7};
        const bool expectedOk = referenceDecode(text, expected);
        std::vector<uint8_t> out = {7};
        EXPECT_EQ(CodecUtils::base64UrlDecode(text.data(), length(text), out), expectedOk) << text;
        EXPECT_EQ(out, expected) << text;
    }
}

TEST(CodecUtilsTest, HexEncodeIsLowerCaseInOrder) {
    const uint8_t data[] = {0x00, 0x0f, 0xa5, 0xff};
    std::string out = "old";
    CodecUtils::hexEncode(data, 4, out);
    EXPECT_EQ(out, "000fa5ff");
    CodecUtils::hexEncode(data, 0, out);
    EXPECT_EQ(out, "");
}

TEST(CodecUtilsTest, Crc32HexIsLeastSignificantByteFirst) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "c2412435"},  // 0x352441C2
        {"", "00000000"},
        {"123456789", "2639f4cb"},                                    // the standard check value 0xCBF43926
        {"The quick brown fox jumps over the lazy dog", "39a34f41"},  // 0x414FA339
    };
    for (const auto& [text, hex] : cases) {
        std::string out;
        CodecUtils::crc32Hex(bytes(text), length(text), out);
        EXPECT_EQ(out, hex) << text;
    }
}

TEST(CodecUtilsTest, Adler32AgainstKnownValues) {
    EXPECT_EQ(CodecUtils::adler32(bytes("Wikipedia"), 9), 0x11E60398u);
    EXPECT_EQ(CodecUtils::adler32(bytes(""), 0), 1u);
    // Long enough for both sums to wrap the modulus.
    std::string big(100000, '\xFF');
    uint32_t a = 1, b = 0;
    for (unsigned char c : big) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(CodecUtils::adler32(bytes(big), static_cast<uint32_t>(big.size())), (b << 16) | a);
}

TEST(CodecUtilsTest, DigestsAgainstKnownVectors) {
    const std::pair<std::string, std::string> md5Cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const auto& [text, hex] : md5Cases) {
        std::string out;
        CodecUtils::md5Hex(bytes(text), length(text), out);
        EXPECT_EQ(out, hex);
        std::vector<uint8_t> raw;
        CodecUtils::md5(bytes(text), length(text), raw);
        ASSERT_EQ(raw.size(), 16u);
        std::string rawHex;
        CodecUtils::hexEncode(raw.data(), 16, rawHex);
        EXPECT_EQ(rawHex, hex);
    }
    const std::pair<std::string, std::string> sha1Cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const auto& [text, hex] : sha1Cases) {
        std::string out;
        CodecUtils::sha1Hex(bytes(text), length(text), out);
        EXPECT_EQ(out, hex);
    }
}

TEST(CodecUtilsTest, RandomTextUsesTheWholeAlphabet) {
    const std::string alphabet = "abcdef1234567890";
    std::string text = "old";
    EXPECT_TRUE(CodecUtils::randomText(16, text));
    ASSERT_EQ(text.size(), 16u);
    for (char c : text) {
        EXPECT_NE(alphabet.find(c), std::string::npos) << c;
    }
    // Over many draws every character of the alphabet appears and nothing else does: a fault that maps the
    // draws onto fewer characters (a wrong mask, a modulus of 15) shows here.
    std::string many;
    CodecUtils::randomText(4096, many);
    std::set<char> seen(many.begin(), many.end());
    EXPECT_EQ(seen, std::set<char>(alphabet.begin(), alphabet.end()));

    std::string other;
    CodecUtils::randomText(118, text);
    CodecUtils::randomText(118, other);
    EXPECT_NE(text, other);

    EXPECT_TRUE(CodecUtils::randomText(0, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(CodecUtils::randomText(-3, text));
    EXPECT_EQ(text, "");
}

TEST(CodecUtilsTest, RandomBytesAreAlphabetCharactersReplacingTheOutput) {
    std::vector<uint8_t> out = {0xFF, 0xFF};
    EXPECT_TRUE(CodecUtils::randomBytes(16, out));
    ASSERT_EQ(out.size(), 16u);
    for (uint8_t b : out) {
        EXPECT_NE(std::string(CodecUtils::RANDOM_ALPHABET).find(static_cast<char>(b)), std::string::npos);
    }
    EXPECT_TRUE(CodecUtils::randomBytes(0, out));
    EXPECT_TRUE(out.empty());
}

TEST(ZipUtilsTest, CompressesNothing) {
    std::vector<uint8_t> out = {7};
    EXPECT_FALSE(ZipUtils::compress(bytes("abc"), 3, out));
    EXPECT_EQ(out, std::vector<uint8_t>{7});
}

}  // namespace
}  // namespace yelm
