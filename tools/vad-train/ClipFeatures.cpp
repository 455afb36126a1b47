#include "tools/vad-train/ClipFeatures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "yelm/audio/VadContext.h"

namespace yelm {
namespace vadtrain {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ClipFeatures clipFeatures(const std::vector<uint8_t>& pcm, const std::vector<uint8_t>& model) {
    ClipFeatures out;
    VadContext ctx{nullptr, nullptr};
    if (vadInitWithModel(&ctx, 600, 200, 4.0f, model.data(), static_cast<int32_t>(model.size())) != 0) {
        throw std::runtime_error("the model does not load");
    }
    std::vector<float> cutPitch;
    for (size_t off = 0; off + kPackBytes <= pcm.size(); off += kPackBytes) {
        const int flag = off == 0 ? PACK_START : PACK_CONTINUE;
        // The answer does not matter here: start and end detection compute the same features.
        vadStartDetect(&ctx, pcm.data() + off, kPackBytes, flag);
        const SpecFrontEnd* fe = ctx.frontEnd;
        if (fe->frameCount <= 0) {
            continue;  // the decoder saw nothing new; its buffers still hold the previous pack
        }
        cutPitch.insert(cutPitch.end(), fe->pitch, fe->pitch + fe->frameCount);
        const SlidingCmvn& cmvn = ctx.decoder->cmvn;
        out.cepstra.insert(out.cepstra.end(), cmvn.input, cmvn.input + cmvn.packFrames * cmvn.dim);
        const DeltaFeatures& df = ctx.decoder->deltaFeatures;
        if (df.outputFrames > 0 && df.outputDim == kDim) {
            out.frames.insert(out.frames.end(), df.output, df.output + df.outputFrames * kDim);
        }
    }
    vadUninit(&ctx);
    out.frameCount = static_cast<int32_t>(out.frames.size() / kDim);
    out.pitch.assign(cutPitch.begin(), cutPitch.begin() + out.frameCount);
    return out;
}

}  // namespace vadtrain
}  // namespace yelm
