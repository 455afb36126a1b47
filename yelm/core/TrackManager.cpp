/*
 * Stamps the stages of each speech request into its record and uploads finished records from a
 * thread of its own. The tracking calls find the record by event id, current audio id or dialogue
 * id and stamp it on the caller's thread, while application data, ready texts and the wait before
 * a record is closed go through the queue to `queueLoop`. When that wait is over the record is
 * finished, and `postTrackInfo` hands the collected text to the tracking capability. The thread's
 * lock guards the queue and `mCurrentAudioId`; where it is held together with the TrackInfo's
 * mutex, it is taken first.
 */
#include "yelm/core/TrackManager.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/Capability.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/EventManager.h"
#include "yelm/core/TrackNames.h"
#include "yelm/spec/Dialog/DialogPayloads.h"
#include "yelm/spec/Event.h"
#include "yelm/spec/Instruction.h"
#include "yelm/spec/Nlp/NlpPayloads.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerPayloads.h"
#include "yelm/spec/SpeechWakeup/SpeechWakeupPayloads.h"
#include "yelm/spec/System/SystemPayloads.h"

namespace yelm {
namespace {

constexpr char kTag[] = "TrackM";
constexpr char kAppDataEventId[] = "eventId";
constexpr char kAppDataPrefix[] = "app_data_";

// `enable` starts as true, so a getBool that writes nothing leaves tracking on.
bool readEnableTrack(EngineImpl* engine) {
    bool enable = true;
    engine->getConfig()->getBool(YelmConfig::Track::ENABLE, enable);
    return enable;
}

// The member `key` of `value` when `value` is an object that has it; null otherwise (never throws).
const Json::Value* member(const Json::Value& value, const char* key) {
    if (!value.isObject()) {
        return nullptr;
    }
    return value.find(key, key + std::char_traits<char>::length(key));
}

// A null pointer for %s is undefined behaviour, hence the word "null". The answer points into the
// string, so it is good only while that string lives; a temporary argument lasts until the end of
// the log call.
const char* textOf(const std::shared_ptr<std::string>& text) {
    return text ? text->c_str() : "null";
}

}  // namespace

// Received instructions are stamped with the ".in" names, dispatched ones with the ".out" names.
struct TrackManager::InstructionStamps {
    // Chooses behaviour as well as names: the received side alone stores the recognizer's offsets
    // and text size, and the dispatched side alone ends the current audio id.
    bool received;
    int noDialogLevel;
    const char* noDialogLine;
    // The tables below fill these fields by position. Nearly all are plain character pointers, so
    // two entries in the wrong order would still compile and stamp under each other's names; a new
    // field needs its value at the same place in both tables.
    const char* line;
    const char* missingLine;
    const char* firstPartial;
    const char* firstText;
    const char* final;
    const char* truncation;
    const char* speakStream;
    const char* speakUrl;
    const char* finishSpeakStream;
    const char* startAnswer;
    const char* finishAnswer;
    const char* dialogFinish;
};

// The switch is read once here, so a later change of the configuration does not start the thread.
// Starting comes last, after `mTrackInfo` exists, because `queueLoop` uses it from its first pass.
TrackManager::TrackManager(EngineImpl* engine)
    : mEngine(engine),
      mEnableTrack(readEnableTrack(engine)),
      mTrackInfo(std::make_shared<TrackInfo>(engine)),
      mThread(engine->getClockPtr(), kTag) {
    if (!mEnableTrack) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "TrackManager: not enable\n");
        return;
    }
    mThread.start(engine, [this]() { queueLoop(); });
}

TrackManager::~TrackManager() {
    if (!mEnableTrack) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "~TrackManager:mEnableTrack=%d\n", 0);
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~TrackManager\n");
    // `queueLoop` works on `mTrackInfo` and `mEngine` through `this`, so the thread has to be over
    // before the members are destroyed.
    mThread.release();
    Logger::log(Logger::INFO_LEVEL, kTag, "~TrackManager done\n");
}

void TrackManager::release() {
    if (!mEnableTrack) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "release:mEnableTrack=%d\n", 0);
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release\n");
    // On the tracking thread itself (a capability releasing the engine from its upload) nothing changes: the
    // thread is stopped and joined by a release from elsewhere, at the latest by the destructor.
    if (!mThread.onThread()) {
        mThread.release();
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "release done\n");
}

// Stamps and queue item times come from this one engine clock, so the differences between them are
// meaningful.
int64_t TrackManager::nowMs() {
    return mEngine->getClock().nowMs();
}

// Replaces an earlier stamp of the same name. Callers that want the first occurrence test for 0
// before they call.
void TrackManager::stamp(TrackData& record, const char* name) {
    record.setTimestamp(name, nowMs());
}

void TrackManager::queueItem(std::shared_ptr<TrackItem> item) {
    QueueThreadBase::Lock held = mThread.lock();
    // Once the thread has stopped, or before it runs, the item is dropped without a log line, as
    // nothing would take it from the queue.
    if (!mThread.running(held)) {
        return;
    }
    mThread.items(held).push_back(std::move(item));
    // Unlocked before the notification, so the woken thread does not run straight into a lock that
    // is still held here.
    held.unlock();
    mThread.notifyAll();
}

void TrackManager::trackEvent(const std::shared_ptr<Event>& event) {
    if (!mEnableTrack || !event) {
        return;
    }
    const std::string fullName = event->getHeader()->getFullName();
    const std::string& id = event->getHeader()->getId();
    if (fullName == SpeechWakeup::Wakeup::FULL_NAME) {
        auto wakeup = std::dynamic_pointer_cast<SpeechWakeup::Wakeup>(event->getPayload());
        // Only a wake-up that announces a following recognition gets a record. No waiting item is
        // queued for it here, so the record stays open for the speech event that may come under
        // the same id.
        if (wakeup && wakeup->recognize_followed.hasValue() && wakeup->recognize_followed.value()) {
            {
                // The inner block ends the lock before the record is made. Audio tracked in
                // between finds no record under the new id and is ignored.
                QueueThreadBase::Lock held = mThread.lock();
                mCurrentAudioId = id;
            }
            mTrackInfo->createTrackData(id);
        }
        return;
    }
    if (EventManager::isSpeechEvent(event)) {
        {
            QueueThreadBase::Lock held = mThread.lock();
            mCurrentAudioId = id;
        }
        // A record begun by a wake-up event with this id is carried on, which keeps wake-up and
        // speech stamps in one document. Calling `createTrackData` regardless would replace it and
        // lose the wake-up stamps.
        std::shared_ptr<TrackData> record = mTrackInfo->getTrackData(id);
        if (!record) {
            record = mTrackInfo->createTrackData(id);
        }
        initEventTrackData(event, record);
        Logger::log(Logger::INFO_LEVEL, kTag, "speech, trackEvent:%s, %s\n", id.c_str(), fullName.c_str());
        // This item is what later closes the record: `queueLoop` keeps it in the queue until the
        // wait for application data is over and then calls `finish`. The wait is measured from the
        // time stored here.
        auto item = std::make_shared<TrackItem>();
        item->type = TRACK_WAIT_APP_DATA;
        item->eventId = id;
        item->timestamp = nowMs();
        queueItem(std::move(item));
        return;
    }
    if (fullName == SpeechRecognizer::RecognizeStreamFinished::FULL_NAME) {
        if (std::shared_ptr<TrackData> record = mTrackInfo->getTrackData(id)) {
            stamp(*record, TrackNames::ASR_SEND_RECOGNIZE_FINISHED_IN);
            Logger::log(Logger::DEBUG_LEVEL, kTag, "not speech, trackEvent:%s, %s\n", id.c_str(),
                        fullName.c_str());
        }
    }
}

void TrackManager::initEventTrackData(const std::shared_ptr<Event>& event,
                                      const std::shared_ptr<TrackData>& record) {
    if (!record) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "initEventTrackData: trackData is null\n");
        return;
    }
    if (!event) {
        return;
    }
    const std::string fullName = event->getHeader()->getFullName();
    if (fullName == SpeechRecognizer::Recognize::FULL_NAME) {
        record->set(TrackNames::REQUEST_CMD, TrackNames::CMD_ASR);
        // More than a time: `trackData` takes a record with this stamp for speech audio and one
        // without it for wake-up audio. It is therefore set while the event is tracked, and for
        // recognition only.
        stamp(*record, TrackNames::ASR_SEND_RECOGNIZE_IN);
    } else if (fullName == SpeechSynthesizer::Synthesize::FULL_NAME) {
        record->set(TrackNames::REQUEST_CMD, TrackNames::CMD_TTS);
    } else if (fullName == Nlp::Request::FULL_NAME) {
        record->set(TrackNames::REQUEST_CMD, TrackNames::CMD_NLP);
    }
    // Without a connection capability the signal level is left out and not sent as 0, which would
    // look like a measured value.
    if (auto connection = mEngine->findCapability<ConnectionCapability>(ConnectionCapability::NAME)) {
        record->set(TrackNames::NETWORK_WIFI_SIGNAL_LEVEL,
                    static_cast<int32_t>(connection->getWifiSignalLevel()));
    }
}

void TrackManager::trackEvent2(const std::shared_ptr<Event>& event) {
    if (!mEnableTrack || !event) {
        return;
    }
    // Held for the whole call, so the lookup and the stamp do not interleave with
    // `trackInstruction`, which holds the same lock. The stamps here are the ".out" partners of
    // those made by `trackEvent`.
    QueueThreadBase::Lock held = mThread.lock();
    std::shared_ptr<TrackData> record = mTrackInfo->getTrackData(event->getHeader()->getId());
    if (!record) {
        // The event was rendered before its frame was written, so this reads the cached text.
        Logger::log(Logger::DEBUG_LEVEL, kTag, "trackEvent2: trackData is null, event:%s\n",
                    textOf(event->toJsonString()));
        return;
    }
    const std::string fullName = event->getHeader()->getFullName();
    if (fullName == SpeechRecognizer::Recognize::FULL_NAME) {
        stamp(*record, TrackNames::ASR_SEND_RECOGNIZE_OUT);
    } else if (fullName == SpeechRecognizer::RecognizeStreamFinished::FULL_NAME) {
        stamp(*record, TrackNames::ASR_SEND_RECOGNIZE_FINISHED_OUT);
    }
}

std::shared_ptr<TrackData> TrackManager::currentAudioRecord(std::string& audioId) {
    {
        QueueThreadBase::Lock held = mThread.lock();
        // Copied under the lock, because another thread may replace or clear the id while the
        // caller still uses and logs it.
        audioId = mCurrentAudioId;
    }
    return mTrackInfo->getTrackData(audioId);
}

void TrackManager::trackData() {
    if (!mEnableTrack) {
        return;
    }
    std::string audioId;
    std::shared_ptr<TrackData> record = currentAudioRecord(audioId);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "trackData:%s\n", audioId.c_str());
    if (!record) {
        return;
    }
    // A stamp of 0 means not stamped yet, and that alone tells the first chunk from later ones.
    // With chunks at 100, 120 and 140 the first name gets 100, and the last name gets 120 and then
    // 140. A request with a single chunk has no last stamp.
    if (record->getTimestamp(TrackNames::ASR_SEND_RECOGNIZE_IN) != 0) {
        // Speech audio.
        stamp(*record, record->getTimestamp(TrackNames::ASR_SEND_FIRST_BINARY_IN) != 0
                           ? TrackNames::ASR_SEND_LAST_BINARY_IN
                           : TrackNames::ASR_SEND_FIRST_BINARY_IN);
    } else {
        // Wake-up audio.
        stamp(*record, record->getTimestamp(TrackNames::WAKEUP_SEND_FIRST_BINARY_IN) != 0
                           ? TrackNames::WAKEUP_SEND_LAST_BINARY_IN
                           : TrackNames::WAKEUP_SEND_FIRST_BINARY_IN);
    }
}

void TrackManager::trackData2() {
    if (!mEnableTrack) {
        return;
    }
    std::string audioId;
    std::shared_ptr<TrackData> record = currentAudioRecord(audioId);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "trackData2:%s\n", audioId.c_str());
    if (!record) {
        return;
    }
    // Wake-up audio counts as such until `trackEvent2` has stamped the recognition event, not
    // merely until `trackEvent` has seen it. Chunks tracked here between those two calls therefore
    // still get wake-up names.
    if (record->getTimestamp(TrackNames::WAKEUP_SEND_FIRST_BINARY_IN) != 0 &&
        record->getTimestamp(TrackNames::ASR_SEND_RECOGNIZE_OUT) == 0) {
        stamp(*record, record->getTimestamp(TrackNames::WAKEUP_SEND_FIRST_BINARY_OUT) != 0
                           ? TrackNames::WAKEUP_SEND_LAST_BINARY_OUT
                           : TrackNames::WAKEUP_SEND_FIRST_BINARY_OUT);
    } else if (record->getTimestamp(TrackNames::ASR_SEND_FIRST_BINARY_IN) != 0 &&
               record->getTimestamp(TrackNames::ASR_SEND_FIRST_BINARY_OUT) == 0) {
        stamp(*record, TrackNames::ASR_SEND_FIRST_BINARY_OUT);
    } else {
        stamp(*record, TrackNames::ASR_SEND_LAST_BINARY_OUT);
    }
}

void TrackManager::trackInstruction0(const std::shared_ptr<Instruction>& instruction) {
    // Built once, on the first call, and shared by later ones; nothing in it depends on the
    // instruction.
    static const InstructionStamps stamps{
        true,
        Logger::WARN_LEVEL,
        "trackInstruction0: %s, no dialog id\n",
        "trackInstruction0: %s, %s\n",
        "trackInstruction0: %s, %s, track data not exited,, ignore\n",
        TrackNames::ASR_RECV_FIRST_PARTIAL_IN,
        TrackNames::ASR_RECV_FIRST_TEXT_IN,
        TrackNames::ASR_RECV_FINAL_IN,
        TrackNames::ASR_RECV_TRUNCATION_IN,
        TrackNames::NLP_RECV_SPEAK_STREAM_IN,
        TrackNames::NLP_RECV_SPEAK_URL_IN,
        TrackNames::TTS_RECV_FINISH_SPEAK_STREAM_IN,
        TrackNames::NLP_RECV_START_ANSWER_IN,
        TrackNames::NLP_RECV_FINISH_ANSWER_IN,
        TrackNames::DIALOG_FINISH_IN,
    };
    trackInstruction(instruction, stamps);
}

void TrackManager::trackI(const std::shared_ptr<Instruction>& instruction) {
    static const InstructionStamps stamps{
        false,
        Logger::DEBUG_LEVEL,
        "trackI: %s, no dialog id\n",
        "trackI: %s, %s\n",
        "trackI: %s, %s, track data not exsited,, ignore\n",
        TrackNames::ASR_RECV_FIRST_PARTIAL_OUT,
        TrackNames::ASR_RECV_FIRST_TEXT_OUT,
        TrackNames::ASR_RECV_FINAL_OUT,
        TrackNames::ASR_RECV_TRUNCATION_OUT,
        TrackNames::NLP_RECV_SPEAK_STREAM_OUT,
        TrackNames::NLP_RECV_SPEAK_URL_OUT,
        TrackNames::TTS_RECV_FINISH_SPEAK_STREAM_OUT,
        TrackNames::NLP_RECV_START_ANSWER_OUT,
        TrackNames::NLP_RECV_FINISH_ANSWER_OUT,
        TrackNames::DIALOG_FINISH_OUT,
    };
    trackInstruction(instruction, stamps);
}

void TrackManager::trackInstruction(const std::shared_ptr<Instruction>& instruction,
                                    const InstructionStamps& stamps) {
    if (!mEnableTrack || !instruction) {
        return;
    }
    // Kept until the method returns. It guards `mCurrentAudioId`, which the finish branch clears,
    // and lets one instruction at a time test and set stamps.
    QueueThreadBase::Lock held = mThread.lock();
    const InstructionHeader& header = *instruction->getHeader();
    const std::string fullName = header.getFullName();
    if (!header.getDialogId().hasValue()) {
        Logger::log(stamps.noDialogLevel, kTag, stamps.noDialogLine, fullName.c_str());
        return;
    }
    const std::string& dialogId = header.getDialogId().value();
    Logger::log(Logger::DEBUG_LEVEL, kTag, stamps.line, fullName.c_str(), dialogId.c_str());
    std::shared_ptr<TrackData> record = mTrackInfo->getTrackData(dialogId);
    if (!record) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, stamps.missingLine, fullName.c_str(), dialogId.c_str());
        return;
    }
    const std::shared_ptr<Payload>& payload = instruction->getPayload();
    // The read and the write each lock the record separately. The lock held above is what makes
    // them one step, so two instructions cannot both see 0 and the earliest time stays.
    auto stampOnce = [&](const char* name) {
        if (record->getTimestamp(name) == 0) {
            stamp(*record, name);
        }
    };

    if (fullName == SpeechRecognizer::RecognizeResult::FULL_NAME) {
        // Stamped before the payload is looked at, so a result with an unexpected payload type
        // still counts as the first partial.
        stampOnce(stamps.firstPartial);
        auto result = std::dynamic_pointer_cast<SpeechRecognizer::RecognizeResult>(payload);
        if (!result) {
            return;
        }
        // Only the first item is used. It is null when the list is empty or when the item itself
        // is null, and both uses below test for that.
        const SpeechRecognizer::RecognizeResultItem* first =
            result->results.empty() ? nullptr : result->results.front().get();
        // Early partials may carry no text yet. With results "" at 10, "he" at 20 and a final
        // "hello" at 30, the first partial is 10, the first text 20 and the final 30.
        if (first != nullptr && !first->text.empty()) {
            stampOnce(stamps.firstText);
        }
        if (!result->is_final) {
            return;
        }
        stamp(*record, stamps.final);
        // The offsets and the size belong to the result and not to the moment it is handled, so
        // one side is enough to store them.
        if (stamps.received && first != nullptr) {
            if (first->begin_offset.hasValue()) {
                // Not a clock time, although it is kept among the time stamps. An offset of 0 is
                // stored and uploaded as 0, yet `getTimestamp` cannot tell it from a missing one.
                record->setTimestamp(TrackNames::ASR_START_TALKING_OFFSET, first->begin_offset.value());
            }
            if (first->end_offset.hasValue()) {
                record->setTimestamp(TrackNames::ASR_FINISH_TALKING_OFFSET, first->end_offset.value());
            }
            record->setTimestamp(TrackNames::ASR_FINAL_SIZE, TextUtils::utf8Length(first->text));
        }
    } else if (fullName == System::TruncationNotification::FULL_NAME) {
        stamp(*record, stamps.truncation);
    } else if (fullName == SpeechSynthesizer::Speak::FULL_NAME) {
        auto speak = std::dynamic_pointer_cast<SpeechSynthesizer::Speak>(payload);
        // A payload of another type, or one without a url, counts as a stream. The two names are
        // stamped independently, so one record can hold both.
        stampOnce(speak && speak->url.hasValue() ? stamps.speakUrl : stamps.speakStream);
    } else if (fullName == SpeechSynthesizer::FinishSpeakStream::FULL_NAME) {
        stamp(*record, stamps.finishSpeakStream);
    } else if (fullName == Nlp::StartAnswer::FULL_NAME) {
        stamp(*record, stamps.startAnswer);
    } else if (fullName == Nlp::FinishAnswer::FULL_NAME) {
        stamp(*record, stamps.finishAnswer);
    } else if (fullName == Dialog::Finish::FULL_NAME) {
        // Cleared on dispatch and not on receipt, so audio tracked between the two still finds its
        // record.
        if (!stamps.received) {
            // The dialogue is over: later audio belongs to no record.
            mCurrentAudioId.clear();
        }
        stamp(*record, stamps.dialogFinish);
    }
}

void TrackManager::trackTtsData(const std::string& requestId) {
    if (!mEnableTrack) {
        return;
    }
    std::shared_ptr<TrackData> record = mTrackInfo->getTrackData(requestId);
    if (!record) {
        Logger::log(Logger::WARN_LEVEL, kTag, "trackTtsData: %s, track event not exited, ignore\n",
                    requestId.c_str());
        return;
    }
    // Later chunks of the same request leave the stamp alone, so it keeps the arrival of the first
    // one.
    if (record->getTimestamp(TrackNames::TTS_RECV_FIRST_BINARY_IN) == 0) {
        stamp(*record, TrackNames::TTS_RECV_FIRST_BINARY_IN);
    }
}

void TrackManager::trackTtsData2(const std::string& requestId) {
    if (!mEnableTrack) {
        return;
    }
    std::shared_ptr<TrackData> record = mTrackInfo->getTrackData(requestId);
    if (!record) {
        Logger::log(Logger::WARN_LEVEL, kTag, "trackTtsData2: %s, track event not exited, ignore\n",
                    requestId.c_str());
        return;
    }
    // Tested apart from the ".in" stamp, so this side is stamped even if `trackTtsData` never saw
    // the request.
    if (record->getTimestamp(TrackNames::TTS_RECV_FIRST_BINARY_OUT) == 0) {
        stamp(*record, TrackNames::TTS_RECV_FIRST_BINARY_OUT);
    }
}

bool TrackManager::trackAppData(const Json::Value& appData) {
    if (!mEnableTrack) {
        return false;
    }
    auto item = std::make_shared<TrackItem>();
    item->type = TRACK_APP_DATA;
    item->appData = appData;
    item->timestamp = nowMs();
    // Handed to the tracking thread, which looks up the record later. The true returned below says
    // that tracking is on, not that the data has reached a record.
    queueItem(std::move(item));
    return true;
}

void TrackManager::postLocalTrackInfo(const std::string& text) {
    if (!mEnableTrack) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "postLocalTrackInfo:mEnableTrack=%d\n", 0);
        return;
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "postLocalTrackInfo\n");
    auto item = std::make_shared<TrackItem>();
    item->type = LOCAL_TRACK_INFO;
    // Needs no record: `queueLoop` passes the text to the capability as it is, outside the
    // counting of finished records.
    item->text = text;
    item->timestamp = nowMs();
    queueItem(std::move(item));
}

bool TrackManager::postTrackInfo(bool waitMore, bool finishAll) {
    if (!mEnableTrack) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "postTrackInfo:mEnableTrack=%d\n", 0);
        return false;
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "postTrackInfo:waitMore=%d\n", waitMore ? 1 : 0);
    // Counting and collecting lock the TrackInfo separately, so a record finished in between is
    // simply part of the upload.
    const int32_t finished = mTrackInfo->getFinishedCount();
    int limit = TrackInfo::DEFAULT_MAX_TRACK_DATA_NUM;
    mEngine->getConfig()->getInt(YelmConfig::Track::MAX_TRACK_DATA_NUM, limit);
    // With a limit of 8 and 3 finished records, a call with `waitMore` leaves them for later and
    // answers false, while one without it uploads the 3. With none finished, both answer false.
    if (finished > 0 && (!waitMore || finished >= limit)) {
        const std::string text = mTrackInfo->collectFinished(finishAll);
        // Without a tracking capability the collected records are dropped.
        if (auto capability = mEngine->findCapability<TrackCapability>(TrackCapability::NAME)) {
            // Runs on the calling thread, so a caller must not hold the thread's lock: an
            // implementation that tracks something in turn would ask for that lock again.
            capability->onEventTrack(text);
        }
        return true;
    }
    Logger::log(Logger::WARN_LEVEL, kTag, "postTrackInfo: wait more track data, %d/%d\n", finished, limit);
    return false;
}

void TrackManager::processAppData(const TrackItem& item) {
    const Json::Value& appData = item.appData;
    std::shared_ptr<TrackData> record;
    const Json::Value* eventId = member(appData, kAppDataEventId);
    if (eventId == nullptr) {
        // Data that names no event gets a record of its own, with an id made from the clock, such
        // as app_data_1700000000000.
        record = mTrackInfo->createTrackData(kAppDataPrefix + std::to_string(nowMs()));
        Logger::log(Logger::DEBUG_LEVEL, kTag, "TRACK_APP_DATA, emptyEventId\n");
    } else {
        // An id that is no text names no record.
        std::string id;
        // A text id is taken as it is, because json2text would put it in quotes. The other form
        // serves only the log lines: an id of 42 is reported as 42 and the data is ignored.
        if (eventId->isString()) {
            id = eventId->asString();
        } else {
            TextUtils::json2text(*eventId, id);
        }
        Logger::log(Logger::DEBUG_LEVEL, kTag, "TRACK_APP_DATA, eventId:%s\n", id.c_str());
        if (eventId->isString()) {
            record = mTrackInfo->getTrackData(id);
        }
        if (!record) {
            Logger::log(Logger::WARN_LEVEL, kTag, "trackData for %s not existed\n", id.c_str());
            return;
        }
    }
    if (const Json::Value* timestamps = member(appData, TrackNames::TIMESTAMPS)) {
        if (timestamps->isObject()) {
            for (auto it = timestamps->begin(); it != timestamps->end(); ++it) {
                // Only whole numbers are time stamps; anything else is skipped.
                if (it->isInt64()) {
                    // From {"a": 5, "b": "x"} only a is kept. A name the record already has takes
                    // the application's time.
                    record->setTimestamp(it.name(), it->asInt64());
                }
            }
        }
    }
    if (const Json::Value* result = member(appData, TrackNames::RESULT)) {
        // Stored whatever its type, in place of an earlier result.
        record->set(TrackNames::RESULT, *result);
    }
}

void TrackManager::queueLoop() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: begin\n");
    // Counts empty passes while finished records are waiting. It goes back to 0 only after an idle
    // upload, so items handled in between do not restart the count.
    int idlePasses = 0;
    QueueThreadBase::Lock held = mThread.lock();
    // The reference is kept across the unlocked stretches, but the queue is touched only while
    // `held` is locked.
    std::deque<std::shared_ptr<TrackItem>>& items = mThread.items(held);
    // Tested after each pass, because a stop can arrive while the lock is released. Items still
    // queued then are not processed.
    while (mThread.running(held)) {
        if (items.empty()) {
            if (mTrackInfo->getFinishedCount() > 0) {
                // Finished records are given time to gather into one upload. Were the constant 3,
                // three waits would pass and the fourth empty pass would upload.
                if (idlePasses < kIdlePassesBeforeUpload) {
                    ++idlePasses;
                } else {
                    Logger::log(Logger::INFO_LEVEL, kTag, "queueLoop: waitLoop=%d, track now\n", idlePasses);
                    // Released for the upload, since the capability's code may take long or queue
                    // another item. The `continue` then looks at the running state and the queue
                    // afresh.
                    held.unlock();
                    postTrackInfo(false, false);
                    idlePasses = 0;
                    held.lock();
                    continue;
                }
            }
            mThread.waitFor(held, kIdleWaitMs, [&items]() { return !items.empty(); });
            continue;
        }

        std::shared_ptr<TrackItem> item = std::move(items.front());
        // The item leaves the queue before it is handled, so the wait test further down sees only
        // other items.
        items.pop_front();
        Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: process element, type=%d\n", item->type);
        switch (item->type) {
            case LOCAL_TRACK_INFO: {
                // `item` is owned by this pass, so its text stays valid without the lock.
                held.unlock();
                Logger::log(Logger::INFO_LEVEL, kTag, "queueLoop: LOCAL_TRACK_INFO\n");
                if (auto capability = mEngine->findCapability<TrackCapability>(TrackCapability::NAME)) {
                    capability->onEventTrack(item->text);
                }
                held.lock();
                break;
            }
            case TRACK_APP_DATA:
                // Runs under the thread's lock and takes the TrackInfo's and the record's mutexes
                // inside it; it calls no capability.
                processAppData(*item);
                break;
            case TRACK_WAIT_APP_DATA: {
                std::shared_ptr<TrackData> record = mTrackInfo->getTrackData(item->eventId);
                // The record can be gone already, for example collected by an upload that finished
                // all records. Its waiting item then ends here and is not queued again.
                if (!record) {
                    Logger::log(Logger::INFO_LEVEL, kTag, "TRACK_WAIT_APP_DATA: %s has been posted\n",
                                item->eventId.c_str());
                    break;
                }
                // Measured from the event and not from this pass, so being queued again does not
                // lengthen the wait. An age exactly at the limit still waits.
                if (nowMs() - item->timestamp <= kMaxAppDataWaitMs) {
                    // Other waiting records are no reason to end the wait (the pass would come straight back
                    // here); any other item, the application data perhaps, is.
                    mThread.waitFor(held, kIdleWaitMs, [&items]() {
                        return std::any_of(items.begin(), items.end(),
                                           [](const std::shared_ptr<TrackItem>& queued) {
                                               return queued->type != TRACK_WAIT_APP_DATA;
                                           });
                    });
                    // Goes behind whatever arrived during the wait. Application data is thus
                    // handled before the record's age is tested again, while the record is still
                    // open to writes.
                    items.push_back(std::move(item));
                    break;
                }
                held.unlock();
                // From here on, writes to the record are refused, including late stamps from
                // instructions of this request.
                record->finish();
                // Uploads only when enough finished records have gathered; a smaller number is
                // left to the idle passes above.
                postTrackInfo(true, false);
                held.lock();
                break;
            }
            default:
                break;
        }
    }
    // The last upload also runs without the lock, as it calls the capability. It asks for no more
    // waiting and lets the collection seal records that are still open.
    held.unlock();
    postTrackInfo(false, true);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: end\n");
}

}  // namespace yelm
