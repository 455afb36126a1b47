/*
 * Holds the settings as a table from key to typed value, filled with defaults on construction.
 * Setters wrap a value in a new immutable cell and hand it to one function that swaps it in;
 * getters look a cell up by key and kind and copy its content out. One mutex guards the map in
 * both directions. Because cells are replaced and never altered, a change is seen either whole or
 * not at all.
 */
#include "yelm/base/YelmConfig.h"

namespace yelm {
namespace {

// One default setting. kind decides which field is read: number for Bool and Int, text for String.
// A String row needs a non-null text, because a std::string is made from it.
struct Default {
    const char* key;
    YelmConfig::Kind kind;
    int number;        // bool and int defaults
    const char* text;  // string defaults
};

using K = YelmConfig::Kind;
using C = YelmConfig;

// The registration order is part of the contract: the constructor sets these in exactly this order.
const Default kDefaults[] = {
    {C::Yelm::ENV, K::Int, 0, nullptr},
    {C::Connection::CONNECT_TIMEOUT, K::Int, 15, nullptr},
    {C::Connection::MAX_RECONNECT_INTERVAL, K::Int, 1800, nullptr},
    {C::Connection::ENABLE_LITE_CRYPT, K::Bool, 1, nullptr},
    {C::Connection::KEEP_ALIVE_TYPE, K::Int, 0, nullptr},
    {C::Connection::MAX_SHORTLY_ALIVE_TIME, K::Int, 900, nullptr},
    {C::Connection::HTTP_DNS_TIMEOUT, K::Int, 604800, nullptr},
    {C::Connection::ENABLE_HTTP_DNS, K::Bool, 1, nullptr},
    {C::Connection::ENABLE_ABROAD_URL, K::Bool, 0, nullptr},
    {C::Connection::ENABLE_NETWORK_DETECT, K::Bool, 1, nullptr},
    {C::Connection::ENABLE_LWS_FULL_LOG, K::Bool, 0, nullptr},
    {C::Connection::ENABLE_INSTRUCTION_ACK, K::Bool, 1, nullptr},
    {C::Connection::PING_INTERVAL, K::Int, 90, nullptr},
    {C::Connection::ENABLE_HEADERS_UPDATE, K::Bool, 0, nullptr},
    {C::Connection::HEADERS_UPDATE_AHEAD_TIME, K::Int, 600, nullptr},
    {C::Connection::HEADERS_UPDATE_RETRY_INTERVAL, K::Int, 60, nullptr},
    {C::Connection::ENABLE_REFRESH_TOKEN_AHEAD, K::Bool, 1, nullptr},
    {C::Connection::ENABLE_REFRESH_TOKEN_LIMIT, K::Bool, 1, nullptr},
    {C::Connection::REFRESH_TOKEN_MIN_INTERVAL, K::Int, 30, nullptr},
    {C::Connection::ENABLE_CLOUD_CONTROL, K::Bool, 1, nullptr},
    {C::Connection::ENABLE_AUTO_PING_INTERVAL, K::Bool, 1, nullptr},
    {C::Connection::MAX_PING_INTERVAL, K::Int, 90, nullptr},
    {C::Connection::MIN_PING_INTERVAL, K::Int, 30, nullptr},
    {C::Connection::PING_INTERVAL_ADJUST_STEP, K::Int, 15, nullptr},
    {C::Connection::ABNORMAL_COUNT_THRESHOLD, K::Int, 3, nullptr},
    {C::Connection::PING_INTERVAL_EXPIRE_AT, K::Int, 3, nullptr},
    {C::Auth::Oauth::ENABLE_UPLOAD_ZUBO_DID, K::Bool, 0, nullptr},
    {C::Asr::Format::CODEC, K::String, 0, CODEC_PCM},
    {C::Asr::BITS, K::Int, 16, nullptr},
    {C::Asr::BITRATE, K::Int, 16000, nullptr},
    {C::Asr::CHANNEL, K::Int, 1, nullptr},
    {C::Asr::VAD_TYPE, K::Int, C::VAL_ASR_VAD_LOCAL, nullptr},
    {C::Asr::RECV_TIMEOUT, K::Int, 5, nullptr},
    {C::Asr::LANG, K::String, 0, "zh-CN"},
    {C::Asr::TRACK, K::Int, 2, nullptr},
    {C::Asr::Opus::ENCODE_BY_CLIENT, K::Bool, 0, nullptr},
    {C::Asr::ENABLE_PARTIAL_RESULT, K::Bool, 1, nullptr},
    {C::Asr::REMOVE_END_PUNCTUATION, K::Bool, 1, nullptr},
    {C::Tts::CODEC, K::String, 0, CODEC_MP3},
    {C::Tts::LANG, K::String, 0, "zh-CN"},
    {C::Tts::AUDIO_TYPE, K::String, 0, "stream"},
    {C::Tts::RECV_TIMEOUT, K::Int, 5, nullptr},
    {C::Nlp::RECV_TIMEOUT, K::Int, 10, nullptr},
    {C::Track::ENABLE, K::Bool, 1, nullptr},
    {C::Track::MAX_TRACK_DATA_NUM, K::Int, 8, nullptr},
    {C::Track::MAX_TRACK_TIMES, K::Int, 100, nullptr},
    {C::Track::MAX_LOCAL_TRACK_NUM, K::Int, 100, nullptr},
    {C::Track::MAX_WAIT_TIME, K::Int, 10, nullptr},
    {C::Track::ENABLE_LOCAL_CACHE, K::Bool, 1, nullptr},
    {C::LogUpload::MIN_UPLOAD_INTERVAL, K::Int, 7, nullptr},
    {C::LogUpload::MAX_LOG_SIZE, K::Int, 2 * 1024 * 1024, nullptr},
    {C::GeneralTrack::MAX_LOCAL_TRACK_NUM, K::Int, 100, nullptr},
    {C::GeneralTrack::MAX_TRACK_DATA_NUM, K::Int, 10, nullptr},
    {C::Worker::WAIT_INTERVAL, K::Int, 15, nullptr},
};

}  // namespace

YelmConfig::YelmConfig() {
    // Defaults go through the public setters, so each row takes the lock on its own, and a later
    // row with the same key would replace an earlier one.
    for (const Default& d : kDefaults) {
        switch (d.kind) {
            case Kind::Bool:
                // Flags are kept as numbers in the table: the 1 of ENABLE_HTTP_DNS becomes true,
                // the 0 of ENABLE_ABROAD_URL false.
                setBool(d.key, d.number != 0);
                break;
            case Kind::Int:
                setInt(d.key, d.number);
                break;
            case Kind::String:
                setString(d.key, d.text);
                break;
            case Kind::StringList:
                break;  // no list has a default
        }
    }
}

// The caller must hold mLock, since the map is read here without locking; the mutex is not
// recursive, so locking here as well would block the getters. A key stored with another kind gives
// null just like an unknown key, with no conversion between kinds.
std::shared_ptr<const YelmConfig::Value> YelmConfig::find(const std::string& key, Kind kind) const {
    auto it = mMap.find(key);
    if (it == mMap.end() || it->second->kind() != kind) {
        return nullptr;
    }
    return it->second;
}

void YelmConfig::put(const std::string& key, std::shared_ptr<const Value> cell) {
    // Declared before the lock, so it is destroyed after the lock is released: the old value,
    // perhaps a long string or list, is freed without keeping other threads waiting.
    std::shared_ptr<const Value> previous;
    std::lock_guard<std::mutex> lock(mLock);
    // operator[] adds an empty slot for a new key. It is filled before the lock is released, so
    // find never meets a null cell.
    auto& slot = mMap[key];
    previous.swap(slot);
    slot = std::move(cell);
}

// False leaves out untouched, so a caller can preset its own fallback. ENV is stored as an Int,
// for example, so asking for it here returns false and does not turn its 0 into false. The other
// getters work the same way.
bool YelmConfig::getBool(const std::string& key, bool& out) const {
    std::lock_guard<std::mutex> lock(mLock);
    auto cell = find(key, Kind::Bool);
    if (!cell) {
        return false;
    }
    out = cell->boolValue();
    return true;
}

bool YelmConfig::getInt(const std::string& key, int& out) const {
    std::lock_guard<std::mutex> lock(mLock);
    auto cell = find(key, Kind::Int);
    if (!cell) {
        return false;
    }
    out = cell->intValue();
    return true;
}

bool YelmConfig::getString(const std::string& key, std::string& out) const {
    std::lock_guard<std::mutex> lock(mLock);
    auto cell = find(key, Kind::String);
    if (!cell) {
        return false;
    }
    // Copied while the lock is held; the caller gets its own string, which later changes do not
    // reach.
    out = cell->stringValue();
    return true;
}

// No list is among the defaults, so this returns false until one has been stored under the key.
bool YelmConfig::getStringArray(const std::string& key, std::vector<std::string>& out) const {
    std::lock_guard<std::mutex> lock(mLock);
    auto cell = find(key, Kind::StringList);
    if (!cell) {
        return false;
    }
    out = cell->listValue();
    return true;
}

// The new cell replaces the old one together with its kind: after setBool on a key that held an
// Int, getInt fails there until an int is set again.
void YelmConfig::setBool(const std::string& key, bool value) {
    put(key, std::make_shared<const Value>(value));
}

void YelmConfig::setInt(const std::string& key, int value) {
    // The cell is allocated before put takes the lock, which keeps the locked part short.
    put(key, std::make_shared<const Value>(value));
}

void YelmConfig::setString(const std::string& key, const std::string& value) {
    put(key, std::make_shared<const Value>(value));
}

}  // namespace yelm
