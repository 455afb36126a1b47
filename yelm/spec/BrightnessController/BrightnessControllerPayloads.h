// The payload classes of the BrightnessController namespace: the screen brightness, set or changed.
#pragma once

#include <cstdint>

#include "yelm/spec/BrightnessController/BrightnessControllerNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::BrightnessController {

struct AdjustBrightness : BoundPayload<AdjustBrightness, InstructionPayload> {
    YELM_PAYLOAD_NAMES("BrightnessController", "AdjustBrightness");
    int32_t brightness_delta = 0;  // signed change

    template <class V>
    void fields(V& v) {
        v.field("brightness_delta", brightness_delta);
    }
};

struct SetBrightness : BoundPayload<SetBrightness, InstructionPayload> {
    YELM_PAYLOAD_NAMES("BrightnessController", "SetBrightness");
    int32_t brightness = 0;

    template <class V>
    void fields(V& v) {
        v.field("brightness", brightness);
    }
};

}  // namespace yelm::BrightnessController
