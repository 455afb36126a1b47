/*
 * Estimates one pitch value per 400-sample frame by autocorrelation and picks a smooth track
 * through the candidates. StartPitch clears the paths and computes normalised energies for the
 * whole signal; ProcessPitch then turns a power spectrum into candidates and hands them to
 * DP_PitchPath, which extends a set of competing paths held in the tracker. When a block of frames
 * is full, the cheapest path is appended to the internal track, and OutputPitch flushes the rest
 * and copies the track out. Frames must be processed in order, once each, between StartPitch and
 * OutputPitch. Pitch 0 means unvoiced.
 */
#include "yelm/audio/PitchTracker.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "yelm/audio/VadAlloc.h"

namespace yelm {
namespace {

constexpr float kEmpty = std::numeric_limits<float>::max();
constexpr int32_t kFrameLength = 400;
constexpr int32_t kFrameShift = 160;
constexpr int32_t kSpectrumPoints = 512;
constexpr int32_t kMinLag = 32;
constexpr int32_t kMaxLag = 159;
constexpr double kSampleRateHz = 16000.0;

inline bool candidateValid(const PitchCandidate& c) {
    return c.frequency < kPitchValidBelowHz;
}
// The first value doubles as the in-use mark. 0 is a valid first value, meaning unvoiced, so an
// empty path holds the largest float and not zero.
inline bool pathInUse(const PitchPath& p) {
    return p.values[0] < kPitchValidBelowHz;
}

void markPathsEmpty(PitchTracker* t) {
    for (int32_t i = 0; i < kPitchPathCount; ++i) {
        t->paths[i].values[0] = kEmpty;
    }
}

int frameEnergies(PitchTracker* t, const int16_t* samples) {
    // Only whole frames count: 16000 samples give (16000 - 400) / 160 + 1 = 98, and fewer than 400
    // give none. The caller's frameCount must agree, since a larger one would read past the
    // samples.
    const int32_t whole =
        t->sampleCount >= kFrameLength ? (t->sampleCount - kFrameLength) / kFrameShift + 1 : 0;
    if (t->frameCount != whole) {
        std::fputs("Invalid number of frames!", stdout);
        return -1;
    }
    for (int32_t k = 0; k < t->frameCount; ++k) {
        const int16_t* s = samples + k * kFrameShift;
        double sum = 0.0;
        for (int32_t i = 0; i < kFrameLength; ++i) {
            const int32_t v = s[i];
            sum += static_cast<double>(v * v);
        }
        t->energy[k] = sum >= 3.4028234663852886e38 ? kEmpty : static_cast<float>(sum);
    }
    return 0;
}

void normalizeEnergies(PitchTracker* t) {
    float m = 0.0f;
    for (int32_t k = 0; k < t->frameCount; ++k) {
        if (t->energy[k] > m) {
            m = t->energy[k];
        }
    }
    // Silence throughout leaves the maximum at 0; dividing by 1 then keeps the energies at 0
    // instead of NaN.
    if (m == 0.0f) {
        m = 1.0f;
    }
    for (int32_t k = 0; k < t->frameCount; ++k) {
        t->normEnergy[k] = t->energy[k] / m;
    }
}

struct RankedPair {
    int32_t path;
    int32_t candidate;
    double rank;
};

}  // namespace

// Cost of moving from one pitch to the next, the same in both directions. An octave costs 0.35,
// for example 200 to 100 Hz, while switching between voiced and unvoiced costs a flat 0.15. Zero
// is handled first because the logarithm needs a positive ratio.
double pitchTransitionCost(float a, float b) {
    const bool aZero = a == 0.0f;
    const bool bZero = b == 0.0f;
    if (aZero && bZero) {
        return 0.0;
    }
    if (aZero || bZero) {
        return 0.15;
    }
    const float q = a / b;
    return 0.35 * std::fabs(std::log(static_cast<double>(q)) / std::log(2.0));
}

int pitchInit(PitchTracker* t, int32_t windowType) {
    std::memset(t, 0, sizeof *t);
    t->maxSamples = kPitchMaxSamples;
    struct Step {
        void** slot;
        size_t count;
        size_t bytes;
        const char* message;
    };
    const Step steps[] = {
        {reinterpret_cast<void**>(&t->energy), kPitchMaxFrames, sizeof(float),
         "Failed to malloc energy array!"},
        {reinterpret_cast<void**>(&t->normEnergy), kPitchMaxFrames, sizeof(float),
         "Failed to malloc the array of normalized energy!"},
        {reinterpret_cast<void**>(&t->track), kPitchMaxFrames, sizeof(float),
         "Failed to malloc internal pitch array!"},
        {reinterpret_cast<void**>(&t->paths), kPitchPathCount, sizeof(PitchPath),
         "Failed to malloc cllection of pitch paths!"},
        {reinterpret_cast<void**>(&t->candidates), kPitchCandidateCount, sizeof(PitchCandidate),
         "Failed to malloc cllection of pitch candidates!"},
    };
    for (const Step& s : steps) {
        *s.slot = vadCalloc(s.count, s.bytes);
        if (!*s.slot) {
            std::fputs(s.message, stdout);
            pitchFree(t);
            return -100;
        }
    }
    t->scratch = vadAllocArray<float>(kSpectrumPoints / 2);
    if (!t->scratch || !srfftPlanInit(&t->plan, kSpectrumPoints / 2)) {
        pitchFree(t);
        return -100;
    }
    t->windowType = windowType;
    // Needed because the zeroed paths would otherwise count as in use, starting with an unvoiced
    // frame.
    markPathsEmpty(t);
    return 0;
}

void pitchFree(PitchTracker* t) {
    vadFree(t->scratch);
    srfftPlanFree(&t->plan);
    vadFree(t->energy);
    vadFree(t->normEnergy);
    vadFree(t->track);
    vadFree(t->paths);
    vadFree(t->candidates);
    std::memset(t, 0, sizeof *t);
}

void resetPitchPaths(PitchTracker* t) {
    if (t->windowType >= 0 && t->windowType < 4) {
        std::memcpy(t->windowAutocorr, kPitchWindowAutocorr[t->windowType], sizeof t->windowAutocorr);
    }
    markPathsEmpty(t);
    t->outCount = 0;
    t->pathLength = 0;
}

int StartPitch(PitchTracker* t, const int16_t* samples, int32_t sampleCount, int32_t frameCount) {
    t->sampleCount = sampleCount < 0 ? 0 : (sampleCount < t->maxSamples ? sampleCount : t->maxSamples);
    t->frameCount = frameCount < kPitchMaxFrames ? frameCount : kPitchMaxFrames;
    resetPitchPaths(t);
    const int rc = frameEnergies(t, samples);
    if (rc != 0) {
        return rc;
    }
    normalizeEnergies(t);
    return 0;
}

void pickPitchCandidates(PitchTracker* t) {
    PitchCandidate* cand = t->candidates;
    bool rising = false;
    int32_t counted = 0;
    int32_t lastStrongest = 1;
    for (int32_t tau = kMinLag; tau <= kMaxLag; ++tau) {
        const float y0 = t->autocorr[tau - 1];
        const float y1 = t->autocorr[tau];
        const float y2 = t->autocorr[tau + 1];
        // A peak is a rise followed by a step that does not rise. Equal neighbours also end the
        // rise, so a flat top is taken at its first lag.
        if (y2 > y1) {
            rising = true;
            continue;
        }
        if (!rising) {
            continue;
        }
        rising = false;
        // Parabolic interpolation through the peak; c > 0 because y1 rose from y0 and y2 does not exceed y1.
        const float d = y2 - y0;
        const float c = 2.0f * y1 - y2 - y0;
        // The offset stays within half a lag. With y0 = 0.6, y1 = 0.9 and y2 = 0.8, d is 0.2 and c
        // is 0.4, so delta is 0.25; a peak at lag 100 then means 16000 / 100.25 = 159.6 Hz.
        const float delta = 0.5f * d / c;
        double v = static_cast<double>(y1) + 0.5 * static_cast<double>(d) * static_cast<double>(d) / c;
        // Values above 1 are folded back, so 1.25 becomes 0.8; the negated test below rejects weak
        // peaks and NaN alike.
        if (v > 1.0) {
            v = 1.0 / v;
        }
        if (!(v > 0.4)) {
            continue;
        }
        const float p = static_cast<float>(kSampleRateHz / (static_cast<double>(tau) + delta));
        ++counted;
        // Lags grow, so pitches fall as the loop goes on. From the sixth peak, one lying more than
        // 100 Hz below the strongest slot of the last scan is dropped and its count taken back, so
        // the next peak faces the same test.
        if (counted >= 6 && cand[lastStrongest].frequency - p > 100.0f) {
            --counted;
            continue;
        }
        // Slot 0 belongs to the unvoiced candidate and is left out. Empty slots have strength 0
        // and are therefore filled before a real peak is replaced.
        int32_t weakest = 1;
        int32_t strongest = 1;
        for (int32_t i = 2; i < kPitchCandidateCount; ++i) {
            if (cand[i].strength < cand[weakest].strength) {
                weakest = i;
            }
            if (cand[i].strength > cand[strongest].strength) {
                strongest = i;
            }
        }
        lastStrongest = strongest;
        if (v > cand[weakest].strength) {
            // 0.02 per octave favours the higher of two otherwise equal peaks.
            cand[weakest].frequency = p;
            cand[weakest].strength = v - 0.02 * std::log2(static_cast<double>(100.0f / p));
        }
    }
}

int ProcessPitch(PitchTracker* t, const float* power, int32_t frameMaxAbs, int32_t frameIndex) {
    if (frameIndex < 0 || frameIndex >= t->frameCount) {
        std::fputs("Invalid parameters for DP_PitchPath!", stdout);
        return -101;
    }
    t->frameMaxAbs = frameMaxAbs;

    PitchCandidate* cand = t->candidates;
    // The unvoiced candidate weakens as the frame gets louder: a silent frame gets 1.0, one with a
    // quarter of the highest energy 0.55, and the loudest 0.4.
    const double root = 1.0 - std::sqrt(static_cast<double>(t->normEnergy[frameIndex]));
    cand[0].frequency = 0.0f;
    cand[0].strength = 0.4 + 0.6 * root * root;
    for (int32_t i = 1; i < kPitchCandidateCount; ++i) {
        cand[i].frequency = kEmpty;
        cand[i].strength = 0.0;
    }

    if (frameMaxAbs != 0) {
        // The inverse transform of a power spectrum is the circular autocorrelation of the windowed frame.
        float x[kSpectrumPoints];
        for (int32_t k = 0; k < kSpectrumPoints / 2; ++k) {
            x[k] = power[k];
        }
        x[kSpectrumPoints / 2] = 0.0f;
        // The power values are mirrored to make the sequence even, which makes its transform real;
        // the imaginary slots can then be skipped when every second value is read below.
        for (int32_t k = 1; k < kSpectrumPoints / 2; ++k) {
            x[kSpectrumPoints - k] = power[k];
        }
        srfft(x, kSpectrumPoints, t->scratch, &t->plan);
        // A frame whose spectrum is all zero has no autocorrelation to normalise; it stays unvoiced.
        if (x[0] > 0.0f) {
            for (int32_t k = 0; k < kPitchLagCount; ++k) {
                const float r = x[2 * k] / x[0];
                // Dividing by the window's own autocorrelation undoes the fall towards long lags
                // that the window causes.
                t->autocorr[k] = r / t->windowAutocorr[k];
            }
            pickPitchCandidates(t);
        }
    }

    const int rc = DP_PitchPath(t->frameCount, t->track, t);
    if (rc != 0) {
        std::printf("ERROR NUM: %d : Failed to compute DP_PitchPath.\n", rc);
    }
    return rc;
}

int flushBestPath(PitchTracker* t, int32_t frames, float* track) {
    if (t->pathLength == 0) {
        return 0;
    }
    int32_t best = -1;
    for (int32_t i = 0; i < kPitchPathCount; ++i) {
        if (pathInUse(t->paths[i]) && (best < 0 || t->paths[i].totalCost < t->paths[best].totalCost)) {
            best = i;
        }
    }
    if (best < 0) {
        return -1;
    }
    for (int32_t k = 0; k < t->pathLength; ++k) {
        if (t->outCount >= frames) {
            return -1;
        }
        track[t->outCount++] = t->paths[best].values[k];
    }
    // With the paths emptied, the next frame opens a new block and is linked only to the last
    // pitch written to track.
    markPathsEmpty(t);
    t->pathLength = 0;
    return 0;
}

int DP_PitchPath(int32_t frames, float* track, PitchTracker* t) {
    if (frames < 1 || !track || !t->paths || !t->candidates) {
        std::fputs("Invalid parameters for DP_PitchPath!", stdout);
        return -101;
    }
    if (t->pathLength == kPitchBlockFrames) {
        const int rc = flushBestPath(t, frames, track);
        if (rc != 0) {
            std::fputs("Failed to output pitch!", stdout);
            return rc;
        }
    }
    const int32_t L = t->pathLength;
    const PitchCandidate* cand = t->candidates;
    PitchPath* paths = t->paths;

    if (L == 0) {
        for (int32_t i = 0; i < kPitchPathCount; ++i) {
            PitchPath& p = paths[i];
            if (i < kPitchCandidateCount && candidateValid(cand[i])) {
                p.values[0] = cand[i].frequency;
                p.transitionCost =
                    t->outCount > 0 ? pitchTransitionCost(cand[i].frequency, track[t->outCount - 1]) : 0.0;
                p.strengthSum = cand[i].strength;
                p.totalCost = p.transitionCost - p.strengthSum;
            } else {
                p.values[0] = kEmpty;
            }
        }
        t->pathLength = 1;
        return 0;
    }

    RankedPair pairs[kPitchPathCount * kPitchCandidateCount];
    int32_t count = 0;
    for (int32_t p = 0; p < kPitchPathCount; ++p) {
        if (!pathInUse(paths[p])) {
            continue;
        }
        for (int32_t c = 0; c < kPitchCandidateCount; ++c) {
            if (!candidateValid(cand[c])) {
                continue;
            }
            // This is the total cost the extended path would have, lower being better. A one-frame
            // path at 200 Hz with strength 0.8 and no transition cost, extended by 100 Hz with
            // strength 0.9, ranks 0.35 - 1.7 = -1.35.
            const double rank = pitchTransitionCost(cand[c].frequency, paths[p].values[L - 1]) +
                                paths[p].transitionCost - (cand[c].strength + paths[p].strengthSum);
            pairs[count++] = {p, c, rank};
        }
    }

    // Stable selection of the best ten: each pass moves the first minimum to the front of the rest.
    const int32_t keep = count < kPitchPathCount ? count : kPitchPathCount;
    for (int32_t i = 0; i < keep; ++i) {
        int32_t m = i;
        for (int32_t j = i + 1; j < count; ++j) {
            if (pairs[j].rank < pairs[m].rank) {
                m = j;
            }
        }
        const RankedPair chosen = pairs[m];
        // Shifting, unlike a swap, keeps the rest in order, so equal ranks go to the lower path
        // and then the lower candidate.
        for (int32_t j = m; j > i; --j) {
            pairs[j] = pairs[j - 1];
        }
        pairs[i] = chosen;
    }
    // Stable insertion sort of the kept entries by path.
    for (int32_t i = 1; i < keep; ++i) {
        const RankedPair e = pairs[i];
        int32_t j = i;
        while (j > 0 && pairs[j - 1].path > e.path) {
            pairs[j] = pairs[j - 1];
            --j;
        }
        pairs[j] = e;
    }

    // Paths without a kept pair are given up before the forks below look for buffers. At most ten
    // pairs are kept, so if they name six paths, four buffers are free for at most four forks.
    bool named[kPitchPathCount] = {};
    for (int32_t i = 0; i < keep; ++i) {
        named[pairs[i].path] = true;
    }
    for (int32_t p = 0; p < kPitchPathCount; ++p) {
        if (!named[p]) {
            paths[p].values[0] = kEmpty;
        }
    }
    int32_t target[kPitchPathCount];
    bool taken[kPitchPathCount] = {};
    for (int32_t i = 0; i < keep; ++i) {
        const int32_t p = pairs[i].path;
        if (!taken[p]) {
            taken[p] = true;
            target[i] = p;
            continue;
        }
        int32_t free = -1;
        for (int32_t b = 0; b < kPitchPathCount; ++b) {
            if (!pathInUse(paths[b])) {
                free = b;
                break;
            }
        }
        if (free < 0) {
            std::fputs("Failed to find an empty path buffer!", stdout);
            return -1;
        }
        // The copy is made while neither path has its new value or cost yet, which is why
        // extending waits for the next loop. Copying values[0] also marks the buffer as in use.
        std::memcpy(paths[free].values, paths[p].values, sizeof(float) * static_cast<size_t>(L));
        paths[free].transitionCost = paths[p].transitionCost;
        paths[free].strengthSum = paths[p].strengthSum;
        taken[free] = true;
        target[i] = free;
    }
    for (int32_t i = 0; i < keep; ++i) {
        PitchPath& p = paths[target[i]];
        const PitchCandidate& c = cand[pairs[i].candidate];
        p.values[L] = c.frequency;
        p.transitionCost += pitchTransitionCost(p.values[L], p.values[L - 1]);
        p.strengthSum += c.strength;
        p.totalCost = p.transitionCost - p.strengthSum;
    }
    t->pathLength = L + 1;
    return 0;
}

int OutputPitch(PitchTracker* t, float* out, int32_t frameCount) {
    // The result of the flush is not looked at; a gap shows in the count below, which falls short
    // when a frame was not processed.
    flushBestPath(t, frameCount, t->track);
    if (t->outCount != frameCount) {
        std::fputs("Failed to output pitch!", stdout);
        return -1;
    }
    std::memcpy(out, t->track, sizeof(float) * static_cast<size_t>(frameCount));
    return 0;
}

}  // namespace yelm
