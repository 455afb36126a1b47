#include "yelm/core/TraceManager.h"

#include <utility>

#include "yelm/base/Logger.h"

namespace yelm {
namespace {

constexpr char kTag[] = "TraceM";
constexpr char kEventId[] = "eventId";
constexpr char kResult[] = "result";
constexpr char kTimestamps[] = "timestamps";

}  // namespace

TraceManager::TraceManager(std::shared_ptr<Clock> clock) : mClock(std::move(clock)) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "TraceManager\n");
}

void TraceManager::traceStart() {
    std::lock_guard<std::mutex> lock(mMutex);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "traceStart\n");
    mStarted = true;
    mDocument = Json::Value();
}

void TraceManager::traceRequestId(const std::string& id) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "traceRequestId: traceStart not invoked!\n");
        return;
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "traceRequestId: %s\n", id.c_str());
    mDocument[kEventId] = id;
}

void TraceManager::traceResult(const std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "traceResult: traceStart not invoked!\n");
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "traceResult: %s=%s\n", name.c_str(), value.c_str());
    setResult(name, Json::Value(value));
}

void TraceManager::traceResult(const std::string& name, int value) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "traceResult: traceStart not invoked!\n");
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "traceResult: %s=%d\n", name.c_str(), value);
    setResult(name, Json::Value(value));
}

void TraceManager::traceTimeStamps(const std::string& name) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "traceTimeStamps: traceStart not invoked!\n");
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "traceTimeStamps: %s\n", name.c_str());
    setTimestamp(name, mClock->nowMs());
}

void TraceManager::traceTimeStamps2(const std::string& name, int64_t ms) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "traceTimeStamps2: traceStart not invoked!\n");
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "traceTimeStamps2: %s\n", name.c_str());
    setTimestamp(name, ms);
}

void TraceManager::finishTrace(Json::Value& out) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "finishTrace: traceStart not invoked!\n");
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "finishTrace\n");
    out = std::move(mDocument);
    mDocument = Json::Value();
    mStarted = false;
}

void TraceManager::setResult(const std::string& name, const Json::Value& value) {
    // Only this class writes the document, so "result" is always an object once present.
    Json::Value& result = mDocument[kResult];
    if (!result.isObject()) {
        result = Json::Value(Json::objectValue);
    }
    result[name] = value;
}

void TraceManager::setTimestamp(const std::string& name, int64_t ms) {
    Json::Value& timestamps = mDocument[kTimestamps];
    if (!timestamps.isObject()) {
        timestamps = Json::Value(Json::objectValue);
    }
    timestamps[name] = Json::Value(static_cast<Json::Int64>(ms));
}

}  // namespace yelm
