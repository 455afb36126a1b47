// One usage-tracking record: a JSON document of facts and millisecond time stamps about one request (a speech
// request, a connection attempt, the host's application data), kept under that request's id.
//
// A record is written while open and sealed by `finish`; after that every write is refused (and logged), so
// a writer that kept its pointer past collection cannot change what was uploaded.
//
// Thread safety: every operation takes the record's own mutex. Lock order: the owning TrackInfo's mutex may
// be held around a record operation, never the other way round. `getData` hands out the document without the
// lock and is for finished records only, which no longer change.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace yelm {

class TrackData {
  public:
    // The document starts as {"type": "client.perf.log.keep-alive", "request.id": requestId}.
    explicit TrackData(const std::string& requestId);
    TrackData(const TrackData&) = delete;
    TrackData& operator=(const TrackData&) = delete;

    // document[key] = value, while open.
    void set(const std::string& key, const std::string& value);
    void set(const std::string& key, const char* value) { set(key, std::string(value)); }
    void set(const std::string& key, const Json::Value& value);
    void set(const std::string& key, int32_t value);
    // "timestamps"[key] = ms, while open; a later stamp under the same key replaces the earlier one.
    void setTimestamp(const std::string& key, int64_t ms);
    // "timestamps"[key], or 0 when it is missing (0 reads as "not stamped yet").
    int64_t getTimestamp(const std::string& key);
    // document[key] as text: a text as it is, a number or boolean in its decimal form, empty otherwise.
    void get(const std::string& key, std::string& out);
    // Appends a connection step to "sdk.connect.process", while open; a null step is ignored.
    void addConnectProcess(const Json::Value& step);

    void finish();
    bool isFinished();
    // The document; only for finished records.
    const Json::Value& getData() const { return mDocument; }

  private:
    std::mutex mMutex;
    Json::Value mDocument;   // GUARDED_BY(mMutex) until finished
    bool mFinished = false;  // GUARDED_BY(mMutex)
};

}  // namespace yelm
