// The token provider of authentication type 3 ("TP-TOKEN-V1"): a device proves itself with its client id,
// its device id and a device signature configured by the integrator ("auth.device_token.sign"), and gets
// tokens from the device-token service ("/thirdparty/auth/token", refresh "/thirdparty/refresh/token").
// Caching, refresh timing and the host-managed branch are the base's; the refresh limit does not apply.
//
// Thread safety: as AuthProvider.
#pragma once

#include <memory>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/net/AuthProvider.h"

namespace yelm {

class EngineImpl;

class DeviceTokenProvider : public AuthProvider {
  public:
    static constexpr const char TOKEN_PATH[] = "/thirdparty/auth/token";
    static constexpr const char REFRESH_PATH[] = "/thirdparty/refresh/token";

    explicit DeviceTokenProvider(EngineServices engine);
    DeviceTokenProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config);

    std::string getAuthHeader(bool forceRefresh, bool needTrack) override;
    std::string requestToken(std::string& refreshToken, bool isRefresh) override;

    // The form body: client id, base64url device id, the refresh token (refresh only) and the sign; every
    // value from outside form-encoded. False, `out` untouched, when the device id cannot be encoded.
    bool buildRequestParams(const std::string& refreshToken, bool isRefresh, std::string& out);

  private:
    std::string mSign;
};

}  // namespace yelm
