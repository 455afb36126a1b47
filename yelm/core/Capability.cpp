#include "yelm/core/Capability.h"

namespace yelm {

// The names are never destroyed: a capability may be asked for its name during static destruction.
#define YELM_REGISTRY_NAME(Interface)                                 \
    const std::string& Interface::getName() const {                   \
        static const std::string* const name = new std::string(NAME); \
        return *name;                                                 \
    }

YELM_REGISTRY_NAME(AuthCapability)
YELM_REGISTRY_NAME(ConnectionCapability)
YELM_REGISTRY_NAME(ErrorCapability)
YELM_REGISTRY_NAME(InstructionCapability)
YELM_REGISTRY_NAME(StorageCapability)
YELM_REGISTRY_NAME(TrackCapability)

#undef YELM_REGISTRY_NAME

}  // namespace yelm
