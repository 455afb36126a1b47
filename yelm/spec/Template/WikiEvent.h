// "Template.WikiEvent": the device's event about an encyclopaedia term, also carried as "wiki_data" inside
// Application.BaikeEvent and Application.PersonEvent.
#pragma once

#include <string>

#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::Template {

YELM_ENUM(WikiEventCategory, wikiEventCategory, "POLYSEMY", "ENTITY")

struct WikiEvent : BoundPayload<WikiEvent, EventPayload> {
    YELM_PAYLOAD_NAMES("Template", "WikiEvent");
    WikiEventCategory category{};
    Optional<std::string> text;
    Optional<std::string> sid;
    Optional<std::string> mentions;  // one text, not a list

    template <class V>
    void fields(V& v) {
        v.field("category", category);
        v.field("text", text);
        v.field("sid", sid);
        v.field("mentions", mentions);
    }
};

}  // namespace yelm::Template
