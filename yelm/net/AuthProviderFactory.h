// Makes the authentication provider of an engine's authentication type: 1 and 4 OAuthProvider, 2
// ZUBOProvider, 3 DeviceTokenProvider, 5 and 6 AnonymousProvider; any other type none. This is what the
// engine's `makeAuthProvider` component is meant to be (EngineComponents.h).
//
// The providers take the engine's configuration, clock, worker and client information and look the host's
// capabilities up while they are made, so the engine must call `create` without its capability mutex held.
#pragma once

#include <memory>

#include "yelm/base/YelmConfig.h"
#include "yelm/core/IAuthProvider.h"
#include "yelm/net/EngineServices.h"

namespace yelm {

class EngineImpl;

class AuthProviderFactory {
  public:
    // Null for a type without a provider.
    static std::shared_ptr<IAuthProvider> create(EngineImpl& engine, int authType);
    // Null for a type without a provider.
    static std::shared_ptr<IAuthProvider> create(EngineServices engine, int authType);
    // What a provider of `engine` takes from it, with `config` as its configuration.
    static EngineServices servicesOf(EngineImpl& engine, std::shared_ptr<YelmConfig> config);
};

}  // namespace yelm
