/*
 * A single thread takes events and audio off one queue and sends them in order over the long
 * connection; callers on other threads only add to or cut that queue under the thread's mutex. An
 * event is rendered before it is queued, and it enters the dialog table just before it is sent.
 * From that table `process` decides which received instructions may go on, and `interrupt` learns
 * which recognitions to cancel. Audio may pass the encoder on its way out and the voice detector
 * afterwards, whose verdict comes back as an instruction of the engine's own.
 */
#include "yelm/core/EventManager.h"

#include <stdexcept>
#include <utility>

#include "yelm/base/Logger.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/InstructionManager.h"
#include "yelm/core/TimeoutManager.h"
#include "yelm/core/WsData.h"
#include "yelm/spec/Dialog/DialogPayloads.h"
#include "yelm/spec/General/GeneralPayloads.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/Nlp/NlpPayloads.h"
#include "yelm/spec/Settings/SettingsPayloads.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerPayloads.h"
#include "yelm/spec/SpeechWakeup/SpeechWakeupPayloads.h"
#include "yelm/spec/System/SystemPayloads.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "EventM";
// The detector's settings for every recognition.
constexpr int kVadTrailingSilenceMs = 600;
constexpr int kVadMinSpeechMs = 200;
constexpr float kVadEnergyThreshold = 4.0f;

// The names that make an event the speech event. `recordEvent` and `isSpeechEvent` both ask here,
// so a name added to the list changes what the two of them accept together.
bool isSpeechName(const std::string& fullName) {
    return fullName == SpeechRecognizer::Recognize::FULL_NAME ||
           fullName == SpeechSynthesizer::Synthesize::FULL_NAME || fullName == Nlp::Request::FULL_NAME;
}

}  // namespace

// The settings are read once, here, so a later change of the configuration does not reach the
// manager. The detector and the encoder are also made here, before `start`, so the thread finds
// both pointers settled when it begins.
EventManager::EventManager(EngineImpl* engine) : mEngine(engine), mThread(engine->getClockPtr(), kTag) {
    const YelmConfig& config = *engine->getConfig();
    config.getBool(YelmConfig::Asr::Opus::ENCODE_BY_CLIENT, mEncodedByClient);
    Logger::log(Logger::INFO_LEVEL, kTag, "EventManager: encodedByClient=%d\n", mEncodedByClient ? 1 : 0);

    // An instruction of this name passes `process` even when its dialog id is not in the dialog
    // table.
    mPermitted.insert(General::Push::FULL_NAME);

    int vadType = 0;
    config.getInt(YelmConfig::Asr::VAD_TYPE, vadType);
    // The detector runs on unencoded bytes. When the client encodes, there are none to give it, so
    // `mVad` stays null and `sendAudio` stops after the upload.
    if (!mEncodedByClient && vadType == YelmConfig::VAL_ASR_VAD_LOCAL) {
        Logger::log(Logger::INFO_LEVEL, kTag, "EventManager: need VAL_ASR_VAD_LOCAL\n");
        // The factory may be unset, or may return null. Both leave `mVad` null, which the sending
        // code checks before each use.
        const auto& makeVad = engine->getComponents().makeVad;
        if (makeVad) {
            mVad = makeVad();
        }
        if (!mVad) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "EventManager: no local voice detector in this build\n");
        }
    }

    // Without a configured codec the audio counts as PCM. Only CODEC_OPUS asks for an encoder; for
    // other codecs the posted bytes go out unchanged.
    std::string codec = CODEC_PCM;
    config.getString(YelmConfig::Asr::Format::CODEC, codec);
    if (!mEncodedByClient) {
        // The check lies inside the branch for audio encoded by the engine: a client that encodes
        // for itself may name this codec. The throw leaves the constructor, so no manager exists
        // afterwards and its destructor does not run.
        if (codec == CODEC_BV32_FLOAT) {
            throw std::invalid_argument("CODEC_BV32_FLOAT is not supported!!!");
        }
        if (codec == CODEC_OPUS) {
            const auto& makeEncoder = engine->getComponents().makeAudioEncoder;
            if (makeEncoder) {
                mEncoder = makeEncoder(*engine);
            }
            if (mEncoder) {
                mEncoder->init();
                Logger::log(Logger::INFO_LEVEL, kTag, "has encode\n");
            } else {
                Logger::log(Logger::ERROR_LEVEL, kTag, "EventManager: no audio encoder in this build\n");
            }
        }
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "audioEncoderType:%s\n", codec.c_str());

    config.getInt(YelmConfig::Connection::KEEP_ALIVE_TYPE, mKeepAliveType);
    config.getInt(YelmConfig::Connection::MAX_SHORTLY_ALIVE_TIME, mMaxKeepAliveTime);
    Logger::log(Logger::INFO_LEVEL, kTag, "mKeepAliveType:%d, mMaxKeepAliveTime:%d\n", mKeepAliveType,
                mMaxKeepAliveTime);
}

EventManager::~EventManager() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~EventManager\n");
    // The thread's function works on this object's members, so the thread is released before any
    // of them is destroyed.
    mThread.release();
    Logger::log(Logger::INFO_LEVEL, kTag, "~EventManager done\n");
}

void EventManager::start() {
    mThread.start(mEngine, [this]() { queueLoop(); });
}

void EventManager::release() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release\n");
    mThread.release();
    Logger::log(Logger::INFO_LEVEL, kTag, "release done\n");
}

// A null event, one that cannot be rendered, or one posted after the thread stopped running is not
// queued, and none of these reaches the timeout manager. The timeout manager is called after the
// mutex is let go.
void EventManager::post(const std::shared_ptr<Event>& event) {
    if (!event) {
        return;
    }
    {
        QueueThreadBase::Lock held = mThread.lock();
        // The text is rendered before the event is shared with the thread, which relies on the
        // cached result in `sendEvent` and only reads it.
        if (!event->toJsonString()) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "post:some required fields not set!\n");
            return;
        }
        if (!mThread.running(held)) {
            return;
        }
        auto item = std::make_shared<UploadItem>();
        item->type = UPLOAD_EVENT;
        item->event = event;
        mThread.items(held).push_back(std::move(item));
        // Set in the same locked section as the push, so the thread cannot find the new item
        // without the flag. It ends the wait for a usable connection; the wait for an item looks
        // at the queue itself.
        mWoken = true;
    }
    mThread.notifyAll();
    mEngine->getTimeoutManager().addEvent(event);
}

bool EventManager::queueItem(std::shared_ptr<UploadItem> item) {
    {
        QueueThreadBase::Lock held = mThread.lock();
        if (mThread.running(held)) {
            mThread.items(held).push_back(std::move(item));
            mWoken = true;
        }
    }
    mThread.notifyAll();
    return true;
}

// Nothing is queued. The flag alone makes `queueLoop` leave its idle wait and read the state of
// the engine and the connection again.
void EventManager::wake() {
    {
        QueueThreadBase::Lock held = mThread.lock();
        mWoken = true;
    }
    mThread.notifyAll();
}

// The item type decides the later treatment: this audio passes the encoder if there is one, and
// `removeUnfinishedAsr` may drop it.
bool EventManager::postData(std::shared_ptr<std::vector<uint8_t>> data) {
    auto item = std::make_shared<UploadItem>();
    item->type = UPLOAD_DATA;
    item->data = std::move(data);
    return queueItem(std::move(item));
}

// Raw audio bypasses the encoder and is kept by `removeUnfinishedAsr`, but it is still fed to the
// detector while a speech event is open.
bool EventManager::postRawData(std::shared_ptr<std::vector<uint8_t>> data) {
    auto item = std::make_shared<UploadItem>();
    item->type = UPLOAD_RAW_DATA;
    item->data = std::move(data);
    return queueItem(std::move(item));
}

// One pass either waits or handles one item. Every wait ends in `continue`, so running and
// usability are checked again before an item is taken.
void EventManager::queueLoop() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: begin\n");
    ILongConnection& connection = mEngine->getLongConnection();
    Clock& clock = mEngine->getClock();
    for (;;) {
        if (!mThread.running()) {
            break;
        }
        // Events go out only on a usable connection (in plain-ws mode, once the challenge is answered), so
        // nothing overtakes the handshake's frames. The state is read again under this mutex (before the long
        // connection's), and a post, a usable connection or a started engine sets mWoken under it too: no
        // change between the read and the wait is missed. The timed wait stays as a backstop.
        auto usable = [this, &connection]() { return mEngine->isAvailable() && connection.isUsable(); };
        if (!usable()) {
            QueueThreadBase::Lock held = mThread.lock();
            if (!mWoken && !usable()) {
                mThread.waitFor(held, kIdleWaitMs, [this]() { return mWoken; });
            }
            // Cleared under the mutex once the wake-up is used. The flag may be left over from a
            // post made while the connection was usable: the first pass after a loss then skips
            // the wait and clears it, and the second pass waits up to 500 ms.
            mWoken = false;
            continue;
        }
        std::shared_ptr<UploadItem> item;
        {
            QueueThreadBase::Lock held = mThread.lock();
            // Taken anew on every pass, so the idle time measured below is that of the present
            // wait and starts again after each item sent.
            mIdleStart = clock.nowMs();
            auto& items = mThread.items(held);
            auto hasItem = [&items]() { return !items.empty(); };
            if (items.empty()) {
                Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: no item in queue, wait\n");
                if (mKeepAliveType != 1) {
                    // Outside keep-alive type 1 this wait has no time limit. The item is not taken
                    // here: the connection may have gone during the wait, so the next pass checks
                    // it first.
                    mThread.wait(held, hasItem);
                    Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: new item enqueue, awake\n");
                    continue;
                }
                // checkKeepAliveTimeout
                if (mMaxKeepAliveTime > 0) {
                    // Widened before the multiplication: a limit above 2147483 seconds would
                    // overflow a 32-bit int once turned into milliseconds. The default of 900
                    // gives 900000.
                    mThread.waitFor(held, int64_t{mMaxKeepAliveTime} * 1000, hasItem);
                    Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: timeout or new item enqueue, awake\n");
                }
                // Whole seconds, rounded down: 899999 ms count as 899 and stay below a limit of
                // 900, while 900000 ms reach it. With a limit of 0 or less the wait above is
                // skipped and the comparison holds at once, so an empty queue leads straight to
                // the disconnect.
                const long duration = static_cast<long>((clock.nowMs() - mIdleStart) / 1000);
                Logger::log(Logger::DEBUG_LEVEL, kTag, "checkKeepAliveTimeout:duration=%ld\n", duration);
                if (duration >= mMaxKeepAliveTime) {
                    Logger::log(Logger::WARN_LEVEL, kTag,
                                "checkKeepAliveTimeout:timeout, %ld >= %ld, disconnect\n", duration,
                                static_cast<long>(mMaxKeepAliveTime));
                    connection.disconnect();
                    // The predicate is never true, so a new item does not satisfy this wait. The
                    // pause follows the disconnect before the state is looked at again.
                    mThread.waitFor(held, kIdleWaitMs, []() { return false; });
                } else {
                    Logger::log(Logger::DEBUG_LEVEL, kTag, "checkKeepAliveTimeout: new item enqueue\n");
                }
                continue;
            }
            // Taken out under the mutex and sent after it is let go, so callers can go on posting
            // during a slow send.
            item = std::move(items.front());
            items.pop_front();
        }
        if (!sendItem(item)) {
            // The connection went (or is not usable yet) between the check and the send: the event waits
            // at the front for the next usable connection, so it goes out once and in order.
            QueueThreadBase::Lock held = mThread.lock();
            // Once the thread is no longer running the item is dropped instead of going back.
            if (mThread.running(held)) {
                mThread.items(held).push_front(std::move(item));
            }
        }
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: end\n");
}

bool EventManager::sendItem(const std::shared_ptr<UploadItem>& item) {
    if (item->type == UPLOAD_EVENT) {
        return sendEvent(item->event);
    }
    // Audio that missed its connection belongs to a recognition the reconnection ends anyway.
    sendAudio(item);
    return true;
}

// Upload first, detection second. An item without data is skipped altogether.
void EventManager::sendAudio(const std::shared_ptr<UploadItem>& item) {
    if (!item->data) {
        return;
    }
    std::shared_ptr<std::vector<uint8_t>> bytes = item->data;
    if (mEncoder && item->type == UPLOAD_DATA) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: start encode audio\n");
        // False marks a chunk within the stream; the flush comes with the stream end in
        // `sendEvent`. The output may be null, in which case nothing is sent for this chunk, yet
        // the detector still sees it.
        mEncoder->encode(item->data, false);
        bytes = mEncoder->getOutput();
    }
    if (bytes) {
        mEngine->getLongConnection().send(WsData::fromBinary(bytes));
    }
    if (!mVad) {
        return;
    }
    const std::string speechEventId = getSpeechEventId();
    // Without a speech event there is no dialog a stop could belong to, so the chunk is not shown
    // to the detector.
    if (speechEventId.empty()) {
        return;
    }
    // Detection runs on the unencoded bytes, after they went out, so it never delays the upload.
    if (mVad->isSpeak(item->data->data(), static_cast<int>(item->data->size()))) {
        Logger::log(Logger::INFO_LEVEL, kTag, "queueLoop: detect vad\n");
        // A true result from `isSpeak` is taken as the end of speech, whatever its name suggests,
        // and so leads to the stop.
        makeStopCapture(speechEventId);
    }
}

// The instruction is rendered to text and posted to the instruction manager as a text frame, with
// a fresh id and the speech event id to tie it to the recognition.
void EventManager::makeStopCapture(const std::string& speechEventId) {
    std::shared_ptr<Instruction> instruction;
    std::shared_ptr<std::string> text;
    if (buildInstruction(std::make_shared<SpeechRecognizer::StopCapture>(), mEngine->genUUID(), speechEventId,
                         instruction)) {
        text = instruction->toJsonString();
    }
    // Null covers two failures: the instruction could not be built, or it could not be rendered.
    if (!text) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "queueLoop: failed to build StopCapture instruction\n");
        return;
    }
    mEngine->getInstructionManager().post(WsData::fromText(text));
    mEngine->getTrackManager().trackInstruction0(instruction);
}

bool EventManager::sendEvent(const std::shared_ptr<Event>& event) {
    if (!event) {
        // True means there is nothing to put back. False would send the empty item to the queue's
        // front again and again.
        return true;
    }
    // Recorded before the send, because an answer may arrive on another thread as soon as the text
    // is out, and `process` refuses a dialog it does not find in the table. A refused event comes
    // through here again on its next try; its id is then already present and the entry stays.
    recordEvent(event);
    const auto& header = event->getHeader();
    ILongConnection& connection = mEngine->getLongConnection();
    if (header->getNamespace() == SpeechRecognizer::Recognize::NAMESPACE) {
        if (header->getName() == SpeechRecognizer::Recognize::NAME) {
            {
                QueueThreadBase::Lock held = mThread.lock();
                mSpeechEventId = header->getId();
            }
            Logger::log(Logger::INFO_LEVEL, kTag, "queueLoop: init vad\n");
            if (mVad) {
                // Each recognition starts the detector afresh with the same three settings.
                mVad->init(kVadTrailingSilenceMs, kVadMinSpeechMs, kVadEnergyThreshold);
            }
        } else if (header->getName() == SpeechRecognizer::RecognizeStreamFinished::NAME) {
            Logger::log(Logger::INFO_LEVEL, kTag, "queueLoop: release vad\n");
            if (mVad) {
                mVad->release();
            }
            if (mEncoder) {
                // An empty chunk with the last flag set makes the encoder give up what it still
                // holds. That tail has to precede the event's own text, which is sent at the end
                // of this method, or audio would follow the end of its stream.
                mEncoder->encode(std::make_shared<std::vector<uint8_t>>(), true);
                std::shared_ptr<std::vector<uint8_t>> tail = mEncoder->getOutput();
                if (tail) {
                    connection.send(WsData::fromBinary(tail));
                }
                Logger::log(Logger::INFO_LEVEL, kTag, "append eof\n");
            }
        }
    }
    // Rendered when it was queued; the cached text is only read here.
    const std::shared_ptr<std::string>& text = event->toJsonString();
    // An event without text counts as done and is not tried again. Otherwise the connection's
    // answer decides whether `queueLoop` puts it back.
    return !text || connection.send(WsData::fromEvent(event));
}

void EventManager::recordEvent(const std::shared_ptr<Event>& event) {
    const auto& header = event->getHeader();
    const std::string fullName = header->getFullName();
    // These events open no dialog. A Cancel carries the id of the recognition it ends, so
    // recording it would reopen the very dialog that `interrupt` has just removed.
    if (fullName == SpeechRecognizer::Cancel::FULL_NAME || fullName == System::Ack::FULL_NAME ||
        fullName == Settings::GlobalConfig::FULL_NAME || fullName == General::ContextUpdate::FULL_NAME) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "recordEvent: ignore %s\n", fullName.c_str());
        return;
    }
    const std::string& id = header->getId();
    QueueThreadBase::Lock held = mThread.lock();
    // `emplace` leaves an existing entry alone, so a repeated id keeps its first event unless the
    // stream end below replaces it.
    auto [it, inserted] = mDialogTable.emplace(id, event);
    if (!inserted) {
        if (fullName == SpeechRecognizer::RecognizeStreamFinished::FULL_NAME) {
            Logger::log(Logger::INFO_LEVEL, kTag,
                        "recordEvent: send RecognizeStreamFinished for eventId=%s\n", id.c_str());
            // The stream end shares the id of its Recognize and takes its place. `interrupt` looks
            // at the stored event's name, so after Recognize r1 and RecognizeStreamFinished r1 it
            // queues no Cancel for r1.
            it->second = event;
        } else {
            Logger::log(Logger::INFO_LEVEL, kTag, "recordEvent: duplicate eventId=%s\n", id.c_str());
        }
    }
    // Done for a repeated id too: after Recognize a, Synthesize b and Recognize a again, the
    // speech event is a.
    if (isSpeechName(fullName)) {
        mSpeechEventId = id;
        Logger::log(Logger::INFO_LEVEL, kTag, "recordEvent: record speech eventId=%s\n", id.c_str());
    }
}

// Instructions without a dialog id and permitted names pass at once; others pass only while their
// dialog is in the table. After `interrupt` or `clear`, late instructions of the old dialogs are
// therefore refused.
bool EventManager::process(const std::shared_ptr<Instruction>& instruction) {
    const auto& header = instruction->getHeader();
    if (!header->getDialogId().hasValue()) {
        Logger::log(Logger::INFO_LEVEL, kTag, "process: no dialog id %s, id=%s\n",
                    header->getFullName().c_str(), header->getId().c_str());
        return true;
    }
    const std::string fullName = header->getFullName();
    // Read without the mutex, since only the constructor writes to this set.
    if (mPermitted.count(fullName) != 0) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "process: %s is permitted\n", fullName.c_str());
        return true;
    }
    const std::string& dialogId = header->getDialogId().value();
    QueueThreadBase::Lock held = mThread.lock();
    auto it = mDialogTable.find(dialogId);
    if (it == mDialogTable.end()) {
        return false;
    }
    if (fullName == Dialog::Finish::FULL_NAME) {
        // The Finish itself still passes, and later instructions of the same dialog do not.
        // `dialogId` refers to the instruction's header and not to the erased entry, so it can
        // still be compared below.
        mDialogTable.erase(it);
        if (mSpeechEventId == dialogId) {
            Logger::log(Logger::INFO_LEVEL, kTag, "process: clear speech event id %s\n", dialogId.c_str());
            mSpeechEventId.clear();
        }
    }
    return true;
}

// True from the moment the thread records the event for sending, not from its posting, until a
// Finish, `interrupt` or `clear`.
bool EventManager::isActiveDialog(const std::string& eventId) {
    QueueThreadBase::Lock held = mThread.lock();
    return mDialogTable.count(eventId) != 0;
}

bool EventManager::isSpeechEvent(const std::shared_ptr<Event>& event) {
    return event && isSpeechName(event->getHeader()->getFullName());
}

// Returns a copy made under the mutex, so the caller can use it while another thread changes the
// id.
std::string EventManager::getSpeechEventId() {
    QueueThreadBase::Lock held = mThread.lock();
    return mSpeechEventId;
}

// The order matters: the queue is emptied first, so the cancels queued below survive, and the
// table last, because the loop reads the open dialogs from it. One hold of the mutex spans it all,
// so the thread sees the state before or after, not between.
void EventManager::interrupt() {
    Logger::log(Logger::INFO_LEVEL, kTag, "interrupt\n");
    {
        QueueThreadBase::Lock held = mThread.lock();
        auto& items = mThread.items(held);
        items.clear();
        mSpeechEventId.clear();
        for (const auto& [id, event] : mDialogTable) {
            const std::string fullName = event->getHeader()->getFullName();
            if (fullName != SpeechRecognizer::Recognize::FULL_NAME &&
                fullName != SpeechWakeup::Wakeup::FULL_NAME) {
                continue;
            }
            // The Cancel takes over the id of the event it ends. With r1 recognizing and s1
            // synthesizing, one Cancel for r1 is queued and both dialogs are closed.
            auto cancel = std::make_shared<Event>(
                std::make_shared<EventHeader>(SpeechRecognizer::Cancel::NAMESPACE,
                                              SpeechRecognizer::Cancel::NAME, event->getHeader()->getId()),
                std::make_shared<SpeechRecognizer::Cancel>());
            // Rendered before it is shared with the thread.
            if (!cancel->toJsonString() || !mThread.running(held)) {
                continue;
            }
            auto item = std::make_shared<UploadItem>();
            item->type = UPLOAD_EVENT;
            item->event = std::move(cancel);
            items.push_back(std::move(item));
            mThread.notifyAll();
            Logger::log(Logger::INFO_LEVEL, kTag, "interrupt: send Cancel for eventId=%s\n", id.c_str());
        }
        mDialogTable.clear();
    }
}

// Unlike `interrupt`, this queues no Cancel for the dialogs it forgets.
void EventManager::clear() {
    Logger::log(Logger::INFO_LEVEL, kTag, "clear\n");
    QueueThreadBase::Lock held = mThread.lock();
    mThread.items(held).clear();
    mDialogTable.clear();
    mSpeechEventId.clear();
}

// Only the unbroken run at the front is removed. From audio, stream end, raw audio, audio, the
// first two go and the last two stay, because the raw audio stops the loop.
void EventManager::removeUnfinishedAsr() {
    Logger::log(Logger::INFO_LEVEL, kTag, "removeUnfinishedAsr\n");
    QueueThreadBase::Lock held = mThread.lock();
    auto& items = mThread.items(held);
    while (!items.empty()) {
        // Fetched again on each pass, as `pop_front` destroys the element this reference names.
        const std::shared_ptr<UploadItem>& front = items.front();
        if (front->type == UPLOAD_DATA) {
            Logger::log(Logger::INFO_LEVEL, kTag, "removeUnfinishedAsr:pop UPLOAD_DATA\n");
        } else if (front->type == UPLOAD_EVENT && front->event &&
                   front->event->getHeader()->getFullName() ==
                       SpeechRecognizer::RecognizeStreamFinished::FULL_NAME) {
            Logger::log(Logger::INFO_LEVEL, kTag, "removeUnfinishedAsr:pop UPLOAD_EVENT\n");
        } else {
            break;
        }
        items.pop_front();
    }
}

}  // namespace yelm
