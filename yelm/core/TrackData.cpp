/*
 * Builds one request's tracking record as a JSON document that writers fill until `finish` seals
 * it. The writers share one pattern: take the mutex, check `mFinished`, log and return when it is
 * set, otherwise change the document. The text and integer forms of `set` pass through the
 * Json::Value form, so the check sits there once for all three. Reads take the same mutex but skip
 * the check, so they still answer after the seal.
 */
#include "yelm/core/TrackData.h"

#include "yelm/base/Logger.h"
#include "yelm/core/TrackNames.h"

namespace yelm {
namespace {

constexpr char kTag[] = "TrackData";

// The member `key` of an object, or null.
const Json::Value* member(const Json::Value& object, const std::string& key) {
    if (!object.isObject()) {
        return nullptr;
    }
    // `find` does not insert, whereas operator[] on a non-const Json::Value would add a null
    // member; a read must not do that, least of all after `finish`.
    return object.find(key.data(), key.data() + key.size());
}

}  // namespace

TrackData::TrackData(const std::string& requestId) : mDocument(Json::objectValue) {
    mDocument[TrackNames::TYPE] = TrackNames::TYPE_VALUE;
    mDocument[TrackNames::REQUEST_ID] = requestId;
}

void TrackData::set(const std::string& key, const std::string& value) {
    set(key, Json::Value(value));
}

void TrackData::set(const std::string& key, const Json::Value& value) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mFinished) {
        Logger::log(Logger::INFO_LEVEL, kTag, "set: already finished\n");
        return;
    }
    mDocument[key] = value;
}

void TrackData::set(const std::string& key, int32_t value) {
    set(key, Json::Value(value));
}

void TrackData::setTimestamp(const std::string& key, int64_t ms) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mFinished) {
        Logger::log(Logger::INFO_LEVEL, kTag, "setTimestamp: already finished\n");
        return;
    }
    // operator[] adds a null member when the key is missing; null is no object, so the first stamp
    // takes the branch below.
    Json::Value& timestamps = mDocument[TrackNames::TIMESTAMPS];
    if (!timestamps.isObject()) {
        // Also replaces a "timestamps" that a writer of `set` put there as some other type.
        timestamps = Json::Value(Json::objectValue);
    }
    timestamps[key] = Json::Value(static_cast<Json::Int64>(ms));
}

int64_t TrackData::getTimestamp(const std::string& key) {
    std::lock_guard<std::mutex> lock(mMutex);
    const Json::Value* timestamps = member(mDocument, TrackNames::TIMESTAMPS);
    const Json::Value* value = timestamps == nullptr ? nullptr : member(*timestamps, key);
    // A text under the key, or 5.5, answers 0 just as a missing stamp does; asInt64 would throw on
    // the text.
    if (value == nullptr || !value->isInt64()) {
        return 0;
    }
    return value->asInt64();
}

void TrackData::get(const std::string& key, std::string& out) {
    std::lock_guard<std::mutex> lock(mMutex);
    const Json::Value* value = member(mDocument, key);
    if (value == nullptr || !(value->isString() || value->isNumeric() || value->isBool())) {
        // Objects and arrays have no text form here (asString would throw).
        out.clear();
        return;
    }
    out = value->asString();
}

void TrackData::addConnectProcess(const Json::Value& step) {
    if (step.isNull()) {
        return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    if (mFinished) {
        Logger::log(Logger::INFO_LEVEL, kTag, "addConnectProcess: already finished\n");
        return;
    }
    Json::Value& process = mDocument[TrackNames::CONNECT_PROCESS];
    if (!process.isArray()) {
        process = Json::Value(Json::arrayValue);
    }
    process.append(step);
}

void TrackData::finish() {
    std::lock_guard<std::mutex> lock(mMutex);
    mFinished = true;
}

bool TrackData::isFinished() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFinished;
}

}  // namespace yelm
