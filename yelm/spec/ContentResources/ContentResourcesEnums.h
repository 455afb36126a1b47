// Enumerations of the ContentResources namespace.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::ContentResources {

YELM_ENUM(ResourceType, resourceType, "UNKNOWN", "ALBUM")
YELM_ENUM(ResourceQualifier, resourceQualifier, "UNKNOWN", "SUBSCRIBED", "PURCHASED")

}  // namespace yelm::ContentResources
