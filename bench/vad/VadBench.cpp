// Runs the detector over synthetic speech and reports how many seconds of audio it handles per second of CPU
// (x_realtime). The synthetic model has the built-in model's sizes, so scoring costs the same.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "yelm/audio/Vad.h"
#include "yelm/audio/VadContext.h"
#include "yelm/audio/VadTestModel.h"
#include "yelm/audio/VadTestSignals.h"

namespace {

using namespace yelm;

constexpr double kBytesPerSecond = 2.0 * vadtest::kSampleRate;

// The engine's path: 3200-byte chunks (100 ms) into Vad, one recognition per utterance.
void BM_VadIsSpeak(benchmark::State& state) {
    const std::vector<uint8_t>& model = vadtest::syntheticModelBlock();
    const std::vector<uint8_t> audio = vadtest::toBytes(vadtest::utterance(1.0, 2.0, 2.0));
    const size_t chunk = 3200;
    Vad vad(model.data(), static_cast<int32_t>(model.size()));
    int ends = 0;
    for (auto _ : state) {
        vad.init(600, 200, 4.0f);
        for (size_t off = 0; off + chunk <= audio.size(); off += chunk) {
            ends += vad.isSpeak(audio.data() + off, static_cast<int>(chunk)) ? 1 : 0;
        }
    }
    if (ends != static_cast<int>(state.iterations())) {
        state.SkipWithError("expected one end of speech per recognition");
    }
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(audio.size()) / kBytesPerSecond,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VadIsSpeak)->Unit(benchmark::kMillisecond);

// The detector interface alone, in packs of the largest size (0.5 s), alternating start and end detection.
void BM_VadDetectPacks(benchmark::State& state) {
    const std::vector<uint8_t>& model = vadtest::syntheticModelBlock();
    std::vector<int16_t> pcm;
    for (int i = 0; i < 4; ++i) {
        std::vector<int16_t> u = vadtest::utterance(1.0, 1.5, 1.5, 140.0 + 30.0 * i);
        pcm.insert(pcm.end(), u.begin(), u.end());
    }
    const std::vector<uint8_t> audio = vadtest::toBytes(pcm);
    const int pack = kVadMaxPackBytes;
    VadContext ctx{};
    vadInitWithModel(&ctx, 600, 200, 4.0f, model.data(), static_cast<int32_t>(model.size()));
    for (auto _ : state) {
        bool inSpeech = false;
        for (size_t off = 0; off + pack <= audio.size(); off += pack) {
            const uint8_t* p = audio.data() + off;
            if (!inSpeech) {
                inSpeech = vadStartDetect(&ctx, p, pack, off == 0 ? PACK_START : PACK_CONTINUE) >= 0;
            } else {
                inSpeech = vadEndDetect(&ctx, p, pack, PACK_CONTINUE) < 0;
            }
        }
        vadStartDetect(&ctx, audio.data(), 0, PACK_END);
    }
    vadUninit(&ctx);
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(audio.size()) / kBytesPerSecond,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VadDetectPacks)->Unit(benchmark::kMillisecond);

}  // namespace
