// The engine's uplink queue. Events posted by the host, the engine's own acknowledgements and uploaded audio
// wait here in order; the manager's thread sends them over the long connection while the engine is started
// and connected, encodes audio when configured to, runs the local voice-activity detector over uploaded
// speech (making the `SpeechRecognizer.StopCapture` instruction itself at the end of speech), and keeps the
// dialog table on which the permission rule for received instructions rests. In keep-alive type 1 it drops
// the long connection after a stretch without traffic.
//
// Thread safety: every public operation may be called from any thread. The queue, the speech event id and
// the dialog table are guarded by the manager's mutex; the thread never holds it while it sends, encodes or
// runs the detector, except around `ILongConnection::disconnect` in the keep-alive check (so this mutex
// comes before the long connection's).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "yelm/core/QueueThread.h"
#include "yelm/core/SpeechSeams.h"

namespace yelm {

class EngineImpl;
class Event;
class Instruction;

class EventManager {
  public:
    enum UploadType : int { UPLOAD_EVENT = 0, UPLOAD_DATA = 1, UPLOAD_RAW_DATA = 2 };

    struct UploadItem {
        int type = UPLOAD_EVENT;
        std::shared_ptr<Event> event;                // UPLOAD_EVENT
        std::shared_ptr<std::vector<uint8_t>> data;  // UPLOAD_DATA, UPLOAD_RAW_DATA
    };

    // Milliseconds of one idle wait while the engine is not started or not connected.
    static constexpr int64_t kIdleWaitMs = 500;

    // Reads its configuration and makes the detector and encoder; raises std::invalid_argument
    // "CODEC_BV32_FLOAT is not supported!!!" for that codec. The thread starts with `start`.
    explicit EventManager(EngineImpl* engine);
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    void start();
    // Queues an event whose JSON text can be rendered, then hands it to the watchdog.
    void post(const std::shared_ptr<Event>& event);
    bool postData(std::shared_ptr<std::vector<uint8_t>> data);
    bool postRawData(std::shared_ptr<std::vector<uint8_t>> data);
    // The permission rule: may a received instruction go on?
    bool process(const std::shared_ptr<Instruction>& instruction);
    bool isActiveDialog(const std::string& eventId);
    static bool isSpeechEvent(const std::shared_ptr<Event>& event);
    std::string getSpeechEventId();
    // Drops the queue and the speech event id, queues a cancel for every open recognition or wake-up and
    // empties the dialog table.
    void interrupt();
    // Drops the queue, the dialog table and the speech event id.
    void clear();
    // After a reconnection: drops the audio and the stream end of a recognition left at the queue's front.
    void removeUnfinishedAsr();
    // Ends the thread's wait for the engine or the connection: the state it waits for may have changed.
    void wake();
    void release();

  private:
    void queueLoop();
    // False when the connection did not take the event: it goes back to the queue's front.
    bool sendItem(const std::shared_ptr<UploadItem>& item);
    void sendAudio(const std::shared_ptr<UploadItem>& item);
    bool sendEvent(const std::shared_ptr<Event>& event);
    void makeStopCapture(const std::string& speechEventId);
    void recordEvent(const std::shared_ptr<Event>& event);
    bool queueItem(std::shared_ptr<UploadItem> item);

    EngineImpl* const mEngine;
    std::set<std::string> mPermitted;
    bool mEncodedByClient = false;
    std::shared_ptr<IVad> mVad;               // event manager thread only
    std::shared_ptr<IAudioEncoder> mEncoder;  // event manager thread only
    int mMaxKeepAliveTime = 900;              // seconds
    int mKeepAliveType = 0;
    std::string mSpeechEventId;                                  // GUARDED_BY(mThread's mutex)
    std::map<std::string, std::shared_ptr<Event>> mDialogTable;  // GUARDED_BY(mThread's mutex)
    int64_t mIdleStart = 0;                                      // event manager thread only
    // A post or a change of the engine or connection state since the thread last looked.
    bool mWoken = false;  // GUARDED_BY(mThread's mutex)
    QueueThread<std::shared_ptr<UploadItem>> mThread;
};

}  // namespace yelm
