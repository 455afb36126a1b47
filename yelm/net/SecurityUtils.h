// AES-128-CBC with and without PKCS#7 padding, and RSA public-key encryption (PKCS#1 v1.5) from a PEM key,
// over mbed TLS.
//
// Each call sets up and releases its own contexts, so calls may run on several threads at once; an IV buffer
// must not be shared between concurrent calls. The IV (16 bytes) is the chaining value: on return it holds
// the last cipher-text block of the operation, so callers give each call a fresh IV. Inputs are a pointer and
// a signed length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yelm {

class SecurityUtils {
  public:
    // Decrypts and removes the PKCS#7 padding. A length that is not a positive multiple of 16, or a last
    // block whose padding is not 1 to 16 bytes all of that value, answers false with `out` emptied (and the
    // IV untouched for a bad length).
    static bool aesDecrypt(const uint8_t* key, uint8_t* iv, const uint8_t* data, int length,
                           std::vector<uint8_t>& out);
    // A length that is not a multiple of 16 is refused: a log line, false, and `out` untouched.
    static bool aesEncryptNoPadding(const uint8_t* key, uint8_t* iv, const uint8_t* data, int length,
                                    std::vector<uint8_t>& out);
    // Pads with 1 to 16 bytes (a whole block for a multiple of 16), so `out` is 16 to 16 + length bytes.
    // False only for a negative length, with `out` untouched.
    static bool aesEncrypt(const uint8_t* key, uint8_t* iv, const uint8_t* data, int length,
                           std::vector<uint8_t>& out);
    // PKCS#1 v1.5 encryption under the PEM SubjectPublicKeyInfo key, padding drawn from a CTR-DRBG seeded
    // from the system's entropy. On false `out` holds nothing usable.
    static bool rsaEncrypt(const std::string& publicKeyPem, const uint8_t* data, int length,
                           std::vector<uint8_t>& out);
};

}  // namespace yelm
