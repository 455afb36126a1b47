#include "yelm/spec/Settings/SettingsPayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Settings {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AuthorizationUpdated, ConnectionChallenge, ConnectionChallengeAck, GlobalConfig,
                       GlobalConfigState, HeadersUpdated, PowerState, SetAIShortcut, SetPlayerProperty,
                       TVClientInfo>::create(name, out);
}

}  // namespace yelm::Settings
