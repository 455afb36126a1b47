/*
 * Supplies the PEM roots, turns them into DER, fills in the TLS part of a libwebsockets creation
 * info, and keeps context creations and TLS handshakes apart in time. Preparing a client parses
 * each PEM text, hands text and DER to the back end, then sets the global TLS options. A creation
 * guard reads those options when it is built, so preparation has to come first. Creation and
 * handshake guards share one process-wide lock object, under which handshakes may overlap but a
 * guarded creation runs alone.
 */
#include "yelm/net/TrustStore.h"

#include <libwebsockets.h>
#include <mbedtls/x509_crt.h>

#include <condition_variable>
#include <mutex>

#include "yelm/base/Logger.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/net/TrustStoreBackend.h"

namespace yelm {
namespace {

// Adjacent literals join into one string, so each base64 line carries its own line feed. Block
// order shows outside: parsePem returns the DER in this order, and the OpenSSL back end keys its
// shared contexts by that ordered list.
const char kCaBundle[] =
    // Go Daddy Class 2 Certification Authority
    "-----BEGIN CERTIFICATE-----\n"
    "MIIEADCCAuigAwIBAgIBADANBgkqhkiG9w0BAQUFADBjMQswCQYDVQQGEwJVUzEhMB8GA1UEChMY\n"
    "VGhlIEdvIERhZGR5IEdyb3VwLCBJbmMuMTEwLwYDVQQLEyhHbyBEYWRkeSBDbGFzcyAyIENlcnRp\n"
    "ZmljYXRpb24gQXV0aG9yaXR5MB4XDTA0MDYyOTE3MDYyMFoXDTM0MDYyOTE3MDYyMFowYzELMAkG\n"
    "A1UEBhMCVVMxITAfBgNVBAoTGFRoZSBHbyBEYWRkeSBHcm91cCwgSW5jLjExMC8GA1UECxMoR28g\n"
    "RGFkZHkgQ2xhc3MgMiBDZXJ0aWZpY2F0aW9uIEF1dGhvcml0eTCCASAwDQYJKoZIhvcNAQEBBQAD\n"
    "ggENADCCAQgCggEBAN6d1+pXGEmhW+vXX0iG6r7d/+TvZxz0ZWizV3GgXne77ZtJ6XCAPVYYYwhv\n"
    "2vLM0D9/AlQiVBDYsoHUwHU9S3/Hd8M+eKsaA7Ugay9qK7HFiH7Eux6wwdhFJ2+qN1j3hybX2C32\n"
    "qRe3H3I2TqYXP2WYktsqbl2i/ojgC95/5Y0V4evLOtXiEqITLdiOr18SPaAIBQi2XKVlOARFmR6j\n"
    "YGB0xUGlcmIbYsUfb18aQr4CUWWoriMYavx4A6lNf4DD+qta/KFApMoZFv6yyO9ecw3ud72a9nmY\n"
    "vLEHZ6IVDd2gWMZEewo+YihfukEHU1jPEX44dMX4/7VpkI+EdOqXG68CAQOjgcAwgb0wHQYDVR0O\n"
    "BBYEFNLEsNKR1EwRcbNhyz2h/t2oatTjMIGNBgNVHSMEgYUwgYKAFNLEsNKR1EwRcbNhyz2h/t2o\n"
    "atTjoWekZTBjMQswCQYDVQQGEwJVUzEhMB8GA1UEChMYVGhlIEdvIERhZGR5IEdyb3VwLCBJbmMu\n"
    "MTEwLwYDVQQLEyhHbyBEYWRkeSBDbGFzcyAyIENlcnRpZmljYXRpb24gQXV0aG9yaXR5ggEAMAwG\n"
    "A1UdEwQFMAMBAf8wDQYJKoZIhvcNAQEFBQADggEBADJL87LKPpH8EsahB4yOd6AzBhRckB4Y9wim\n"
    "PQoZ+YeAEW5p5JYXMP80kWNyOO7MHAGjHZQopDH2esRU1/blMVgDoszOYtuURXO1v0XJJLXVggKt\n"
    "I3lpjbi2Tc7PTMozI+gciKqdi0FuFskg5YmezTvacPd+mSYgFFQlq25zheabIZ0KbIIOqPjCDPoQ\n"
    "HmyW74cNxA9hi63ugyuV+I6ShHI56yDqg+2DzZduCLzrTia2cyvk0/ZM/iZx4mERdEr/VxqHD3VI\n"
    "Ls9RaRegAhJhldXRQLIQTO7ErBBDpqWeCtWVYpoNz4iCxTIM5CufReYNnyicsbkqWletNw+vHX/b\n"
    "vZ8=\n"
    "-----END CERTIFICATE-----\n"
    // DigiCert Global Root CA
    "-----BEGIN CERTIFICATE-----\n"
    "MIIDrzCCApegAwIBAgIQCDvgVpBCRrGhdWrJWZHHSjANBgkqhkiG9w0BAQUFADBh\n"
    "MQswCQYDVQQGEwJVUzEVMBMGA1UEChMMRGlnaUNlcnQgSW5jMRkwFwYDVQQLExB3\n"
    "d3cuZGlnaWNlcnQuY29tMSAwHgYDVQQDExdEaWdpQ2VydCBHbG9iYWwgUm9vdCBD\n"
    "QTAeFw0wNjExMTAwMDAwMDBaFw0zMTExMTAwMDAwMDBaMGExCzAJBgNVBAYTAlVT\n"
    "MRUwEwYDVQQKEwxEaWdpQ2VydCBJbmMxGTAXBgNVBAsTEHd3dy5kaWdpY2VydC5j\n"
    "b20xIDAeBgNVBAMTF0RpZ2lDZXJ0IEdsb2JhbCBSb290IENBMIIBIjANBgkqhkiG\n"
    "9w0BAQEFAAOCAQ8AMIIBCgKCAQEA4jvhEXLeqKTTo1eqUKKPC3eQyaKl7hLOllsB\n"
    "CSDMAZOnTjC3U/dDxGkAV53ijSLdhwZAAIEJzs4bg7/fzTtxRuLWZscFs3YnFo97\n"
    "nh6Vfe63SKMI2tavegw5BmV/Sl0fvBf4q77uKNd0f3p4mVmFaG5cIzJLv07A6Fpt\n"
    "43C/dxC//AH2hdmoRBBYMql1GNXRor5H4idq9Joz+EkIYIvUX7Q6hL+hqkpMfT7P\n"
    "T19sdl6gSzeRntwi5m3OFBqOasv+zbMUZBfHWymeMr/y7vrTC0LUq7dBMtoM1O/4\n"
    "gdW7jVg/tRvoSSiicNoxBN33shbyTApOB6jtSj1etX+jkMOvJwIDAQABo2MwYTAO\n"
    "BgNVHQ8BAf8EBAMCAYYwDwYDVR0TAQH/BAUwAwEB/zAdBgNVHQ4EFgQUA95QNVbR\n"
    "TLtm8KPiGxvDl7I90VUwHwYDVR0jBBgwFoAUA95QNVbRTLtm8KPiGxvDl7I90VUw\n"
    "DQYJKoZIhvcNAQEFBQADggEBAMucN6pIExIK+t1EnE9SsPTfrgT1eXkIoyQY/Esr\n"
    "hMAtudXH/vTBH1jLuG2cenTnmCmrEbXjcKChzUyImZOMkXDiqw8cvpOp/2PV5Adg\n"
    "06O/nVsJ8dWO41P0jmP6P6fbtGbfYmbW0W5BjfIttep3Sp+dWOIrWcBAI+0tKIJF\n"
    "PnlUkiaY4IBIqDfv8NZ5YBberOgOzW6sRBc4L0na4UU+Krk2U886UAb3LujEV0ls\n"
    "YSEY1QSteDwsOoBrp+uvFRTp2InBuThs4pFsiv9kuXclVzDAGySj4dzp30d8tbQk\n"
    "CAUw7C29C79Fv1C5qfPrmAESrciIxpg0X40KPMbp1ZWVbd4=\n"
    "-----END CERTIFICATE-----\n"
    // GlobalSign Root CA
    "-----BEGIN CERTIFICATE-----\n"
    "MIIDdTCCAl2gAwIBAgILBAAAAAABFUtaw5QwDQYJKoZIhvcNAQEFBQAwVzELMAkG\n"
    "A1UEBhMCQkUxGTAXBgNVBAoTEEdsb2JhbFNpZ24gbnYtc2ExEDAOBgNVBAsTB1Jv\n"
    "b3QgQ0ExGzAZBgNVBAMTEkdsb2JhbFNpZ24gUm9vdCBDQTAeFw05ODA5MDExMjAw\n"
    "MDBaFw0yODAxMjgxMjAwMDBaMFcxCzAJBgNVBAYTAkJFMRkwFwYDVQQKExBHbG9i\n"
    "YWxTaWduIG52LXNhMRAwDgYDVQQLEwdSb290IENBMRswGQYDVQQDExJHbG9iYWxT\n"
    "aWduIFJvb3QgQ0EwggEiMA0GCSqGSIb3DQEBAQUAA4IBDwAwggEKAoIBAQDaDuaZ\n"
    "jc6j40+Kfvvxi4Mla+pIH/EqsLmVEQS98GPR4mdmzxzdzxtIK+6NiY6arymAZavp\n"
    "xy0Sy6scTHAHoT0KMM0VjU/43dSMUBUc71DuxC73/OlS8pF94G3VNTCOXkNz8kHp\n"
    "1Wrjsok6Vjk4bwY8iGlbKk3Fp1S4bInMm/k8yuX9ifUSPJJ4ltbcdG6TRGHRjcdG\n"
    "snUOhugZitVtbNV4FpWi6cgKOOvyJBNPc1STE4U6G7weNLWLBYy5d4ux2x8gkasJ\n"
    "U26Qzns3dLlwR5EiUWMWea6xrkEmCMgZK9FGqkjWZCrXgzT/LCrBbBlDSgeF59N8\n"
    "9iFo7+ryUp9/k5DPAgMBAAGjQjBAMA4GA1UdDwEB/wQEAwIBBjAPBgNVHRMBAf8E\n"
    "BTADAQH/MB0GA1UdDgQWBBRge2YaRQ2XyolQL30EzTSo//z9SzANBgkqhkiG9w0B\n"
    "AQUFAAOCAQEA1nPnfE920I2/7LqivjTFKDK1fPxsnCwrvQmeU79rXqoRSLblCKOz\n"
    "yj1hTdNGCbM+w6DjY1Ub8rrvrTnhQ7k4o+YviiY776BQVvnGCv04zcQLcFGUl5gE\n"
    "38NflNUVyRRBnMRddWQVDf9VMOyGj/8N7yy5Y0b2qvzfvGn9LhJIZJrglfCm7ymP\n"
    "AbEVtQwdpf5pLGkkeB6zpxxxYu7KyJesF12KwvhHhm4qxFYxldBniYUr+WymXUad\n"
    "DKqC5JlR3XC321Y9YeRq4VzW9v493kHMB65jUr9TU/Qr6cf9tveCX4XSQRjbgbME\n"
    "HMUfpIBvFSDJ3gyICh3WZlXi/EjJKSZp4A==\n"
    "-----END CERTIFICATE-----";

// The library's process-wide TLS state: handshakes in flight against context creations (see TrustStore.h).
class TlsStateLock {
  public:
    static TlsStateLock& instance() {
        // Never destroyed: client threads may still run while the process exits.
        static TlsStateLock* const lock = new TlsStateLock;
        return *lock;
    }

    // Raises the waiting count before it sleeps, which holds back new handshakes. With two
    // handshakes in flight, a third that arrives now waits, the two drain, and the creation goes
    // ahead.
    void lockCreation() {
        std::unique_lock<std::mutex> lock(mMutex);
        ++mCreationsWaiting;
        mChanged.wait(lock, [this] { return mHandshakes == 0 && !mCreating; });
        // Both changes happen under one hold of the mutex, so a handshake sees either a waiting or
        // a running creation, with no gap to slip through.
        --mCreationsWaiting;
        mCreating = true;
    }
    // Wakes all waiters because creations and handshakes sleep on the same condition variable with
    // different conditions; waking a single one could pick a thread that must go on waiting.
    void unlockCreation() {
        std::lock_guard<std::mutex> lock(mMutex);
        mCreating = false;
        mChanged.notify_all();
    }
    // Handshakes do not exclude one another: each only adds to the count, so many run in parallel
    // while no creation runs or waits.
    void lockHandshake() {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return !mCreating && mCreationsWaiting == 0; });
        ++mHandshakes;
    }
    void unlockHandshake() {
        std::lock_guard<std::mutex> lock(mMutex);
        // Only the drop to zero can let a creation in, so going from 3 to 2 wakes nobody.
        if (--mHandshakes == 0) {
            mChanged.notify_all();
        }
    }

  private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mHandshakes = 0;        // GUARDED_BY(mMutex)
    int mCreationsWaiting = 0;  // GUARDED_BY(mMutex)
    bool mCreating = false;     // GUARDED_BY(mMutex)
};

}  // namespace

const std::string& getCaBundle() {
    // Never destroyed: threads may still create contexts while the process exits.
    static const std::string* const bundle = new std::string(kCaBundle);
    return *bundle;
}

// Accepts a text only as a whole. The mbed TLS parser returns a positive count when some blocks
// failed and others were taken, so anything but zero is a refusal, even if good certificates are
// already in the chain.
bool TrustStore::parsePem(const std::string& pem, std::vector<Der>& out) {
    out.clear();
    mbedtls_x509_crt chain;
    mbedtls_x509_crt_init(&chain);
    // The PEM parser wants the terminating zero counted in the length.
    int rc =
        mbedtls_x509_crt_parse(&chain, reinterpret_cast<const unsigned char*>(pem.c_str()), pem.size() + 1);
    if (rc == 0) {
        // The list head is a local object, not an allocated one, and its raw pointer stays null
        // when nothing was parsed; that check keeps an empty chain from yielding an entry. The
        // bytes are copied because the chain's own buffers go with the free below.
        for (const mbedtls_x509_crt* crt = &chain; crt != nullptr && crt->raw.p != nullptr; crt = crt->next) {
            out.emplace_back(crt->raw.p, crt->raw.p + crt->raw.len);
        }
    }
    mbedtls_x509_crt_free(&chain);
    if (rc != 0 || out.empty()) {
        out.clear();
        return false;
    }
    return true;
}

// Each element is a PEM text, not a certificate: the first alone holds three roots, so one added
// test root gives two elements and four certificates.
std::vector<std::string> TrustStore::trustedRootsPem() {
    std::vector<std::string> roots{getCaBundle()};
    if (DeploymentSettings::testEndpointsBuild()) {
        // The shared pointer keeps this settings object alive while the loop reads from it, even
        // if another thread installs new settings meanwhile.
        std::shared_ptr<const DeploymentSettings> settings = DeploymentSettings::current();
        for (const std::string& root : settings->testTrustRoots()) {
            roots.push_back(root);
        }
    }
    return roots;
}

bool TrustStore::ClientSetup::prepare(lws_context_creation_info& info) {
    return prepare(info, trustedRootsPem());
}

// All or nothing: one bad text drops the roots already gathered, so a client never runs with part
// of its list. On failure the options are left as they came and the CA fields are null.
bool TrustStore::ClientSetup::prepare(lws_context_creation_info& info,
                                      const std::vector<std::string>& pemRoots) {
    // Reset first, so that a failed second call on the same object does not leave install passing
    // on the strength of an earlier success.
    mPrepared = false;
    std::vector<Der> roots;
    for (const std::string& pem : pemRoots) {
        std::vector<Der> parsed;
        if (!parsePem(pem, parsed)) {
            roots.clear();
            break;
        }
        roots.insert(roots.end(), parsed.begin(), parsed.end());
    }
    // Cleared before the back end runs, since the mbed TLS one then points the memory fields at
    // mRootsText. Clearing them afterwards would lose the roots.
    info.client_ssl_ca_filepath = nullptr;
    info.client_ssl_ca_mem = nullptr;
    info.client_ssl_ca_mem_len = 0;
    // An empty list stops here without reaching the back end. It logs the same line as a parse
    // failure or a back end refusal.
    if (roots.empty() || !TrustStoreBackend::provideRoots(info, pemRoots, roots, mRootsText)) {
        Logger::log(Logger::ERROR_LEVEL, mTag, "client CA: x509 parse failed\n");
        return false;
    }
    // Added with OR to keep the caller's other options. The first flag is also the one
    // ContextCreation tests.
    info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT | LWS_SERVER_OPTION_DISABLE_OS_CA_CERTS;
    mPrepared = true;
    return true;
}

bool TrustStore::ClientSetup::install(lws_context* context) {
    return context != nullptr && mPrepared;
}

// The flag is read once, here; changing the info's options later neither takes nor releases the
// lock. Without the flag the guard does nothing.
TrustStore::ContextCreation::ContextCreation(const lws_context_creation_info& info)
    : mHeld((info.options & LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT) != 0) {
    if (mHeld) {
        TlsStateLock::instance().lockCreation();
    }
}

// Clearing mHeld first makes an explicit call followed by the destructor release once. A second
// release could clear mCreating while another thread is creating.
void TrustStore::ContextCreation::done() {
    if (mHeld) {
        mHeld = false;
        TlsStateLock::instance().unlockCreation();
    }
}

// May block until running and waiting creations are through, so it must not be built on a thread
// that holds a ContextCreation: that creation could then never finish.
TrustStore::Handshake::Handshake(bool secure) : mHeld(secure) {
    if (mHeld) {
        TlsStateLock::instance().lockHandshake();
    }
}

// The header callback comes once TLS is up, as the HTTP request travels over it. The later reasons
// cover attempts that fail or close without it, so a handshake does not stay counted and block
// creations.
bool TrustStore::Handshake::endsHandshake(int reason) {
    switch (reason) {
        case LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER:
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        case LWS_CALLBACK_CLIENT_FILTER_PRE_ESTABLISH:
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
        case LWS_CALLBACK_CLIENT_CLOSED:
        case LWS_CALLBACK_WSI_DESTROY:
            return true;
        default:
            return false;
    }
}

// One connection can report several ending reasons, so repeated calls must count once. With two
// handshakes in flight, a double release by one would bring the count to 0 and admit a creation
// while the other still runs.
void TrustStore::Handshake::done() {
    if (mHeld) {
        mHeld = false;
        TlsStateLock::instance().unlockHandshake();
    }
}

}  // namespace yelm
