#include <libwebsockets.h>

#include "yelm/net/TrustStoreBackend.h"

#if !defined(LWS_WITH_MBEDTLS)
#error "this trust store back end needs libwebsockets built on mbed TLS"
#endif

namespace yelm::TrustStoreBackend {

// The library parses its client CA text with mbed TLS's PEM parser, which takes every certificate of a text of
// several blocks into the chain that verifies the peer. Each context holds its own parsed copy.
bool provideRoots(lws_context_creation_info& info, const std::vector<std::string>& pemRoots,
                  const std::vector<TrustStore::Der>& /*roots*/, std::string& keep) {
    keep.clear();
    for (const std::string& pem : pemRoots) {
        keep += pem;
        keep += '\n';
    }
    info.client_ssl_ca_mem = keep.data();
    info.client_ssl_ca_mem_len = static_cast<unsigned int>(keep.size());
    return true;
}

}  // namespace yelm::TrustStoreBackend
