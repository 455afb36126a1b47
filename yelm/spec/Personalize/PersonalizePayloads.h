// The payload classes of the Personalize namespace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Personalize/PersonalizeNamespace.h"

namespace yelm::Personalize {

struct PersonalCmd : BoundPayload<PersonalCmd> {
    static constexpr char LOG_TAG[] = "Personalize";
    std::string cmd;
    std::string type;
    Optional<int64_t> duration;

    template <class V>
    void fields(V& v) {
        v.field("cmd", cmd);
        v.field("type", type);
        v.field("duration", duration);
    }
};

struct Execute : BoundPayload<Execute, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Personalize", "Execute");
    std::vector<std::shared_ptr<PersonalCmd>> cmds;

    template <class V>
    void fields(V& v) {
        v.field("cmds", cmds);
    }
};

}  // namespace yelm::Personalize
