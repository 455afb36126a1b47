// Storage of records that belong to one signed-in identity: every name is prefixed with the client id, the
// device id and the scheme tag of the authentication type, so that records of different identities never
// collide.
//
// The manager takes the storage capability once, when it is made, and caches nothing else: every `get` reads
// through to the host. It holds no lock; the host's capability serialises concurrent calls.
#pragma once

#include <memory>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"

namespace yelm {

class EngineImpl;

class StorageManager {
  public:
    // The scheme tag of an authentication type: 1 "DO-TOKEN-V1", 2 "ZUBO-TOKEN-V1", 3 "TP-TOKEN-V1", 4
    // "AO-TOKEN-V1", 5 "AA-TOKEN-V1", any other (6 included) "unknown_auth_type".
    static const char* schemeTag(int authType);

    // `storage` is what the engine's capability table holds under "StorageCapability" (null when not
    // registered: then every operation answers false). `deviceId` is the client information's device id; the
    // client id comes from "auth.client_id" (empty when missing).
    StorageManager(std::shared_ptr<StorageCapability> storage, int authType, std::string deviceId,
                   const YelmConfig& config);
    // Over the engine: its registered storage capability, authentication type, device id and configuration.
    explicit StorageManager(EngineImpl* engine);

    // clientId "_" deviceId "_" tag "_" name, not escaped.
    std::string makeKey(const std::string& name) const;
    bool get(const std::string& name, std::string& value) const;
    bool put(const std::string& name, const std::string& value) const;
    bool remove(const std::string& name) const;

    bool hasStorage() const { return mStorage != nullptr; }

  private:
    std::shared_ptr<StorageCapability> mStorage;
    int mAuthType = 0;
    std::string mDeviceId;
    std::string mClientId;
};

}  // namespace yelm
