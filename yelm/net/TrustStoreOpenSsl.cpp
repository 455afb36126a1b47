#include <libwebsockets.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <map>
#include <mutex>

#include "yelm/net/TrustStoreBackend.h"

namespace yelm::TrustStoreBackend {
namespace {

// One client TLS context per set of roots, made on first use and kept for the life of the process: library
// contexts made from it may still be running while the process exits.
class SharedClientContexts {
  public:
    static SSL_CTX* get(const std::vector<TrustStore::Der>& roots) {
        static auto* mutex = new std::mutex;
        static auto* contexts = new std::map<std::vector<TrustStore::Der>, SSL_CTX*>;  // GUARDED_BY(*mutex)
        std::lock_guard<std::mutex> lock(*mutex);
        auto it = contexts->find(roots);
        if (it != contexts->end()) {
            return it->second;
        }
        SSL_CTX* context = make(roots);
        if (context != nullptr) {
            contexts->emplace(roots, context);
        }
        return context;
    }

  private:
    static SSL_CTX* make(const std::vector<TrustStore::Der>& roots) {
        OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS, nullptr);
        SSL_CTX* context = SSL_CTX_new(TLS_client_method());
        if (context == nullptr) {
            return nullptr;
        }
        // The options the library gives its own client contexts.
        SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_CIPHER_SERVER_PREFERENCE);
        SSL_CTX_set_mode(context, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
        // A new store holds nothing: no system certificate and no directory is ever looked at. Verification
        // (peer certificate required, chain, host name, validity) is set on each connection by the library.
        X509_STORE* store = SSL_CTX_get_cert_store(context);
        for (const TrustStore::Der& der : roots) {
            const unsigned char* p = der.data();
            X509* certificate = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
            const bool added = certificate != nullptr && X509_STORE_add_cert(store, certificate) == 1;
            X509_free(certificate);
            if (!added) {
                SSL_CTX_free(context);
                return nullptr;
            }
        }
        return context;
    }
};

}  // namespace

// The library's own client context cannot be used: 4.1 finds it again at destruction through the same
// process-wide ex-data index that every context creation re-assigns, and then never frees it (measured: tens of
// kilobytes lost per context made while another lived). So one shared context per set of roots is handed over
// instead; it is read-only once made, and OpenSSL lets many threads make connections from one.
bool provideRoots(lws_context_creation_info& info, const std::vector<std::string>& /*pemRoots*/,
                  const std::vector<TrustStore::Der>& roots, std::string& /*keep*/) {
    SSL_CTX* context = SharedClientContexts::get(roots);
    if (context == nullptr) {
        return false;
    }
    info.provided_client_ssl_ctx = context;
    return true;
}

}  // namespace yelm::TrustStoreBackend
