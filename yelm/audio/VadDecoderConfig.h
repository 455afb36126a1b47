// Settings that the detector interface hands to its decoder.
#pragma once

#include <cstdint>

namespace yelm {

struct VadDecoderConfig {
    const uint8_t* model;  // the acoustic model block (VadModel.h); not owned, must outlive the decoder
    int32_t modelSize;     // bytes
    float beam;
    float minSpeechSeconds;
    float trailingSilenceSeconds;
    float energyThreshold;
    float silenceBonus;
};

}  // namespace yelm
