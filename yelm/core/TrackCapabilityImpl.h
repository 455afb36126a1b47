// The engine's own tracking capability ("TrackCapability"): posts each upload document to the tracking
// endpoint of the configured environment, and keeps the documents whose upload failed in the host's storage
// under "track_infos" (a JSON array of document texts, oldest first) until the next established connection,
// when `loadTrackInfo` removes them from storage and queues them on the tracking manager again.
//
// With "track.enable_local_cache" false (read when made) failed uploads are dropped. At most
// "track.max_local_track_num" documents are stored between two loads; further ones are dropped.
//
// Thread safety: `onEventTrack` runs on the tracking thread and blocks it for the HTTP request (up to 15 s);
// `loadTrackInfo` runs on the long-connection thread. The mutex serialises every read-modify-write of
// "track_infos"; the request runs without it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "yelm/core/Capability.h"

namespace yelm {

class EngineImpl;

class TrackCapabilityImpl : public TrackCapability {
  public:
    // Time-out of one upload.
    static constexpr int32_t kUploadTimeoutSeconds = 15;

    // `engine` must outlive the capability (the engine's capability table holds it).
    explicit TrackCapabilityImpl(EngineImpl* engine);

    void onEventTrack(const std::string& jsonText) override;
    void loadTrackInfo() override;
    // Appends one document to "track_infos", within the limit.
    void saveTrackInfo(const std::string& jsonText);

  private:
    EngineImpl* const mEngine;
    bool mEnableLocalCache = true;
    std::mutex mMutex;
    int32_t mLocalCount = 0;  // GUARDED_BY(mMutex): the stored array's length after the last store
};

}  // namespace yelm
