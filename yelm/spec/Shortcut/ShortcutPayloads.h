// The payload classes of the Shortcut namespace: the device's request for a shortcut skill's cover and the
// context naming the shortcut skill in use.
#pragma once

#include <json/json.h>

#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Shortcut/ShortcutNamespace.h"

namespace yelm::Shortcut {

// "Shortcut.GetCoverInfo", an event. Its second key is singular, unlike Skill's.
struct GetCoverInfo : BoundPayload<GetCoverInfo, EventPayload> {
    YELM_PAYLOAD_NAMES("Shortcut", "GetCoverInfo");
    std::string id;
    Optional<Json::Value> param;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("param", param);
    }
};

// "Shortcut.Skill", a context.
struct Skill : BoundPayload<Skill, ContextPayload> {
    YELM_PAYLOAD_NAMES("Shortcut", "Skill");
    std::string id;
    Optional<Json::Value> params;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("params", params);
    }
};

}  // namespace yelm::Shortcut
