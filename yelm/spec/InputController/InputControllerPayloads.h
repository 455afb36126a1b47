// The payload classes of the InputController namespace: switching a television-type device's input source.
#pragma once

#include <cstdint>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/InputController/InputControllerNamespace.h"

namespace yelm::InputController {

YELM_ENUM(InputSource, inputSource, "HDMI", "AV", "DTMB", "TV")

// "InputController.SelectInput", an instruction.
struct SelectInput : BoundPayload<SelectInput, InstructionPayload> {
    YELM_PAYLOAD_NAMES("InputController", "SelectInput");
    InputSource input{};
    Optional<int32_t> index;

    template <class V>
    void fields(V& v) {
        v.field("input", input);
        v.field("index", index);
    }
};

}  // namespace yelm::InputController
