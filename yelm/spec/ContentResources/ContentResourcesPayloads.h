// The payload classes of the ContentResources namespace, all instructions.
#pragma once

#include "yelm/spec/ContentResources/ContentResourcesEnums.h"
#include "yelm/spec/ContentResources/ContentResourcesNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::ContentResources {

struct Play : BoundPayload<Play, InstructionPayload> {
    YELM_PAYLOAD_NAMES("ContentResources", "Play");
    ResourceType resource_type{};
    // Unset when the key is absent, but set to UNKNOWN when its text matches no literal.
    Optional<ResourceQualifier> resource_qualifier;

    template <class V>
    void fields(V& v) {
        v.field("resource_type", resource_type);
        v.field("resource_qualifier", resource_qualifier);
    }
};

// Subscribe and UnSubscribe share this layout.
template <class Self>
struct ResourceOrder : BoundPayload<Self, InstructionPayload> {
    // UNKNOWN until read. The key is required, so {} fails the read and leaves this value in
    // place.
    ResourceType resource_type{};

    template <class V>
    void fields(V& v) {
        v.field("resource_type", resource_type);
    }
};

// Hands itself to the base as Self, so that BoundPayload works on the class that holds the names,
// while fields() is inherited.
struct Subscribe : ResourceOrder<Subscribe> {
    YELM_PAYLOAD_NAMES("ContentResources", "Subscribe");
};

struct UnSubscribe : ResourceOrder<UnSubscribe> {
    YELM_PAYLOAD_NAMES("ContentResources", "UnSubscribe");
};

}  // namespace yelm::ContentResources
