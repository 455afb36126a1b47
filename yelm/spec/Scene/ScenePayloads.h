// The payload class of the Scene namespace. Scene::SceneType lives in Common/CommonEnums.h, since other
// namespaces use it too.
#pragma once

#include <cstdint>

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Scene/SceneNamespace.h"

namespace yelm::Scene {

struct Enter : BoundPayload<Enter, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Scene", "Enter");
    SceneType type{};
    Optional<int32_t> mic_duration;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("mic_duration", mic_duration);
    }
};

}  // namespace yelm::Scene
