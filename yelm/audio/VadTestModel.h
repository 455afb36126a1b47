// Synthetic acoustic models for tests and benchmarks, in the block layout of VadModel.h.
//
// The standard synthetic model has the built-in model's counts and topology (63,792 bytes): silence states
// 1-3 in a loop, three speech chains 4-6, 7-9, 10-12 entered from state 3, and silence-reset states 13-22
// leading back into a chain or to state 1. Its Gaussians look only at the normalised first cepstral
// coefficient (the frame energy): silence pdfs centre on 0, speech pdfs on 30, silence-reset pdfs on 10, so
// that quiet noise decodes as silence and the voiced tones of VadTestSignals as speech.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace yelm {
namespace vadtest {

struct ModelDescription {
    int32_t version = 4;
    std::vector<int32_t> silenceStates;
    std::vector<int32_t> resetStates;
    std::vector<std::pair<int32_t, int32_t>> states;  // pdf, end of successor range
    std::vector<int32_t> successors;
    int32_t dim = 39;
    std::vector<int32_t> pdfEnds;
    std::vector<std::pair<int32_t, float>> components;  // Gaussian, log weight
    int32_t gaussianCount = 0;
    std::vector<float> gaussians;  // gconst, dim means, dim weights per Gaussian
    int32_t cmvnDim = 13;
    std::vector<float> globalStats;  // 2 x (cmvnDim + 1)
    int32_t transformRows = 0;
    std::vector<float> transform;
};

// The standard synthetic model described above.
ModelDescription syntheticModel();
// The little-endian block of a description.
std::vector<uint8_t> serialize(const ModelDescription& model);
// serialize(syntheticModel()), 63,792 bytes.
const std::vector<uint8_t>& syntheticModelBlock();

// Mean of the first coefficient in the global statistics: the level of the quiet noise of VadTestSignals.
constexpr float kGlobalEnergyMean = 52.0f;

}  // namespace vadtest
}  // namespace yelm
