// One pack as the decoder receives it from the detector interface.
#pragma once

#include <cstdint>

namespace yelm {

struct VadDecoderInput {
    const float* features;  // log mel values of this pack, row by row, bins values per frame
    int32_t bins;
    int32_t frames;  // frames this pack produced; 0 when its samples only joined the front end's carry-over
    int32_t flag;    // PACK_START, PACK_CONTINUE or PACK_END
    int32_t startFrame;  // written by the decoder: the current speech start, -1 when none
    int32_t endFrame;    // written by the decoder: a speech end found in this pack, -1 when none
    const float* pitch;  // Hz per frame of this pack, 0.0 unvoiced
    int32_t pitchCount;
};

}  // namespace yelm
