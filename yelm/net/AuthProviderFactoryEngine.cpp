// The factory's and the providers' constructors over an EngineImpl; kept apart so that the providers can
// be built and tested without an engine.
#include "yelm/core/EngineImpl.h"
#include "yelm/core/Worker.h"
#include "yelm/net/AnonymousProvider.h"
#include "yelm/net/AuthProviderFactory.h"
#include "yelm/net/DeviceTokenProvider.h"
#include "yelm/net/EngineServices.h"
#include "yelm/net/OAuthProvider.h"
#include "yelm/net/ZUBOProvider.h"
#include "yelm/spec/Settings/SettingsTypes.h"

namespace yelm {

EngineServices AuthProviderFactory::partsOf(EngineImpl& engine, std::shared_ptr<YelmConfig> config) {
    EngineServices parts = makeEngineServices(engine);
    parts.config = std::move(config);
    return parts;
}

std::shared_ptr<IAuthProvider> AuthProviderFactory::create(EngineImpl& engine, int authType) {
    return create(partsOf(engine, engine.getConfig()), authType);
}

OAuthProvider::OAuthProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config, int authType)
    : OAuthProvider(AuthProviderFactory::partsOf(*engine, std::move(config)), authType) {}

DeviceTokenProvider::DeviceTokenProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config)
    : DeviceTokenProvider(AuthProviderFactory::partsOf(*engine, std::move(config))) {}

AnonymousProvider::AnonymousProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config, int authType)
    : AnonymousProvider(AuthProviderFactory::partsOf(*engine, std::move(config)), authType) {}

ZUBOProvider::ZUBOProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config)
    : ZUBOProvider(AuthProviderFactory::partsOf(*engine, std::move(config))) {}

}  // namespace yelm
