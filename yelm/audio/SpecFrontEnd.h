// Feature front end of the voice-activity detector: cuts 16-bit PCM arriving in packs into 10 ms frames (400
// samples, 160 apart) and gives, per frame, 23 log mel filter-bank energies and one pitch value in Hz.
//
// Framing is continuous across packs: samples that do not complete a frame are carried over into the next
// pack. specInit allocates every buffer once; a pack allocates nothing. One thread at a time; nothing shared.
#pragma once

#include <cstdint>

#include "yelm/audio/PitchTracker.h"
#include "yelm/audio/Srfft.h"
#include "yelm/audio/VadPack.h"

namespace yelm {

constexpr int32_t kSpecLogMelCapacity = 80000;
constexpr int32_t kSpecPitchCapacity = 1000;
// specProcess's refusal of a pack larger than maxPackBytes allows; the VAD context refuses with it too.
constexpr int kSpecPackTooLarge = -98;

struct SpecConfig {
    int32_t sampleRate;
    int32_t maxPackBytes;  // the largest pack the caller sends
    int32_t pitchEnabled;
};

struct FrameOptions {
    float sampleRateHz;
    float shiftMs;
    float lengthMs;
    float ditherAmplitude;  // 0 switches dither off
    float preemphasis;      // 0 switches pre-emphasis off
    int32_t subtractMean;
    int32_t windowType;  // FeatureWindowType; also selects the pitch tracker's window table
    float* window;       // [lengthSamples]
    int32_t shiftSamples;
    int32_t lengthSamples;
    int32_t paddedWindowSize;
};

struct MelOptions {
    int32_t binCount;
    float lowHz;
    float highHz;  // 0 or less: the Nyquist frequency plus highHz
};

struct MelBin {
    int32_t firstIndex;  // first power-spectrum index with a non-zero weight
    int32_t length;
    float* weights;  // [length], owned
};

struct SpecFrontEnd {
    // Outputs of the last pack that cut frames.
    float* logMel;  // [kSpecLogMelCapacity], bin b of frame f at f * binCount + b
    int32_t binCount;
    int32_t frameCount;  // frames cut from the last pack
    float* pitch;        // [kSpecPitchCapacity], Hz, 0.0 unvoiced

    FrameOptions frameOptions;
    MelOptions melOptions;
    MelBin* melBins;  // [binCount]

    float* frameBuffer;       // [paddedWindowSize]
    float* pitchFrameBuffer;  // [paddedWindowSize]
    float* fftScratch;        // [paddedWindowSize / 2]
    SrfftPlan fftPlan;        // paddedWindowSize / 2 complex points

    int16_t* carryOver;  // [6 * lengthSamples]
    int32_t carryCount;
    int16_t* packBuffer;  // [maxPackSamples + 5 * lengthSamples]
    int32_t maxPackSamples;
    int32_t streamOpen;
    uint32_t ditherSeed;  // the front end's own generator, used only while dither is on

    int32_t pitchEnabled;
    int32_t pitchActive;
    PitchTracker* pitchTracker;  // only when pitch is enabled
};

// Set-up: 0, -100 (window type, or an allocation failed), -95 (negative frame length), or the code of
// pitchInit. After a failure the buffers made so far stay in place; specUninit releases them.
int specInit(SpecFrontEnd* fe, const SpecConfig* config);

// One pack of count samples. 0 with frameCount frames in the outputs (0 when the samples only joined the
// carry-over), or a negative code: -98 more samples than maxPackBytes allows (nothing changes), -89 flag out
// of order, -97 PACK_START shorter than lengthSamples + 4 shifts, -99, -96, -1.
int specProcess(SpecFrontEnd* fe, const int16_t* samples, int32_t count, int32_t packFlag);

// Drops the carried samples and closes the stream; the next pack must be a PACK_START.
void specReset(SpecFrontEnd* fe);

// Frees every buffer, the mel weights, the FFT plan and the pitch tracker; the object belongs to the caller.
void specUninit(SpecFrontEnd* fe);

// Steps of the above, open for tests.
int initMelBanks(const MelOptions* mel, const FrameOptions* frame, MelBin* bins);
int PaddedWindowSize(int32_t lengthSamples);

}  // namespace yelm
