// The part of a client's TLS set-up that depends on the TLS library under libwebsockets: OpenSSL in the Linux
// build (TrustStoreOpenSsl.cpp), mbed TLS in the Windows build (TrustStoreMbedTls.cpp). Only TrustStore.cpp
// calls it.
#pragma once

#include <string>
#include <vector>

#include "yelm/net/TrustStore.h"

namespace yelm::TrustStoreBackend {

// Makes the client connections of the context that `info` describes trust exactly these roots: `pemRoots` as
// given (each already parsed) and `roots`, the DER of all their certificates in the same order. `keep` may be
// given data that the library reads while it creates the context; the caller keeps it until then. False when
// the back end cannot take the roots.
bool provideRoots(lws_context_creation_info& info, const std::vector<std::string>& pemRoots,
                  const std::vector<TrustStore::Der>& roots, std::string& keep);

}  // namespace yelm::TrustStoreBackend
