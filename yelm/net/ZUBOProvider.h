// The token provider of authentication type 2 ("ZUBO-TOKEN-V1"): a device of an IoT platform whose token the
// host always supplies. It neither caches nor requests tokens: every header asks the host's AuthCapability
// anew, with no refresh limit, and wraps its answer.
//
// Thread safety: as AuthProvider; `getAuthHeader` takes no lock of its own.
#pragma once

#include <memory>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/net/AuthProvider.h"

namespace yelm {

class EngineImpl;

class ZUBOProvider : public AuthProvider {
  public:
    explicit ZUBOProvider(EngineServices engine);
    ZUBOProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config);

    // "ZUBO-TOKEN-V1 app_id:<client id>,<the host's token text>,device_id:<device id>"; `needTrack` has no
    // effect.
    std::string getAuthHeader(bool forceRefresh, bool needTrack) override;
    // Always empty: the host is the only source of tokens.
    std::string requestToken(std::string& refreshToken, bool isRefresh) override;
};

}  // namespace yelm
