// The payload classes of the BuiltinSkills namespace, both contexts.
#pragma once

#include <string>
#include <vector>

#include "yelm/spec/BuiltinSkills/BuiltinSkillsNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::BuiltinSkills {

struct PreferredSkills : BoundPayload<PreferredSkills, ContextPayload> {
    YELM_PAYLOAD_NAMES("BuiltinSkills", "PreferredSkills");
    std::vector<std::string> name;  // skill names
    Optional<std::string> tag;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("tag", tag);
    }
};

// The one class whose wire name is not its class name.
struct TranslationSettings : BoundPayload<TranslationSettings, ContextPayload> {
    YELM_PAYLOAD_NAMES("BuiltinSkills", "Translation.Settings");
    std::string from_lang;
    std::string to_lang;
    bool boosting = false;
    bool keep_punctuation = false;

    template <class V>
    void fields(V& v) {
        v.field("from_lang", from_lang);
        v.field("to_lang", to_lang);
        v.field("boosting", boosting);
        v.field("keep_punctuation", keep_punctuation);
    }
};

}  // namespace yelm::BuiltinSkills
