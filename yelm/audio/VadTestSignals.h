// Deterministic test audio for the voice-activity detector: voiced tones and quiet noise at 16 kHz.
#pragma once

#include <cstdint>
#include <vector>

namespace yelm {
namespace vadtest {

constexpr int32_t kSampleRate = 16000;
constexpr int32_t kQuietAmplitude = 20;

// A harmonic tone (harmonics up to 4 kHz falling as 1/k, with a little breath noise) of fundamental f0 Hz.
void appendVoiced(std::vector<int16_t>& pcm, double f0, double seconds, double amplitude = 8000.0);
// Uniform white noise of the given peak amplitude from a fixed-seed generator.
void appendNoise(std::vector<int16_t>& pcm, double seconds, int32_t amplitude = kQuietAmplitude,
                 uint32_t seed = 1);
void appendZeros(std::vector<int16_t>& pcm, double seconds);

// One utterance: quiet noise, a voiced tone, quiet noise.
std::vector<int16_t> utterance(double leadSeconds, double speechSeconds, double tailSeconds,
                               double f0 = 160.0);

// Little-endian bytes of the samples.
std::vector<uint8_t> toBytes(const std::vector<int16_t>& pcm);

}  // namespace vadtest
}  // namespace yelm
