// Features of a clip exactly as the detector computes them: the clip goes through a real VadContext in the
// packs that Vad makes of 3200-byte chunks (9600 bytes, the first with PACK_START), and after each pack the
// decoder's finished 39-value frames are read back. Frame n of the result is the n-th frame the front end cut
// (the delta stage keeps that order), so pitch[n] is that frame's pitch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yelm {
namespace vadtrain {

constexpr int32_t kChunkBytes = 3200;
constexpr int32_t kPackBytes = 3 * kChunkBytes;
constexpr int32_t kDim = 39;

struct ClipFeatures {
    std::vector<float> frames;   // kDim values per frame
    std::vector<float> pitch;    // Hz per frame, 0 unvoiced
    std::vector<float> cepstra;  // 13 values per cut frame, before normalisation
    int32_t frameCount = 0;
};

std::vector<uint8_t> readFile(const std::string& path);
// Whole packs only: Vad never decodes a window that 3200-byte chunks do not complete.
ClipFeatures clipFeatures(const std::vector<uint8_t>& pcm, const std::vector<uint8_t>& model);

}  // namespace vadtrain
}  // namespace yelm
