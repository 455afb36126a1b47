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

EngineServices AuthProviderFactory::servicesOf(EngineImpl& engine, std::shared_ptr<YelmConfig> config) {
    EngineServices services = makeEngineServices(engine);
    services.config = std::move(config);
    return services;
}

std::shared_ptr<IAuthProvider> AuthProviderFactory::create(EngineImpl& engine, int authType) {
    return create(servicesOf(engine, engine.getConfig()), authType);
}

OAuthProvider::OAuthProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config, int authType)
    : OAuthProvider(AuthProviderFactory::servicesOf(*engine, std::move(config)), authType) {}

DeviceTokenProvider::DeviceTokenProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config)
    : DeviceTokenProvider(AuthProviderFactory::servicesOf(*engine, std::move(config))) {}

AnonymousProvider::AnonymousProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config, int authType)
    : AnonymousProvider(AuthProviderFactory::servicesOf(*engine, std::move(config)), authType) {}

ZUBOProvider::ZUBOProvider(EngineImpl* engine, std::shared_ptr<YelmConfig> config)
    : ZUBOProvider(AuthProviderFactory::servicesOf(*engine, std::move(config))) {}

}  // namespace yelm
