/*
 * Synthesises 16 kHz test audio by appending tones, noise or zeros to a sample vector, which
 * toBytes turns into the byte stream a detector is fed. The generators start from fixed states, so
 * equal arguments give equal samples on each run.
 */
#include "yelm/audio/VadTestSignals.h"

#include <cmath>

namespace yelm {
namespace vadtest {

void appendVoiced(std::vector<int16_t>& pcm, double f0, double seconds, double amplitude) {
    const int32_t n = static_cast<int32_t>(seconds * kSampleRate);
    // 160 Hz gives 25 harmonics. f0 must be above 0 and at most 4000, or there is no harmonic and
    // norm stays 0.
    const int harmonics = static_cast<int>(4000.0 / f0);
    double norm = 0.0;
    for (int k = 1; k <= harmonics; ++k) {
        norm += 1.0 / k;
    }
    // A breath of noise fills the spectrum between the harmonics, as in real voiced speech.
    uint32_t state = 12345u;
    // Taken before the loop because pcm grows inside it; time counts from the start of the vector,
    // not of the tone.
    const size_t start = pcm.size();
    for (int32_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(start + static_cast<size_t>(i)) / kSampleRate;
        double v = 0.0;
        for (int k = 1; k <= harmonics; ++k) {
            v += std::sin(2.0 * M_PI * f0 * k * t) / k;
        }
        state = state * 1664525u + 1013904223u;
        // The breath stays within 2.5% of the amplitude, so the default 8000 peaks at 8200 at
        // most, well inside int16_t.
        const double breath = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.05 * amplitude;
        pcm.push_back(static_cast<int16_t>(std::lround(amplitude * v / norm + breath)));
    }
}

void appendNoise(std::vector<int16_t>& pcm, double seconds, int32_t amplitude, uint32_t seed) {
    const int32_t n = static_cast<int32_t>(seconds * kSampleRate);
    uint32_t state = seed * 2654435761u + 1u;
    for (int32_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 16 bits are never negative as int32_t, so amplitude 20 takes them modulo 41 and
        // yields -20 to 20.
        const int32_t r = static_cast<int32_t>(state >> 16) % (2 * amplitude + 1) - amplitude;
        pcm.push_back(static_cast<int16_t>(r));
    }
}

void appendZeros(std::vector<int16_t>& pcm, double seconds) {
    pcm.insert(pcm.end(), static_cast<size_t>(seconds * kSampleRate), 0);
}

std::vector<int16_t> utterance(double leadSeconds, double speechSeconds, double tailSeconds, double f0) {
    std::vector<int16_t> pcm;
    appendNoise(pcm, leadSeconds, kQuietAmplitude, 1);
    appendVoiced(pcm, f0, speechSeconds);
    appendNoise(pcm, tailSeconds, kQuietAmplitude, 2);
    return pcm;
}

std::vector<uint8_t> toBytes(const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> bytes;
    bytes.reserve(pcm.size() * 2);
    for (int16_t s : pcm) {
        // Going through uint16_t keeps the sign out of the shift: -2 is 0xfffe and becomes the
        // bytes fe, ff.
        const uint16_t u = static_cast<uint16_t>(s);
        bytes.push_back(static_cast<uint8_t>(u & 0xff));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

}  // namespace vadtest
}  // namespace yelm
