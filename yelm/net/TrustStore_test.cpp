/*
 * Checks the built-in bundle, the strictness of PEM parsing, the roots in force for each kind of
 * build, and what a prepared creation info really trusts. Certificates are compared by the SHA-256
 * of their DER, so PEM line layout plays no part. One helper has two bodies, one per TLS back end,
 * which lets the same expectations run on both. No library context is created and no connection is
 * made.
 */
#include "yelm/net/TrustStore.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>
#include <mbedtls/sha256.h>
#include <mbedtls/x509_crt.h>
#if !defined(LWS_WITH_MBEDTLS)
#include <openssl/ssl.h>
#include <openssl/x509.h>
#endif

#include <cstring>
#include <memory>
#include <set>

#include "yelm/core/DeploymentSettings.h"
#include "yelm/core/TestKeys.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/net/CodecUtils.h"

namespace yelm {
namespace {

// The last argument, 0, selects SHA-256; 1 would give SHA-224.
std::string sha256Hex(const TrustStore::Der& der) {
    unsigned char digest[32];
    mbedtls_sha256_ret(der.data(), der.size(), digest, 0);
    std::string hex;
    CodecUtils::hexEncode(digest, sizeof digest, hex);
    return hex;
}

// Gives an empty string when the DER does not parse, so the caller's search for a name fails there
// instead of needing its own check.
std::string subjectOf(const TrustStore::Der& der) {
    mbedtls_x509_crt crt;
    mbedtls_x509_crt_init(&crt);
    char text[512] = {0};
    if (mbedtls_x509_crt_parse_der(&crt, der.data(), der.size()) == 0) {
        mbedtls_x509_dn_gets(text, sizeof text, &crt.subject);
    }
    mbedtls_x509_crt_free(&crt);
    return text;
}

TEST(TrustStoreTest, BundleHoldsExactlyTheThreePublishedRoots) {
    const std::string& bundle = getCaBundle();
    EXPECT_EQ(bundle.size(), 4043u);
    EXPECT_EQ(bundle.back(), '-');  // no line feed after the last marker line
    // Same address on both calls: the bundle is built once and handed out by reference.
    EXPECT_EQ(&bundle, &getCaBundle());

    std::vector<TrustStore::Der> roots;
    ASSERT_TRUE(TrustStore::parsePem(bundle, roots));
    ASSERT_EQ(roots.size(), 3u);
    const char* const fingerprints[] = {
        "c3846bf24b9e93ca64274c0ec67c1ecc5e024ffcacd2d74019350e81fe546ae4",
        "4348a0e9444c78cb265e058d5e8944b4d84f9662bd26db257f8934a443c70161",
        "ebd41040e4bb3ec742c9e381d31ef2a41a48b6685c96e7cef3c1df6cd4331c99",
    };
    const char* const subjects[] = {
        "OU=Go Daddy Class 2 Certification Authority",
        "CN=DigiCert Global Root CA",
        "CN=GlobalSign Root CA",
    };
    // Matches by index, so a changed block order fails as well as a changed certificate.
    for (size_t i = 0; i < roots.size(); ++i) {
        EXPECT_EQ(sha256Hex(roots[i]), fingerprints[i]) << i;
        EXPECT_NE(subjectOf(roots[i]).find(subjects[i]), std::string::npos) << subjectOf(roots[i]);
    }

    // Base64 lines of 76 characters in the first block and 64 in the others.
    const size_t secondBlock = bundle.find("-----BEGIN CERTIFICATE-----", 1);
    // The search starts at 1 to pass over the marker at position 0. It must succeed before its
    // result is used in arithmetic.
    ASSERT_NE(secondBlock, std::string::npos);
    // The marker line is 27 characters and a line feed, so the body begins at offset 28. The next
    // line feed is expected at 104, and 104 - 28 = 76.
    EXPECT_EQ(bundle.find('\n', 28) - 28, 76u);
    EXPECT_EQ(bundle.find('\n', secondBlock + 28) - (secondBlock + 28), 64u);
}

TEST(TrustStoreTest, ParsePemRefusesAnythingButWholeCertificates) {
    const std::string root = testing::makeSelfSignedCertificatePem();
    std::vector<TrustStore::Der> out;
    EXPECT_TRUE(TrustStore::parsePem(root, out));
    EXPECT_EQ(out.size(), 1u);
    // One generated root plus the bundle's three, in a single text, gives 4.
    EXPECT_TRUE(TrustStore::parsePem(root + getCaBundle(), out));
    EXPECT_EQ(out.size(), 4u);

    std::string broken = root;
    // An asterisk is not in the base64 alphabet, so the block can no longer be decoded.
    broken[broken.size() / 2] = '*';
    // The last text is a good block followed by a bad one, the case where a lenient parser would
    // keep the first certificate.
    for (const std::string& text :
         {std::string(), std::string("not a certificate"), broken,
          root + "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"}) {
        // Filled with two dummy entries before each call, so an empty result proves that parsePem
        // cleared it.
        out.assign(2, TrustStore::Der{1});
        EXPECT_FALSE(TrustStore::parsePem(text, out)) << text;
        EXPECT_TRUE(out.empty());
    }
}

TEST(TrustStoreTest, TestRootsCountOnlyInATestEndpointsBuild) {
    const std::string root = testing::makeSelfSignedCertificatePem("CN=extra test root");
    std::string escaped;
    for (char c : root) {
        // A JSON string may not contain a raw line feed, so each one becomes a backslash and an n,
        // which the settings parser turns back.
        escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    // The settings are process-wide. They are put back before the first assertion, because a
    // failing ASSERT leaves the test at once and would pass the extra root on to later tests.
    auto previous = DeploymentSettings::current();
    DeploymentSettings::install(std::make_shared<DeploymentSettings>(
        DeploymentSettings::parse(R"({"test_endpoints":{"trust_roots":[")" + escaped + R"("]}})", true)));
    std::vector<std::string> roots = TrustStore::trustedRootsPem();
    DeploymentSettings::install(previous);

    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots[0], getCaBundle());
    if (DeploymentSettings::testEndpointsBuild()) {
        ASSERT_EQ(roots.size(), 2u);
        // The root must come back exactly as generated, line feeds included, after its trip
        // through the JSON.
        EXPECT_EQ(roots[1], root);
    } else {
        EXPECT_EQ(roots.size(), 1u);
    }
}

// The certificates the client connections of a prepared context trust, by SHA-256 of their DER form.
#if defined(LWS_WITH_MBEDTLS)
// The mbed TLS back end hands the library the roots as one PEM text, parsed with the same parser.
std::set<std::string> trustedBy(const lws_context_creation_info& info) {
    std::set<std::string> fingerprints;
    std::vector<TrustStore::Der> roots;
    // The length is passed along because the info describes the text by pointer and size. An unset
    // pointer or an unparsable text both give an empty set.
    if (info.client_ssl_ca_mem != nullptr &&
        TrustStore::parsePem(std::string(static_cast<const char*>(info.client_ssl_ca_mem), info.client_ssl_ca_mem_len),
                             roots)) {
        for (const TrustStore::Der& der : roots) {
            fingerprints.insert(sha256Hex(der));
        }
    }
    return fingerprints;
}
#else
std::set<std::string> trustedBy(const lws_context_creation_info& info) {
    std::set<std::string> fingerprints;
    if (info.provided_client_ssl_ctx == nullptr) {
        return fingerprints;
    }
    // The get0 calls lend their results: the store still owns the list and the certificates, so
    // neither is freed here.
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(SSL_CTX_get_cert_store(info.provided_client_ssl_ctx));
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
        X509* certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
        // Starting from null makes i2d_X509 allocate the buffer, which is why it is released with
        // OPENSSL_free in each round.
        unsigned char* der = nullptr;
        int length = i2d_X509(certificate, &der);
        if (length > 0) {
            fingerprints.insert(sha256Hex(TrustStore::Der(der, der + length)));
        }
        OPENSSL_free(der);
    }
    return fingerprints;
}
#endif

TEST(TrustStoreTest, ClientSetupTrustsOnlyTheGivenRootsAndNoSystemStore) {
    lws_context_creation_info info;
    // Zeroed so that the flags and pointers checked below can only come from prepare.
    std::memset(&info, 0, sizeof info);
    TrustStore::ClientSetup setup("Test");
    ASSERT_TRUE(setup.prepare(info, {getCaBundle()}));
    EXPECT_NE(info.options & LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT, 0u);
    EXPECT_NE(info.options & LWS_SERVER_OPTION_DISABLE_OS_CA_CERTS, 0u);
    EXPECT_EQ(info.client_ssl_ca_filepath, nullptr);
#if !defined(LWS_WITH_MBEDTLS)
    EXPECT_EQ(info.client_ssl_ca_mem, nullptr);
    ASSERT_NE(info.provided_client_ssl_ctx, nullptr);
#endif
    // Comparing whole sets catches an extra root as well as a missing one.
    EXPECT_EQ(trustedBy(info),
              (std::set<std::string>{"c3846bf24b9e93ca64274c0ec67c1ecc5e024ffcacd2d74019350e81fe546ae4",
                                     "4348a0e9444c78cb265e058d5e8944b4d84f9662bd26db257f8934a443c70161",
                                     "ebd41040e4bb3ec742c9e381d31ef2a41a48b6685c96e7cef3c1df6cd4331c99"}));

    TrustStore::ClientSetup again("Test");
#if !defined(LWS_WITH_MBEDTLS)
    // One context per set of roots, shared by every client that trusts the same ones.
    lws_context_creation_info same;
    std::memset(&same, 0, sizeof same);
    ASSERT_TRUE(again.prepare(same, {getCaBundle()}));
    // Equal pointers show that the second client got the stored context, not a new one with the
    // same contents.
    EXPECT_EQ(same.provided_client_ssl_ctx, info.provided_client_ssl_ctx);
#endif
    lws_context_creation_info more;
    std::memset(&more, 0, sizeof more);
    const std::string extra = testing::makeSelfSignedCertificatePem("CN=one more root");
    ASSERT_TRUE(again.prepare(more, {getCaBundle(), extra}));
#if !defined(LWS_WITH_MBEDTLS)
    // The extra root makes a different key, so the context already shared by others is not
    // altered.
    EXPECT_NE(more.provided_client_ssl_ctx, info.provided_client_ssl_ctx);
#endif
    // Three from the bundle and one generated.
    EXPECT_EQ(trustedBy(more).size(), 4u);

    // A root that does not parse fails the set-up, and with it the context.
    testing::TestLogCapture log;
    lws_context_creation_info untouched;
    std::memset(&untouched, 0, sizeof untouched);
    TrustStore::ClientSetup failing("Test");
    // The valid bundle comes first, so this shows that one bad text spoils the whole list. The
    // next call covers an empty list.
    EXPECT_FALSE(failing.prepare(untouched, {getCaBundle(), "garbage"}));
    EXPECT_FALSE(failing.prepare(untouched, {}));
    EXPECT_TRUE(log.contains("client CA: x509 parse failed")) << log.all();
    // The global TLS flag is set only after the back end accepts, so a failed set-up leaves the
    // options at zero.
    EXPECT_EQ(untouched.options, 0u);
    EXPECT_TRUE(trustedBy(untouched).empty());
    EXPECT_FALSE(failing.install(nullptr));
}

}  // namespace
}  // namespace yelm
