#include "yelm/net/CodecUtils.h"

#include <mbedtls/base64.h>
#include <mbedtls/md5.h>
#include <mbedtls/sha1.h>

#include <array>

#include "yelm/net/SecureRandom.h"

namespace yelm {
namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

size_t byteCount(int length) {
    return length > 0 ? static_cast<size_t>(length) : 0;
}

std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

void appendHex(uint8_t byte, std::string& out) {
    out += kLowerHex[byte >> 4];
    out += kLowerHex[byte & 0x0F];
}

}  // namespace

bool CodecUtils::base64UrlEncode(const uint8_t* data, int length, std::string& out) {
    size_t n = byteCount(length);
    out.clear();
    if (n == 0 || !data) {
        return false;
    }
    size_t needed = 0;
    mbedtls_base64_encode(nullptr, 0, &needed, data, n);  // asks for the size, terminator included
    std::string encoded(needed, '\0');
    size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(&encoded[0]), encoded.size(), &written, data,
                              n) != 0) {
        return false;
    }
    encoded.resize(written);
    for (char& c : encoded) {
        if (c == '+') {
            c = '-';
        } else if (c == '/') {
            c = '_';
        }
    }
    for (int i = 0; i < 2 && !encoded.empty() && encoded.back() == '='; ++i) {
        encoded.pop_back();
    }
    out = std::move(encoded);
    return !out.empty();
}

bool CodecUtils::base64UrlDecode(const char* text, int length, std::vector<uint8_t>& out) {
    size_t n = byteCount(length);
    if (n == 0 || !text) {
        return false;
    }
    std::string standard(text, n);
    if (n % 4 == 2) {
        standard += "==";
    } else if (n % 4 == 3) {
        standard += "=";
    }
    for (char& c : standard) {
        if (c == '-') {
            c = '+';
        } else if (c == '_') {
            c = '/';
        }
    }
    // Sized for every character counting (six bits each, mbed TLS's own bound) so that it decodes in one
    // call: asked for the size first, it would check every character twice over.
    const auto* src = reinterpret_cast<const unsigned char*>(standard.data());
    std::vector<uint8_t> decoded((standard.size() * 6 + 7) / 8);
    size_t written = 0;
    if (decoded.empty() ||
        mbedtls_base64_decode(decoded.data(), decoded.size(), &written, src, standard.size()) != 0 ||
        written == 0) {
        return false;
    }
    decoded.resize(written);
    out = std::move(decoded);
    return true;
}

void CodecUtils::hexEncode(const uint8_t* data, int length, std::string& out) {
    size_t n = data ? byteCount(length) : 0;
    std::string hex;
    hex.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        appendHex(data[i], hex);
    }
    out = std::move(hex);
}

void CodecUtils::crc32Hex(const uint8_t* data, int length, std::string& out) {
    static const std::array<uint32_t, 256> kTable = makeCrcTable();
    size_t n = data ? byteCount(length) : 0;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    crc ^= 0xFFFFFFFFu;
    std::string hex;
    for (int i = 0; i < 4; ++i) {
        appendHex(static_cast<uint8_t>(crc >> (8 * i)), hex);
    }
    out = std::move(hex);
}

uint32_t CodecUtils::adler32(const uint8_t* data, uint32_t length) {
    constexpr uint32_t kModulus = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint32_t i = 0; data && i < length; ++i) {
        a = (a + data[i]) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

void CodecUtils::md5(const uint8_t* data, int length, std::vector<uint8_t>& out) {
    static const uint8_t kNothing = 0;
    out.resize(16);
    mbedtls_md5_ret(data ? data : &kNothing, data ? byteCount(length) : 0, out.data());
}

void CodecUtils::md5Hex(const uint8_t* data, int length, std::string& out) {
    std::vector<uint8_t> digest;
    md5(data, length, digest);
    hexEncode(digest.data(), static_cast<int>(digest.size()), out);
}

void CodecUtils::sha1Hex(const uint8_t* data, int length, std::string& out) {
    static const uint8_t kNothing = 0;
    uint8_t digest[20];
    mbedtls_sha1_ret(data ? data : &kNothing, data ? byteCount(length) : 0, digest);
    hexEncode(digest, sizeof digest, out);
}

bool CodecUtils::randomText(int count, std::string& out) {
    size_t n = byteCount(count);
    std::vector<uint8_t> draws(n);
    if (n > 0) {
        SecureRandom::fill(draws.data(), n);
    }
    std::string text(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        // 256 is a multiple of 16, so the low four bits of a uniform byte are uniform.
        text[i] = RANDOM_ALPHABET[draws[i] & 0x0F];
    }
    out = std::move(text);
    return true;
}

bool CodecUtils::randomBytes(int count, std::vector<uint8_t>& out) {
    out.clear();
    std::string text;
    randomText(count, text);
    out.assign(text.begin(), text.end());
    return true;
}

}  // namespace yelm
