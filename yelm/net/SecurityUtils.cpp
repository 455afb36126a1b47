/*
 * Wraps mbed TLS for AES-128-CBC and RSA encryption. The three AES methods check their lengths,
 * add or strip padding where they use it, and share `cbc`, which does the block work and writes
 * the chaining value back into the caller's IV. `rsaEncrypt` seeds a fresh random generator for
 * each call, parses the key and encrypts. Contexts are initialised before use and freed on success
 * and failure alike.
 */
#include "yelm/net/SecurityUtils.h"

#include <mbedtls/aes.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>

#include <cstring>

#include "yelm/base/Logger.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "SecurityUtils";
constexpr int kBlockBytes = 16;
constexpr unsigned kKeyBits = 128;
// Room for the cipher text of any RSA key the cloud uses.
constexpr size_t kRsaOutputBytes = 4096;
// Any fixed 18 bytes serve as the DRBG's personalisation.
constexpr unsigned char kPersonalisation[] = "yelm-rsa-encrypt-1";
static_assert(sizeof kPersonalisation - 1 == 18, "personalisation text of 18 bytes");

// One CBC pass over `length` bytes (a multiple of 16) into `out`, which is resized to `length`.
bool cbc(int mode, const uint8_t* key, uint8_t* iv, const uint8_t* in, size_t length,
         std::vector<uint8_t>& out) {
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    // CBC decryption runs the inverse cipher and so needs the decryption key schedule.
    int ret = mode == MBEDTLS_AES_ENCRYPT ? mbedtls_aes_setkey_enc(&aes, key, kKeyBits)
                                          : mbedtls_aes_setkey_dec(&aes, key, kKeyBits);
    std::vector<uint8_t> result(length, 0);
    // An empty input skips the cipher, so it succeeds with an empty result and leaves the IV as it
    // was.
    if (ret == 0 && length > 0) {
        ret = mbedtls_aes_crypt_cbc(&aes, mode, length, iv, in, result.data());
    }
    mbedtls_aes_free(&aes);
    if (ret != 0) {
        return false;
    }
    // `out` changes only here, so a failed pass leaves the caller's buffer alone.
    out = std::move(result);
    return true;
}

}  // namespace

bool SecurityUtils::aesDecrypt(const uint8_t* key, uint8_t* iv, const uint8_t* data, int length,
                               std::vector<uint8_t>& out) {
    out.clear();
    // A positive multiple of 16 also guarantees that `plain.back()` below exists. The sign is
    // tested separately because -16 % 16 is 0.
    if (length <= 0 || length % kBlockBytes != 0 || !data) {
        return false;
    }
    std::vector<uint8_t> plain;
    if (!cbc(MBEDTLS_AES_DECRYPT, key, iv, data, static_cast<size_t>(length), plain)) {
        return false;
    }
    // Every padding byte is checked, so a corrupted or forged last block never shortens the text unnoticed.
    // The comparison runs over the whole block whatever the pad value.
    uint8_t pad = plain.back();
    uint8_t bad = static_cast<uint8_t>(pad == 0 || pad > kBlockBytes);
    for (int i = 1; i <= kBlockBytes; ++i) {
        // Positions beyond the padding are masked out. A last byte of 3 compares the last 3 bytes;
        // one of 255 compares 16, so the index stays within the last block.
        uint8_t inPad = static_cast<uint8_t>(i <= pad);
        bad |= static_cast<uint8_t>(inPad & (plain[plain.size() - static_cast<size_t>(i)] != pad));
    }
    if (bad) {
        return false;
    }
    plain.resize(plain.size() - pad);
    out = std::move(plain);
    return true;
}

bool SecurityUtils::aesEncryptNoPadding(const uint8_t* key, uint8_t* iv, const uint8_t* data, int length,
                                        std::vector<uint8_t>& out) {
    // A length of 0 is accepted and yields an empty result, even with a null `data`.
    if (length < 0 || length % kBlockBytes != 0 || (length > 0 && !data)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "error, input length must aligned to 16\n");
        return false;
    }
    return cbc(MBEDTLS_AES_ENCRYPT, key, iv, data, static_cast<size_t>(length), out);
}

bool SecurityUtils::aesEncrypt(const uint8_t* key, uint8_t* iv, const uint8_t* data, int length,
                               std::vector<uint8_t>& out) {
    if (length < 0 || (length > 0 && !data)) {
        return false;
    }
    size_t n = static_cast<size_t>(length);
    // 1 to 16: a length of 17 gets 15 bytes, and 16 gets a whole block, so that decryption can
    // tell padding from text.
    size_t pad = kBlockBytes - n % kBlockBytes;
    std::vector<uint8_t> padded(n + pad, static_cast<uint8_t>(pad));
    if (n > 0) {
        std::memcpy(padded.data(), data, n);
    }
    return cbc(MBEDTLS_AES_ENCRYPT, key, iv, padded.data(), padded.size(), out);
}

bool SecurityUtils::rsaEncrypt(const std::string& publicKeyPem, const uint8_t* data, int length,
                               std::vector<uint8_t>& out) {
    if (length < 0 || (length > 0 && !data)) {
        return false;
    }
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_pk_context pk;
    // Initialising all three first makes the shared cleanup valid whichever step fails.
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    mbedtls_pk_init(&pk);
    bool ok = false;
    int ret = mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, kPersonalisation,
                                    sizeof kPersonalisation - 1);
    if (ret != 0) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "mbedtls_ctr_drbg_seed failed");
    } else if ((ret = mbedtls_pk_parse_public_key(
                    &pk, reinterpret_cast<const unsigned char*>(publicKeyPem.c_str()),
                    publicKeyPem.size() + 1)) != 0) {
        // The PEM reader wants the terminating zero counted.
        Logger::log(Logger::ERROR_LEVEL, kTag, "mbedtls_pk_parse_public_key failed, ret=%d\n", ret);
    } else {
        out.assign(kRsaOutputBytes, 0);
        size_t written = 0;
        ret = mbedtls_pk_encrypt(&pk, data, static_cast<size_t>(length), out.data(), &written, out.size(),
                                 mbedtls_ctr_drbg_random, &drbg);
        if (ret != 0) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "mbedtls_pk_encrypt failed, ret=%d\n", ret);
        } else {
            // The buffer shrinks from 4096 bytes to the cipher text, 256 for a 2048-bit key.
            out.resize(written);
            ok = true;
        }
    }
    mbedtls_pk_free(&pk);
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
    return ok;
}

}  // namespace yelm
