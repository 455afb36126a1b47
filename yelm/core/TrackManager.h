// Usage tracking: turns the engine's traffic into tracking records and uploads them.
//
// The engine and its connection report what they send and receive; the manager keeps one record per speech
// request in its TrackInfo and stamps the moment of each step. A speech record waits up to 10 s for the
// host's application data, is then finished, and finished records are handed as one upload document to the
// registered "TrackCapability": as soon as "track.max_track_data_num" of them are finished, or after 20 idle
// passes (about 10 s) with fewer, and all of them (open ones finished) when the manager is released. Uploads
// that the capability kept in its local cache come back through `postLocalTrackInfo` and go out on the same
// thread.
//
// With "track.enable" false (read once, when the manager is made) no thread runs and every report is
// ignored; `getTrackInfo` still answers.
//
// Thread safety: every report may be called from any thread. The manager's mutex (the queue thread's) guards
// the queue, the running flag and the current audio id; it is never held during an upload or a capability
// call. Lock order: manager mutex, then TrackInfo mutex, then record mutex.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/core/ITrackManager.h"
#include "yelm/core/QueueThread.h"
#include "yelm/core/TrackData.h"
#include "yelm/core/TrackInfo.h"

namespace yelm {

class EngineImpl;

class TrackManager : public ITrackManager {
  public:
    enum ItemType : int32_t { TRACK_WAIT_APP_DATA = 3, TRACK_APP_DATA = 4, LOCAL_TRACK_INFO = 5 };

    struct TrackItem {
        int32_t type = TRACK_WAIT_APP_DATA;
        std::string eventId;    // TRACK_WAIT_APP_DATA: the speech request whose record waits
        std::string text;       // LOCAL_TRACK_INFO: one stored upload document
        int64_t timestamp = 0;  // when queued, milliseconds since the Unix epoch
        Json::Value appData;    // TRACK_APP_DATA
    };

    // One idle wait of the tracking thread.
    static constexpr int64_t kIdleWaitMs = 500;
    // Idle passes with finished records (fewer than the upload threshold) before they are uploaded anyway.
    static constexpr int kIdlePassesBeforeUpload = 20;
    // How long a speech record stays open for the host's application data.
    static constexpr int64_t kMaxAppDataWaitMs = 10000;

    // Reads "track.enable" and, when set, starts the tracking thread.
    explicit TrackManager(EngineImpl* engine);
    ~TrackManager() override;
    TrackManager(const TrackManager&) = delete;
    TrackManager& operator=(const TrackManager&) = delete;

    std::shared_ptr<TrackInfo> getTrackInfo() override { return mTrackInfo; }
    void trackEvent(const std::shared_ptr<Event>& event) override;
    void trackEvent2(const std::shared_ptr<Event>& event) override;
    void trackData() override;
    void trackData2() override;
    void trackInstruction0(const std::shared_ptr<Instruction>& instruction) override;
    void trackI(const std::shared_ptr<Instruction>& instruction) override;
    void trackTtsData(const std::string& requestId) override;
    void trackTtsData2(const std::string& requestId) override;
    bool trackAppData(const Json::Value& appData) override;
    void postLocalTrackInfo(const std::string& text) override;
    void release() override;

    // Request facts of a speech event: the command, the first recognition stamp and the Wi-Fi level.
    void initEventTrackData(const std::shared_ptr<Event>& event, const std::shared_ptr<TrackData>& record);
    // Collects and uploads the finished records: with `waitMore` only when at least
    // "track.max_track_data_num" are finished, otherwise when one is. Answers whether it collected.
    bool postTrackInfo(bool waitMore, bool finishAll);

  private:
    // The ".in" (received) or ".out" (dispatched) stamps of one instruction.
    struct InstructionStamps;

    void queueLoop();
    void queueItem(std::shared_ptr<TrackItem> item);
    // With the manager's mutex held.
    void processAppData(const TrackItem& item);
    void trackInstruction(const std::shared_ptr<Instruction>& instruction, const InstructionStamps& stamps);
    // The record named by the current audio id (null when none), and that id.
    std::shared_ptr<TrackData> currentAudioRecord(std::string& audioId);
    void stamp(TrackData& record, const char* name);
    int64_t nowMs();

    EngineImpl* const mEngine;
    const bool mEnableTrack;
    const std::shared_ptr<TrackInfo> mTrackInfo;
    std::string mCurrentAudioId;  // GUARDED_BY(mThread's mutex)
    // Last member: destroyed (and joined) first.
    QueueThread<std::shared_ptr<TrackItem>> mThread;
};

}  // namespace yelm
