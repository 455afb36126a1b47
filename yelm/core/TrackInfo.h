// The open tracking records of one engine, and the fields every upload carries.
//
// Records are kept by request id (byte order). `collectFinished` moves the finished ones, in that order, into
// the "data" array of the upload document: the common fields (application id, device id and the "env"
// object, fixed when the TrackInfo is made) plus "data", rendered as compact JSON.
//
// Thread safety: every operation takes the TrackInfo's mutex; `collectFinished` and `getFinishedCount` take
// each record's mutex inside it (TrackInfo mutex, then record mutex). The records themselves may be written
// from any thread through the pointers handed out.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/core/TrackData.h"

namespace yelm {

class EngineImpl;

class TrackInfo {
  public:
    // Open records counted against "track.max_track_data_num" when the configuration has no value.
    static constexpr int DEFAULT_MAX_TRACK_DATA_NUM = 8;

    // Over the engine: its configuration, device id and authentication type.
    explicit TrackInfo(EngineImpl* engine);
    // `config` is shared and read again by `createTrackData` ("track.max_track_data_num").
    TrackInfo(std::shared_ptr<YelmConfig> config, const std::string& deviceId, int authType);
    TrackInfo(const TrackInfo&) = delete;
    TrackInfo& operator=(const TrackInfo&) = delete;

    // A new open record under `requestId`; it replaces (and so drops) a record held under the same id.
    std::shared_ptr<TrackData> createTrackData(const std::string& requestId);
    // The record held under `requestId`, or null.
    std::shared_ptr<TrackData> getTrackData(const std::string& requestId);
    int32_t getFinishedCount();
    // Finishes every record first when `finishAll`; removes the finished records and answers the upload text
    // with their documents in "data" (an empty array when none was finished).
    std::string collectFinished(bool finishAll);

  private:
    std::shared_ptr<YelmConfig> mConfig;
    std::mutex mMutex;
    Json::Value mCommon;                                         // GUARDED_BY(mMutex)
    std::map<std::string, std::shared_ptr<TrackData>> mRecords;  // GUARDED_BY(mMutex)
    std::string mUploadText;                                     // GUARDED_BY(mMutex)
};

}  // namespace yelm
