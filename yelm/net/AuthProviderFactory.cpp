#include "yelm/net/AuthProviderFactory.h"

#include "yelm/net/AnonymousProvider.h"
#include "yelm/net/DeviceTokenProvider.h"
#include "yelm/net/OAuthProvider.h"
#include "yelm/net/ZUBOProvider.h"

namespace yelm {

std::shared_ptr<IAuthProvider> AuthProviderFactory::create(EngineServices engine, int authType) {
    switch (authType) {
        case AuthProvider::kTypeOAuthDevice:
        case AuthProvider::kTypeOAuthDeveloper:
            return std::make_shared<OAuthProvider>(std::move(engine), authType);
        case AuthProvider::kTypeZubo:
            return std::make_shared<ZUBOProvider>(std::move(engine));
        case AuthProvider::kTypeDeviceToken:
            return std::make_shared<DeviceTokenProvider>(std::move(engine));
        case AuthProvider::kTypeAnonymous:
        case AuthProvider::kTypeDeviceAnonymous:
            return std::make_shared<AnonymousProvider>(std::move(engine), authType);
        default:
            return nullptr;
    }
}

}  // namespace yelm
