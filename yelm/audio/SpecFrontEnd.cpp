/*
 * Turns a stream of 16-bit samples into rows of log mel energies and, if enabled, one pitch value
 * per frame. specProcess checks the order of the pack flags, lets splitPack join the pack to the
 * samples carried over, and runs ProcessFrame over the resulting frames. StartPitch must come
 * before those frames and OutputPitch after them, because the tracker works on whole packs.
 * Between packs the carried samples, the open-stream mark, the dither seed and the pitch switch
 * persist. Numbers in the comments below assume 16000 Hz: frames of 400 samples every 160.
 */
#include "yelm/audio/SpecFrontEnd.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "yelm/audio/FeatureWindow.h"
#include "yelm/audio/VadAlloc.h"

namespace yelm {
namespace {

constexpr int32_t kMelBinCount = 23;
constexpr int32_t kMinStartFrames = 4;  // a first pack needs lengthSamples + 4 shifts: five frames
// Not an error: specProcess turns it into success with a frame count of 0.
constexpr int kCodeStoredOnly = -88;
constexpr int kCodeFlagOrder = -89;
constexpr int kCodeAllocation = -100;
constexpr int kCodeBadWindowSize = -95;
constexpr int kCodeFrameFailed = -96;
constexpr int kCodeShortStart = -97;
constexpr int kCodeZeroFraming = -99;

// Natural-log mel scale: 0 Hz maps to 0 and 700 Hz to 1127 * ln 2, about 781.
inline float mel(float hz) {
    return 1127.0f * std::log(1.0f + hz / 700.0f);
}

// Samples of a 15-bit linear congruential generator, private to each front end.
int32_t nextDither(SpecFrontEnd* fe) {
    // The unsigned constants make the arithmetic wrap instead of overflowing. The result, taken
    // from the upper bits, lies in 0 .. 32767.
    fe->ditherSeed = fe->ditherSeed * 1103515245u + 12345u;
    return static_cast<int32_t>((fe->ditherSeed >> 16) & 0x7fff);
}

// Cuts the pack into frames: the frame count, or -88 when the samples were only stored.
int splitPack(SpecFrontEnd* fe, const int16_t* samples, int32_t n, int32_t flag) {
    const int32_t L = fe->frameOptions.lengthSamples;
    const int32_t S = fe->frameOptions.shiftSamples;
    const int32_t c = fe->carryCount;
    const int32_t t = c + n;
    // Puts carried and new samples side by side, so a frame may straddle two packs. It must run
    // before carryOver is overwritten with the new remainder.
    auto gather = [&]() {
        std::memcpy(fe->packBuffer, fe->carryOver, sizeof(int16_t) * static_cast<size_t>(c));
        if (n > 0) {
            std::memcpy(fe->packBuffer + c, samples, sizeof(int16_t) * static_cast<size_t>(n));
        }
    };
    // Framing waits for 400 + 4 * 160 = 1040 samples in hand, although one frame would need only
    // 400. Until then a CONTINUE pack is just appended to the carry-over, START is refused, and
    // END frames whatever fits.
    if (t >= L + kMinStartFrames * S) {
        if (S == 0 || L == 0) {
            return kCodeZeroFraming;
        }
        gather();
        const int32_t r = (t - L) / S + 1;
        if (flag == PACK_END) {
            fe->carryCount = 0;
        } else {
            // The kept samples begin where the next frame starts, so the overlap is not lost. With
            // t = 8000, r = 48 and 8000 - 7680 = 320 samples stay; the remainder is always shorter
            // than one frame.
            const int32_t keep = t - r * S;
            std::memmove(fe->carryOver, fe->packBuffer + r * S, sizeof(int16_t) * static_cast<size_t>(keep));
            fe->carryCount = keep;
        }
        return r;
    }
    if (flag == PACK_START) {
        return kCodeShortStart;
    }
    if (flag == PACK_END) {
        if (t < L) {
            return kCodeStoredOnly;
        }
        if (S == 0 || L == 0) {
            return kCodeZeroFraming;
        }
        // Only the samples in hand are framed: the count follows from t alone.
        gather();
        fe->carryCount = 0;
        return (t - L) / S + 1;
    }
    if (n > 0) {
        std::memcpy(fe->carryOver + c, samples, sizeof(int16_t) * static_cast<size_t>(n));
    }
    fe->carryCount = t;
    return kCodeStoredOnly;
}

// Fills the frame buffer with frame f of the pack buffer, ready for the transform; returns the frame's
// largest |s|.
int32_t ExtractWindow(SpecFrontEnd* fe, int32_t f) {
    const FrameOptions& o = fe->frameOptions;
    const int32_t N = o.lengthSamples;
    const int16_t* s = fe->packBuffer + f * o.shiftSamples;
    float* x = fe->frameBuffer;
    int32_t maxAbs = 0;
    float sum = 0.0f;
    for (int32_t i = 0; i < N; ++i) {
        const int32_t v = s[i];
        // Taken in 32 bits, where the negation of -32768 still fits. The maximum is that of the
        // raw samples, before dither and mean removal.
        const int32_t a = v < 0 ? -v : v;
        if (a > maxAbs) {
            maxAbs = a;
        }
        x[i] = static_cast<float>(v);
        if (o.ditherAmplitude != 0.0f) {
            // The + 1 keeps u within 1/32769 .. 32768/32769, so the logarithm never meets 0 and
            // the square root never gets a negative argument.
            const double u = (nextDither(fe) + 1) / 32769.0;
            x[i] += static_cast<float>(o.ditherAmplitude * std::sqrt(-2.0 * std::log(u)) *
                                       std::cos(6.283185307179586 * u));
        }
        sum += x[i];
    }
    if (o.subtractMean != 0) {
        const float mean = sum / static_cast<float>(N);
        for (int32_t i = 0; i < N; ++i) {
            x[i] -= mean;
        }
    }
    const float p = o.preemphasis;
    if (p != 0.0f) {
        // Runs backwards so that x[i - 1] still holds its original value. The first sample has no
        // predecessor and uses itself: with 0.97 it keeps 3 percent, as any sample does in a
        // constant signal.
        for (int32_t i = N - 1; i >= 1; --i) {
            x[i] -= p * x[i - 1];
        }
        x[0] -= p * x[0];
    }
    for (int32_t i = 0; i < N; ++i) {
        x[i] *= o.window[i];
    }
    // The buffer still holds the previous frame's spectrum, so the tail from 400 to 511 has to be
    // cleared each time.
    for (int32_t i = N; i < o.paddedWindowSize; ++i) {
        x[i] = 0.0f;
    }
    return maxAbs;
}

// Computes one frame's spectrum and feeds it to the pitch tracker and to the mel bins. The pitch
// branch must come first, because the power spectrum is later formed in place and destroys the
// complex values it copies.
int ProcessFrame(SpecFrontEnd* fe, int32_t f) {
    const int32_t padded = fe->frameOptions.paddedWindowSize;
    const int32_t maxAbs = ExtractWindow(fe, f);
    float* x = fe->frameBuffer;
    srfft(x, padded, fe->fftScratch, &fe->fftPlan);

    if (fe->pitchEnabled != 0 && fe->pitchActive == 1) {
        // The transform is deterministic, so scaling a copy of this spectrum is the same as transforming a
        // copy of the frame; one transform serves both branches.
        float* y = fe->pitchFrameBuffer;
        // Dividing the spectrum by 512 divides the power the tracker sees by 512 squared; the mel
        // energies below use the unscaled values.
        const float scale = static_cast<float>(padded);
        for (int32_t i = 0; i < padded; ++i) {
            y[i] = x[i] / scale;
        }
        computePowerSpectrum(y, padded);
        if (ProcessPitch(fe->pitchTracker, y, maxAbs, f) != 0) {
            std::printf("ERROR NUM: %d : Failed to Process Pitch.\n", kCodeFrameFailed);
            return kCodeFrameFailed;
        }
    }

    computePowerSpectrum(x, padded);
    float* row = fe->logMel + f * fe->binCount;
    for (int32_t b = 0; b < fe->binCount; ++b) {
        const MelBin& bin = fe->melBins[b];
        float e = 0.0f;
        for (int32_t j = 0; j < bin.length; ++j) {
            e += bin.weights[j] * x[bin.firstIndex + j];
        }
        // Silence or a bin without weights gives an energy of 0, whose logarithm would be minus
        // infinity; such bins are stored as 0.0.
        row[b] = e < FLT_MIN ? 0.0f : std::log(e);
    }
    return 0;
}

}  // namespace

// Smallest power of two that holds the frame: 400 gives 512, and 512 stays 512. Zero stays zero,
// and a negative length gives -1, which specInit reports as an error.
int PaddedWindowSize(int32_t lengthSamples) {
    if (lengthSamples < 0) {
        return -1;
    }
    if (lengthSamples == 0) {
        return 0;
    }
    int32_t size = 1;
    while (size < lengthSamples) {
        size <<= 1;
    }
    return size;
}

// Lays triangles of equal width on the mel scale, each reaching to the centres of its neighbours.
// A first pass over the spectrum finds the index range of a bin and a second fills in its weights,
// so only the range that matters is stored.
int initMelBanks(const MelOptions* melOptions, const FrameOptions* frame, MelBin* bins) {
    const float binWidth = frame->sampleRateHz / static_cast<float>(frame->paddedWindowSize);
    // A highHz of 0 or less counts back from half the sample rate: 0 gives 8000 Hz and -200 gives
    // 7800.
    const float high =
        melOptions->highHz > 0.0f ? melOptions->highHz : frame->sampleRateHz / 2.0f + melOptions->highHz;
    const float melLow = mel(melOptions->lowHz);
    const float melHigh = mel(high);
    // 23 triangles need 25 evenly spaced points, hence 24 steps. From 20 to 8000 Hz a step is
    // about 117 mel.
    const float delta = (melHigh - melLow) / static_cast<float>(melOptions->binCount + 1);
    const int32_t indices = frame->paddedWindowSize / 2;  // the Nyquist index never takes part

    for (int32_t b = 0; b < melOptions->binCount; ++b) {
        const float left = melLow + static_cast<float>(b) * delta;
        const float centre = melLow + static_cast<float>(b + 1) * delta;
        const float right = melLow + static_cast<float>(b + 2) * delta;
        auto weightAt = [&](int32_t i, float* w) {
            const float m = mel(static_cast<float>(i) * binWidth);
            // The outer edges are excluded. Bin 0 runs from 20 to about 186 Hz; with indices 31.25
            // Hz apart it takes 1 to 5, since index 6 is 187.5 Hz.
            if (!(left < m && m < right)) {
                return false;
            }
            *w = m <= centre ? (m - left) / (centre - left) : (right - m) / (right - centre);
            return true;
        };
        int32_t first = -1;
        int32_t last = -1;
        float w = 0.0f;
        for (int32_t i = 0; i < indices; ++i) {
            if (weightAt(i, &w)) {
                if (first < 0) {
                    first = i;
                }
                last = i;
            }
        }
        MelBin& bin = bins[b];
        bin.firstIndex = first < 0 ? 0 : first;
        bin.length = first < 0 ? 0 : last - first + 1;
        bin.weights = vadAllocArray<float>(static_cast<size_t>(bin.length));
        if (!bin.weights) {
            return kCodeAllocation;
        }
        for (int32_t j = 0; j < bin.length; ++j) {
            bin.weights[j] = weightAt(bin.firstIndex + j, &w) ? w : 0.0f;
        }
    }
    return 0;
}

// Sets the options, then allocates in stages. A failure returns at once without releasing the
// earlier stages; specUninit is the place that frees them.
int specInit(SpecFrontEnd* fe, const SpecConfig* config) {
    std::memset(fe, 0, sizeof *fe);
    FrameOptions& o = fe->frameOptions;
    o.sampleRateHz = static_cast<float>(config->sampleRate);
    o.shiftMs = 10.0f;
    o.lengthMs = 25.0f;
    o.ditherAmplitude = 0.0f;
    o.preemphasis = 0.97f;
    o.subtractMean = 1;
    o.windowType = kWindowPovey;
    o.shiftSamples = static_cast<int32_t>(o.sampleRateHz * 0.001f * o.shiftMs);
    o.lengthSamples = static_cast<int32_t>(o.sampleRateHz * 0.001f * o.lengthMs);
    o.paddedWindowSize = PaddedWindowSize(o.lengthSamples);
    fe->melOptions.binCount = kMelBinCount;
    fe->melOptions.lowHz = 20.0f;
    fe->melOptions.highHz = 0.0f;
    fe->ditherSeed = 1;
    // A negative length would turn into a huge size in the casts to size_t, so allocations use 0
    // instead.
    const int32_t L = o.lengthSamples > 0 ? o.lengthSamples : 0;

    o.window = vadAllocArray<float>(static_cast<size_t>(L));
    if (!o.window) {
        return kCodeAllocation;
    }
    if (FeatureWindowFunction(o.windowType, L, o.window) != 0) {
        std::printf("ERROR NUM: %d : Failed to intialize the FeatureWindowFunction.\n", kCodeAllocation);
        return kCodeAllocation;
    }

    fe->frameCount = 0;
    fe->binCount = kMelBinCount;
    // Holds 2400 samples, while stored samples stay below the 1040 at which framing starts.
    fe->carryOver = vadAllocArray<int16_t>(static_cast<size_t>(6 * L));
    fe->logMel = vadAllocArray<float>(kSpecLogMelCapacity);
    fe->pitch = vadAllocArray<float>(kSpecPitchCapacity);
    if (!fe->carryOver || !fe->logMel || !fe->pitch) {
        return kCodeAllocation;
    }

    if (o.paddedWindowSize < 0) {
        std::printf("ERROR NUM: %d : Failed to compute PaddedWindowSize.\n", kCodeBadWindowSize);
        return kCodeBadWindowSize;
    }

    const size_t padded = static_cast<size_t>(o.paddedWindowSize);
    fe->frameBuffer = vadAllocArray<float>(padded);
    fe->pitchFrameBuffer = vadAllocArray<float>(padded);
    fe->fftScratch = vadAllocArray<float>(padded / 2);
    fe->melBins = vadAllocArray<MelBin>(static_cast<size_t>(fe->melOptions.binCount));
    if (!fe->frameBuffer || !fe->pitchFrameBuffer || !fe->fftScratch || !fe->melBins) {
        return kCodeAllocation;
    }
    const int melRc = initMelBanks(&fe->melOptions, &o, fe->melBins);
    if (melRc != 0) {
        return melRc;
    }

    // Two bytes per sample. The extra 5 * L below, 2000 samples, leaves room in the pack buffer
    // for the carry-over.
    fe->maxPackSamples = config->maxPackBytes > 0 ? config->maxPackBytes / 2 : 0;
    fe->packBuffer = vadAllocArray<int16_t>(static_cast<size_t>(fe->maxPackSamples + 5 * L));
    // Half the padded size, because the 512 real values are transformed as 256 complex points.
    if (!fe->packBuffer || !srfftPlanInit(&fe->fftPlan, o.paddedWindowSize / 2)) {
        return kCodeAllocation;
    }

    fe->pitchEnabled = config->pitchEnabled;
    if (fe->pitchEnabled != 0) {
        fe->pitchActive = 1;
        fe->pitchTracker = vadAllocArray<PitchTracker>(1);
        if (!fe->pitchTracker) {
            return kCodeAllocation;
        }
        const int rc = pitchInit(fe->pitchTracker, o.windowType);
        if (rc != 0) {
            return rc;
        }
    }
    return 0;
}

// Handles one pack: 0 on success, with frameCount telling how many rows are new. START needs a
// closed stream; CONTINUE and END need an open one.
int specProcess(SpecFrontEnd* fe, const int16_t* samples, int32_t count, int32_t packFlag) {
    // The pack buffer holds one pack of maxPackBytes plus the carry-over; anything larger is refused
    // untouched.
    if (count < 0 || count > fe->maxPackSamples) {
        return kSpecPackTooLarge;
    }
    switch (packFlag) {
        case PACK_START:
            if (fe->streamOpen != 0) {
                return kCodeFlagOrder;
            }
            // Samples left from an earlier stream must not run into the new one.
            fe->carryCount = 0;
            if (fe->pitchEnabled != 0) {
                fe->pitchActive = 1;
            }
            fe->streamOpen = 1;
            break;
        case PACK_CONTINUE:
            if (fe->streamOpen == 0) {
                return kCodeFlagOrder;
            }
            break;
        case PACK_END:
            if (fe->streamOpen == 0) {
                return kCodeFlagOrder;
            }
            fe->streamOpen = 0;
            break;
        default:
            return kCodeFlagOrder;
    }

    // Taken before splitPack, which changes carryCount. StartPitch needs the full number of
    // samples in the pack buffer, carried ones included, to confirm the frame count.
    const int32_t inHand = fe->carryCount + count;
    const int r = splitPack(fe, samples, count, packFlag);
    if (r == kCodeStoredOnly) {
        fe->frameCount = 0;
        return 0;
    }
    if (r < 0) {
        return r;
    }
    fe->frameCount = r;

    if (fe->pitchEnabled != 0) {
        // A pack of five frames or fewer, under 1200 samples in hand, switches pitch off. It stays
        // off for later packs too, until the next START or specReset, and their frames get 0.0.
        if (r <= 5) {
            fe->pitchActive = 0;
        }
        if (StartPitch(fe->pitchTracker, fe->packBuffer, inHand, r) != 0) {
            std::printf("ERROR NUM: %d : Failed to Start Pitch.\n", kCodeFrameFailed);
            return kCodeFrameFailed;
        }
    }
    for (int32_t f = 0; f < r; ++f) {
        if (ProcessFrame(fe, f) < 0) {
            std::printf("ERROR NUM: %d : Failed to ProcessFrame.\n", kCodeFrameFailed);
            return kCodeFrameFailed;
        }
    }
    // The tracker still holds uncommitted frames here; OutputPitch commits them and writes the
    // pitch of the whole pack.
    if (fe->pitchEnabled != 0 && fe->pitchActive == 1) {
        return OutputPitch(fe->pitchTracker, fe->pitch, r);
    }
    for (int32_t f = 0; f < r; ++f) {
        fe->pitch[f] = 0.0f;
    }
    return 0;
}

// Abandons a stream without an END pack: the carried samples are dropped and only START is
// accepted next. Buffers, options and the dither seed are kept.
void specReset(SpecFrontEnd* fe) {
    fe->carryCount = 0;
    fe->streamOpen = 0;
    if (fe->pitchEnabled != 0) {
        fe->pitchActive = 1;
    }
}

void specUninit(SpecFrontEnd* fe) {
    vadFree(fe->logMel);
    vadFree(fe->pitch);
    // The weights hang off the bins, so they go first; the check covers an initialisation that
    // stopped before the bins existed.
    if (fe->melBins) {
        for (int32_t b = 0; b < fe->melOptions.binCount; ++b) {
            vadFree(fe->melBins[b].weights);
        }
    }
    vadFree(fe->melBins);
    vadFree(fe->fftScratch);
    vadFree(fe->pitchFrameBuffer);
    vadFree(fe->frameBuffer);
    vadFree(fe->frameOptions.window);
    vadFree(fe->carryOver);
    vadFree(fe->packBuffer);
    srfftPlanFree(&fe->fftPlan);
    if (fe->pitchTracker) {
        // pitchFree releases the tracker's own buffers and needs the structure, so the structure
        // goes last.
        pitchFree(fe->pitchTracker);
        vadFree(fe->pitchTracker);
    }
    std::memset(fe, 0, sizeof *fe);
}

}  // namespace yelm
