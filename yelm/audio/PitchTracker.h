// Pitch tracker of the voice-activity detector: one fundamental frequency per 10 ms frame (Hz, 0.0 when
// unvoiced).
//
// Per pack, the front end calls StartPitch (frame energies), ProcessPitch once per frame with the frame's
// power spectrum, and OutputPitch at the end. Each frame yields an unvoiced candidate and up to four voiced
// candidates from the peaks of its window-corrected autocorrelation; a beam of ten paths that favours smooth
// contours chooses among them and commits the best path every 15 frames and at the end of the pack. No
// contour reaches across a pack. Fixed to 16000 Hz, frames of 400 samples every 160 and a 512-point spectrum.
// One thread at a time; nothing shared.
#pragma once

#include <cstdint>

#include "yelm/audio/PitchWindowTables.h"
#include "yelm/audio/Srfft.h"

namespace yelm {

constexpr int32_t kPitchMaxFrames = 1000;
constexpr int32_t kPitchMaxSamples = 320480;
constexpr int32_t kPitchPathCount = 10;
constexpr int32_t kPitchBlockFrames = 15;
constexpr int32_t kPitchCandidateCount = 5;
// A candidate or path value at or above this is not a frequency (the largest float marks an empty slot).
constexpr float kPitchValidBelowHz = 500.0f;

struct PitchCandidate {
    float frequency;  // Hz; 0.0 unvoiced; the largest float marks an empty slot
    double strength;
};

struct PitchPath {
    float values[kPitchBlockFrames];  // values[0] = largest float: buffer empty
    double transitionCost;
    double strengthSum;
    double totalCost;  // transitionCost - strengthSum; lower is better
};

struct PitchTracker {
    int32_t sampleCount;
    int32_t maxSamples;
    int32_t frameCount;
    float* energy;               // [kPitchMaxFrames]
    float* normEnergy;           // [kPitchMaxFrames]
    float* track;                // [kPitchMaxFrames] chosen pitch of each frame of the pack
    PitchPath* paths;            // [kPitchPathCount]
    PitchCandidate* candidates;  // [kPitchCandidateCount]; 0 is the unvoiced candidate
    int32_t windowType;
    float autocorr[kPitchLagCount];
    float windowAutocorr[kPitchLagCount];
    int32_t outCount;
    int32_t pathLength;
    int32_t frameMaxAbs;
    SrfftPlan plan;  // 256 complex points
    float* scratch;  // [256]
};

// 0, or -100 when an allocation fails (nothing is then left allocated).
int pitchInit(PitchTracker* tracker, int32_t windowType);
void pitchFree(PitchTracker* tracker);

// Once per pack, before its frames: 0, or -1 when frameCount is not the number of whole frames in the
// samples.
int StartPitch(PitchTracker* tracker, const int16_t* samples, int32_t sampleCount, int32_t frameCount);
// Once per frame in frame order; power holds P[0 .. 256]. 0 or the code of DP_PitchPath.
int ProcessPitch(PitchTracker* tracker, const float* power, int32_t frameMaxAbs, int32_t frameIndex);
// Once at the end of the pack: writes frameCount values to out. 0 or -1.
int OutputPitch(PitchTracker* tracker, float* out, int32_t frameCount);

// The path search for one frame: 0, -1 or -101.
int DP_PitchPath(int32_t frameCount, float* track, PitchTracker* tracker);
double pitchTransitionCost(float a, float b);

// Steps of the above, open for tests.
void resetPitchPaths(PitchTracker* tracker);
void pickPitchCandidates(PitchTracker* tracker);
int flushBestPath(PitchTracker* tracker, int32_t frames, float* track);

}  // namespace yelm
