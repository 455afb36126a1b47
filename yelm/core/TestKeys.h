// Test only: keys and a certificate made at test time with mbed TLS, so no test carries a fixed private key.
#pragma once

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/rsa.h>
#include <mbedtls/x509_crt.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace yelm {
namespace testing {

class TestRng {
  public:
    TestRng() {
        mbedtls_entropy_init(&mEntropy);
        mbedtls_ctr_drbg_init(&mDrbg);
        static const unsigned char kPers[] = "yelm-test-keys";
        if (mbedtls_ctr_drbg_seed(&mDrbg, mbedtls_entropy_func, &mEntropy, kPers, sizeof kPers - 1) != 0) {
            throw std::runtime_error("ctr_drbg_seed");
        }
    }
    ~TestRng() {
        mbedtls_ctr_drbg_free(&mDrbg);
        mbedtls_entropy_free(&mEntropy);
    }
    TestRng(const TestRng&) = delete;
    TestRng& operator=(const TestRng&) = delete;
    mbedtls_ctr_drbg_context* drbg() { return &mDrbg; }

  private:
    mbedtls_entropy_context mEntropy;
    mbedtls_ctr_drbg_context mDrbg;
};

// An RSA key pair; `publicPem()` is the SubjectPublicKeyInfo PEM the engine's RSA encryption reads.
class TestRsaKey {
  public:
    explicit TestRsaKey(unsigned bits) {
        mbedtls_pk_init(&mPk);
        if (mbedtls_pk_setup(&mPk, mbedtls_pk_info_from_type(MBEDTLS_PK_RSA)) != 0 ||
            mbedtls_rsa_gen_key(mbedtls_pk_rsa(mPk), mbedtls_ctr_drbg_random, mRng.drbg(), bits, 65537) !=
                0) {
            throw std::runtime_error("rsa_gen_key");
        }
        unsigned char buf[8192];
        if (mbedtls_pk_write_pubkey_pem(&mPk, buf, sizeof buf) != 0) {
            throw std::runtime_error("write_pubkey_pem");
        }
        mPublicPem = reinterpret_cast<const char*>(buf);
    }
    ~TestRsaKey() { mbedtls_pk_free(&mPk); }
    TestRsaKey(const TestRsaKey&) = delete;
    TestRsaKey& operator=(const TestRsaKey&) = delete;

    const std::string& publicPem() const { return mPublicPem; }

    // PKCS#1 v1.5 decryption with the private key; false when it fails.
    bool decrypt(const std::vector<uint8_t>& cipher, std::vector<uint8_t>& plain) {
        plain.assign(1024, 0);
        size_t n = 0;
        if (mbedtls_pk_decrypt(&mPk, cipher.data(), cipher.size(), plain.data(), &n, plain.size(),
                               mbedtls_ctr_drbg_random, mRng.drbg()) != 0) {
            return false;
        }
        plain.resize(n);
        return true;
    }

  private:
    TestRng mRng;
    mbedtls_pk_context mPk;
    std::string mPublicPem;
};

// A self-signed EC certificate in PEM form.
inline std::string makeSelfSignedCertificatePem(const char* subject = "CN=yelm test root") {
    TestRng rng;
    mbedtls_pk_context key;
    mbedtls_pk_init(&key);
    mbedtls_x509write_cert crt;
    mbedtls_x509write_crt_init(&crt);
    mbedtls_mpi serial;
    mbedtls_mpi_init(&serial);
    std::string pem;
    unsigned char buf[4096];
    bool ok = mbedtls_pk_setup(&key, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)) == 0 &&
              mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(key), mbedtls_ctr_drbg_random,
                                  rng.drbg()) == 0 &&
              mbedtls_mpi_lset(&serial, 1) == 0;
    if (ok) {
        mbedtls_x509write_crt_set_version(&crt, MBEDTLS_X509_CRT_VERSION_3);
        mbedtls_x509write_crt_set_md_alg(&crt, MBEDTLS_MD_SHA256);
        mbedtls_x509write_crt_set_subject_key(&crt, &key);
        mbedtls_x509write_crt_set_issuer_key(&crt, &key);
        ok = mbedtls_x509write_crt_set_serial(&crt, &serial) == 0 &&
             mbedtls_x509write_crt_set_subject_name(&crt, subject) == 0 &&
             mbedtls_x509write_crt_set_issuer_name(&crt, subject) == 0 &&
             mbedtls_x509write_crt_set_validity(&crt, "20240101000000", "20440101000000") == 0 &&
             mbedtls_x509write_crt_set_basic_constraints(&crt, 1, -1) == 0 &&
             mbedtls_x509write_crt_pem(&crt, buf, sizeof buf, mbedtls_ctr_drbg_random, rng.drbg()) == 0;
    }
    if (ok) {
        pem = reinterpret_cast<const char*>(buf);
    }
    mbedtls_mpi_free(&serial);
    mbedtls_x509write_crt_free(&crt);
    mbedtls_pk_free(&key);
    if (!ok) {
        throw std::runtime_error("self-signed certificate");
    }
    return pem;
}

}  // namespace testing
}  // namespace yelm
