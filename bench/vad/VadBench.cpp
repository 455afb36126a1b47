// Runs the detector with the built-in model over the synthesised clips of yelm/audio/testdata and reports how
// many seconds of audio it decodes per second of CPU (x_realtime). Only decoded frames count: audio after the
// end of speech, which the detector never processes, is not credited.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "yelm/audio/Vad.h"
#include "yelm/audio/VadContext.h"

namespace yelm {

// The decoder's frame counter after the end: the number of frames decoded in this recognition, less one.
struct VadTestPeer {
    static int32_t decodedFrames(const Vad& v) { return v.mVadContext->decoder->frameIndex + 1; }
};

namespace {

constexpr double kFrameSeconds = 0.01;

std::vector<std::vector<uint8_t>> clips() {
    std::vector<std::vector<uint8_t>> out;
    std::ifstream list(ORVANE_VAD_TESTDATA "/fixtures.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::string name;
        std::istringstream(line) >> name;
        std::ifstream in(ORVANE_VAD_TESTDATA "/" + name + ".raw", std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

// The engine's path: 3200-byte chunks (100 ms) into Vad, one recognition per clip, stopping at the end.
void BM_VadIsSpeak(benchmark::State& state) {
    const std::vector<std::vector<uint8_t>> audio = clips();
    const size_t chunk = 3200;
    Vad vad;
    int64_t frames = 0;
    int64_t ends = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& clip : audio) {
            vad.init(600, 200, 4.0f);
            for (size_t off = 0; off + chunk <= clip.size(); off += chunk) {
                if (vad.isSpeak(clip.data() + off, static_cast<int>(chunk))) {
                    frames += VadTestPeer::decodedFrames(vad);
                    ++ends;
                    break;
                }
            }
        }
    }
    if (audio.empty() || ends != static_cast<int64_t>(state.iterations() * audio.size())) {
        state.SkipWithError("expected one end of speech per clip");
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) * kFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VadIsSpeak)->Unit(benchmark::kMillisecond);

// The detector interface alone, in packs of the largest size (0.5 s), alternating start and end detection
// over all clips joined; every frame of every whole pack is decoded except the rest of a pack that ends.
void BM_VadDetectPacks(benchmark::State& state) {
    std::vector<uint8_t> audio;
    for (const std::vector<uint8_t>& clip : clips()) {
        audio.insert(audio.end(), clip.begin(), clip.end());
    }
    const int pack = kVadMaxPackBytes;
    VadContext ctx{};
    if (vadInit(&ctx, 600, 200, 4.0f) != 0) {
        state.SkipWithError("the built-in model does not load");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        bool inSpeech = false;
        for (size_t off = 0; off + pack <= audio.size(); off += pack) {
            const uint8_t* p = audio.data() + off;
            if (!inSpeech) {
                inSpeech = vadStartDetect(&ctx, p, pack, off == 0 ? PACK_START : PACK_CONTINUE) >= 0;
            } else if (vadEndDetect(&ctx, p, pack, PACK_CONTINUE) >= 0) {
                inSpeech = false;
                ++frames;  // the frame that ended the speech is decoded but not counted by frameIndex
            }
        }
        vadStartDetect(&ctx, audio.data(), 0, PACK_END);  // closes the stream for the next PACK_START
        frames += ctx.decoder->frameIndex;
    }
    vadUninit(&ctx);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) * kFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VadDetectPacks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelm
