/*
 * Gathers audio chunks into a buffer and, once enough has come in, hands the window to start
 * detection until a start is found, then to end detection until the end is found. init clears what
 * the previous recognition left and builds a new detector, isSpeak advances it and release drops
 * it. Results travel between calls in the start, end and pending flags.
 */
#include "yelm/audio/Vad.h"

#include <cstring>
#include <new>

#include "yelm/audio/VadBuiltinModel.h"
#include "yelm/base/Logger.h"

namespace yelm {
namespace {

constexpr const char* kTag = "Vad";

}  // namespace

Vad::Vad() : Vad(kVadBuiltinModel, kVadModelBytes) {}

Vad::Vad(const uint8_t* modelBlock, int32_t modelBytes) : mModelBlock(modelBlock), mModelBytes(modelBytes) {}

Vad::~Vad() {
    if (mVadContext) {
        // The unique_ptr frees just the context record, so vadUninit has to release its two parts
        // first.
        vadUninit(mVadContext.get());
        mVadContext.reset();
    }
    mVadBuffer.reset();
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~Vad\n");
}

void Vad::releaseDetector() {
    mVadEnd = false;
    mVadStart = false;
    mSpeechPending = false;
    mPackCount = 0;
    mBufferLength = 0;
    if (mVadContext) {
        vadUninit(mVadContext.get());
        mVadContext.reset();
    }
    mVadBuffer.reset();
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release\n");
}

bool Vad::init(int trailingSilenceMs, int minSpeechMs, float energyThreshold) {
    releaseDetector();
    bool ok = false;
    mVadContext.reset(new (std::nothrow) VadContext{nullptr, nullptr});
    if (mVadContext) {
        ok = vadInitWithModel(mVadContext.get(), trailingSilenceMs, minSpeechMs, energyThreshold, mModelBlock,
                              mModelBytes) == 0;
        if (!ok) {
            // The failed init released its parts; without a context no detection step runs.
            mVadContext.reset();
        }
    }
    // Allocated even when the detector failed, so isSpeak still takes chunks and answers false.
    mVadBuffer.reset(new (std::nothrow) uint8_t[kVadWindowBytes]);
    return ok && mVadBuffer != nullptr;
}

void Vad::release() {
    releaseDetector();
}

bool Vad::isSpeak(const uint8_t* pcm, int bytes) {
    if (!mVadBuffer) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "checkVad: mVadBuffer == NULL\n");
        return false;
    }
    if (bytes < 0 || (bytes > 0 && !pcm)) {
        return false;
    }
    if (bytes > kVadWindowBytes) {
        mBufferLength = 0;
        return false;
    }
    if (mBufferLength + bytes > kVadWindowBytes) {
        std::memcpy(mVadBuffer.get(), pcm, static_cast<size_t>(bytes));
        mBufferLength = bytes;
        return false;
    }
    if (bytes > 0) {
        std::memcpy(mVadBuffer.get() + mBufferLength, pcm, static_cast<size_t>(bytes));
    }
    mBufferLength += bytes;
    // Exactly 8000 bytes still wait: with chunks of 1600 the fifth reaches 8000 and the sixth, at
    // 9600, runs the step.
    if (mBufferLength <= kVadStepBytes) {
        return false;
    }
    if (!mVadContext) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "isSpeak: mVadContext == NULL\n");
        mBufferLength = 0;
    } else {
        if (!mVadEnd) {
            ++mPackCount;
            if (mVadStart) {
                if (vadEndDetect(mVadContext.get(), mVadBuffer.get(), mBufferLength, PACK_CONTINUE) >= 0) {
                    mVadEnd = true;
                    mVadStart = false;
                }
            } else {
                // The count was raised just above, so the first step after init sees 1 and opens
                // the stream with PACK_START.
                const int flag = mPackCount == 1 ? PACK_START : PACK_CONTINUE;
                if (vadStartDetect(mVadContext.get(), mVadBuffer.get(), mBufferLength, flag) >= 0) {
                    mVadStart = true;
                }
            }
        }
        mBufferLength = 0;
        // An end found above has cleared mVadStart, so control falls through to the pending
        // report. Later windows skip detection because mVadEnd stays set until the next init or
        // release.
        if (mVadStart) {
            mSpeechPending = true;
            return false;
        }
    }
    if (mSpeechPending) {
        mSpeechPending = false;
        return true;
    }
    return false;
}

}  // namespace yelm
