// The response-timeout watchdog: times the requests that expect the cloud to answer in bounded time (speech
// recognition, speech synthesis, dialogue) and reports the first one that runs out as a YelmError to the
// instruction manager, whose loop then clears every watch and the dialog state and reconnects.
//
// It has no thread: the event manager adds watches as events are queued; the instruction manager feeds it
// the answers and runs its check after every queue item and at least twice a second.
//
// Thread safety: every operation may be called from any thread; the watch table is guarded by the watchdog's
// mutex, which is never held while the error is posted (so the instruction manager's mutex is never taken
// inside it).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/core/Clock.h"
#include "yelm/core/YelmError.h"

namespace yelm {

class EngineImpl;
class Event;
class Instruction;

class TimeoutManager {
  public:
    // One watched event. The three start times are the time the watch was made.
    struct EventWrapper {
        int64_t nlpStart = 0;
        int64_t asrStart = 0;
        bool asrDone = false;
        int64_t ttsStart = 0;
        bool ttsDone = false;
        bool nlpDone = false;
        std::shared_ptr<Event> event;
    };

    using PostError = std::function<void(std::shared_ptr<YelmError>)>;

    // Posts its errors to the engine's instruction manager.
    explicit TimeoutManager(EngineImpl* engine);
    TimeoutManager(std::shared_ptr<YelmConfig> config, std::shared_ptr<Clock> clock, PostError postError);
    ~TimeoutManager();
    TimeoutManager(const TimeoutManager&) = delete;
    TimeoutManager& operator=(const TimeoutManager&) = delete;

    // Watches a "SpeechRecognizer.Recognize", "SpeechSynthesizer.Synthesize" or "Nlp.Request"; the first
    // watch of an id stays.
    void addEvent(const std::shared_ptr<Event>& event);
    // An instruction that passed the permission rule moves the watch of its dialog on.
    void onInstruction(const std::shared_ptr<Instruction>& instruction);
    // Synthesis audio of the dialog arrived.
    void onBinary(const std::string& dialogId);
    // False when a watch ran out (its error has been posted).
    bool checkTimeout();
    void clear();

    // Number of watches (tests).
    size_t size();

  private:
    std::shared_ptr<EventWrapper> createWrapper(const std::shared_ptr<Event>& event, int64_t now);
    int limitSeconds(const char* key) const;

    const std::shared_ptr<YelmConfig> mConfig;
    const std::shared_ptr<Clock> mClock;
    const PostError mPostError;
    std::mutex mMutex;
    std::map<std::string, std::shared_ptr<EventWrapper>> mEvents;  // GUARDED_BY(mMutex)
};

}  // namespace yelm
