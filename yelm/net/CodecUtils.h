// Base64url, hexadecimal text, CRC-32, Adler-32, MD5, SHA-1 and random text. Stateless; safe from any thread.
//
// Buffers are a pointer and a signed length; a negative length counts as 0. Outputs belong to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yelm {

class CodecUtils {
  public:
    // The alphabet of random text.
    static constexpr const char RANDOM_ALPHABET[] = "abcdef1234567890";

    // Base64 with "-" and "_" for "+" and "/" and no "=" at the end. Replaces `out`; false (and `out` empty)
    // for an empty input.
    static bool base64UrlEncode(const uint8_t* data, int length, std::string& out);
    // Restores the padding and the standard alphabet and decodes. Replaces `out` when at least one byte
    // decoded; otherwise false with `out` untouched.
    static bool base64UrlDecode(const char* text, int length, std::vector<uint8_t>& out);
    // Two lower-case hex digits per byte, in input order. Replaces `out`.
    static void hexEncode(const uint8_t* data, int length, std::string& out);
    // CRC-32 of IEEE 802.3 (zlib's), its four bytes least significant first, each as two lower-case hex
    // digits: "abc" gives "c2412435". Replaces `out`.
    static void crc32Hex(const uint8_t* data, int length, std::string& out);
    // Adler-32 (RFC 1950); 1 for no bytes.
    static uint32_t adler32(const uint8_t* data, uint32_t length);
    // MD5 as 32 lower-case hex digits (replaces `out`) or as 16 bytes (`out` resized to 16).
    static void md5Hex(const uint8_t* data, int length, std::string& out);
    static void md5(const uint8_t* data, int length, std::vector<uint8_t>& out);
    // SHA-1 as 40 lower-case hex digits. Replaces `out`.
    static void sha1Hex(const uint8_t* data, int length, std::string& out);
    // `count` characters of RANDOM_ALPHABET, each drawn anew from the secure random source; none for a count
    // of 0 or less. `randomText` replaces `out`; `randomBytes` empties `out` and appends the characters as
    // bytes. Always true.
    static bool randomText(int count, std::string& out);
    static bool randomBytes(int count, std::vector<uint8_t>& out);
};

}  // namespace yelm
