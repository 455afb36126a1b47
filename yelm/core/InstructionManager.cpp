/*
 * Takes received frames and errors off one queue, on a thread of its own, and turns them into host
 * callbacks. Both `post` overloads feed the queue; `queueLoop` takes one item at a time and
 * `process` picks the binary, error or text path by its type. The paths are linked by
 * `mSpeakDialogId`: an accepted Speak sets it, and later binary frames are attributed to that
 * dialog. The lock of `mThread` guards both the queue and this id. Between items the same loop
 * polls the timeout watchdog and, when a check fails, resets the dialog state and reconnects.
 */
#include "yelm/core/InstructionManager.h"

#include <exception>
#include <utility>

#include "yelm/base/Logger.h"
#include "yelm/core/Capability.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/EventManager.h"
#include "yelm/core/TimeoutManager.h"
#include "yelm/spec/General/GeneralPayloads.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerPayloads.h"
#include "yelm/spec/System/SystemPayloads.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "InstructM";
constexpr const char kAckTypePush[] = "Push";
constexpr const char kAckTypeInstruction[] = "Instruction";

// Instruction texts carry user text and tokens: a log line names the instruction, never its text.
int lengthOf(const std::string& text) {
    // The log formats print lengths with %d, which needs an int rather than a size_t.
    return static_cast<int>(text.size());
}

}  // namespace

InstructionManager::InstructionManager(EngineImpl* engine)
    : mEngine(engine), mThread(engine->getClockPtr(), kTag) {
    // Read before the thread starts, which reads it for every instruction.
    engine->getConfig()->getBool(YelmConfig::Connection::ENABLE_INSTRUCTION_ACK, mInstructionAck);
}

// The loop runs on a captured `this`, so the thread is released in the destructor body, while the
// members it uses still exist.
InstructionManager::~InstructionManager() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~InstructionManager\n");
    mThread.release();
    Logger::log(Logger::INFO_LEVEL, kTag, "~InstructionManager done\n");
}

void InstructionManager::start() {
    mThread.start(mEngine, [this]() { queueLoop(); });
}

void InstructionManager::release() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release\n");
    mThread.release();
    Logger::log(Logger::INFO_LEVEL, kTag, "release done\n");
}

// The error is wrapped as a queue item, so the host's error callback runs on the loop's thread and
// not on the caller's. A null error is ignored.
void InstructionManager::post(const std::shared_ptr<YelmError>& error) {
    if (!error) {
        return;
    }
    Logger::log(Logger::ERROR_LEVEL, kTag, "post: %d, %s\n", error->code, error->message.c_str());
    mThread.push(WsData::fromError(error), false);
}

void InstructionManager::post(const std::shared_ptr<WsData>& data) {
    if (!data) {
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "post: %s\n", data->type == WsDataType::TEXT ? "text" : "binary");
    mThread.push(data, false);
}

// Forgets only the speaking dialog; items already queued stay and are still processed. It takes
// the queue lock itself.
void InstructionManager::clear() {
    Logger::log(Logger::INFO_LEVEL, kTag, "clear\n");
    QueueThreadBase::Lock held = mThread.lock();
    mSpeakDialogId.clear();
}

// Returns a copy made under the lock, so the caller can go on using it after the id has changed.
std::string InstructionManager::speakDialogId() {
    QueueThreadBase::Lock held = mThread.lock();
    return mSpeakDialogId;
}

void InstructionManager::queueLoop() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: begin\n");
    TimeoutManager& watchdog = mEngine->getTimeoutManager();
    for (;;) {
        std::shared_ptr<WsData> item;
        {
            // The lock covers only taking the item. It must be released before `process`, which
            // locks again for the speaking dialog and may spend a long time in a host callback
            // while other threads want to post.
            QueueThreadBase::Lock held = mThread.lock();
            if (!mThread.running(held)) {
                break;
            }
            auto& items = mThread.items(held);
            if (!items.empty()) {
                item = std::move(items.front());
                items.pop_front();
            } else {
                // An item that arrives during the wait is not taken here but on the next pass.
                // This pass goes on with a null item, so an idle queue still reaches the timeout
                // check below.
                mThread.waitFor(held, kIdleWaitMs, [&items]() { return !items.empty(); });
            }
        }
        if (item) {
            process(item);
        }
        // Checked again because handling the item may have taken long: once the thread is being
        // stopped, no timeout check may start a reconnection.
        if (!mThread.running()) {
            break;
        }
        // The clears come before `reconnect`; done afterwards, they could wipe state that already
        // belongs to the new connection. The queue lock is not held here, as `clear` takes it.
        if (!watchdog.checkTimeout()) {
            Logger::log(Logger::INFO_LEVEL, kTag, "queueLoop: checkTimeout failed, start reconnection\n");
            watchdog.clear();
            mEngine->getEventManager().clear();
            clear();
            mEngine->getLongConnection().reconnect();
        }
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "queueLoop: end\n");
}

void InstructionManager::process(const std::shared_ptr<WsData>& item) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "process: WsDataType:%d\n", static_cast<int>(item->type));
    std::shared_ptr<Capability> found;
    // The instruction capability is required for every item type: without it an error is dropped
    // here too, before `processError` looks for the error capability.
    if (!mEngine->getCapability(InstructionCapability::NAME, found)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "process: no InstructionCapability\n");
        return;
    }
    if (!std::dynamic_pointer_cast<InstructionCapability>(found)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "process: InstructionCapability was not registered\n");
        return;
    }
    // A host callback that throws must not end the dispatcher: the item is dropped and the next one runs.
    try {
        switch (item->type) {
            case WsDataType::BINARY:
                processBinary(item);
                break;
            case WsDataType::ERROR:
                processError(item);
                break;
            case WsDataType::TEXT:
                processText(item);
                break;
        }
    } catch (const std::exception& e) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "process: exception %s\n", e.what());
    } catch (...) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "process: unknown exception\n");
    }
}

void InstructionManager::processBinary(const std::shared_ptr<WsData>& item) {
    if (!item->binary) {
        return;
    }
    // The frame is attributed to the remembered dialog. For example, after a Speak with dialog
    // "d1", frames are checked and tracked as "d1"; after FinishSpeakStream the id is empty, and a
    // later frame is checked under the empty id.
    const std::string speakId = speakDialogId();
    const int length = static_cast<int>(item->binary->size());
    if (!mEngine->getEventManager().isActiveDialog(speakId)) {
        Logger::log(Logger::WARN_LEVEL, kTag, "process: ignore binary for eventId=%s, length=%d\n",
                    speakId.c_str(), length);
        return;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "process: binary length=%d\n", length);
    mEngine->getTrackManager().trackTtsData2(speakId);
    auto capability = mEngine->findCapability<InstructionCapability>(InstructionCapability::NAME);
    if (capability) {
        capability->processBinary(item->binary->data(), length);
    }
    // Reported after the host callback has returned, and also when no capability was found.
    mEngine->getTimeoutManager().onBinary(speakId);
}

// An error goes straight to the host's error capability; the speaking dialog and the watchdog are
// left as they are.
void InstructionManager::processError(const std::shared_ptr<WsData>& item) {
    const std::shared_ptr<YelmError>& error = item->error;
    if (!error) {
        return;
    }
    std::shared_ptr<Capability> found;
    if (!mEngine->getCapability(ErrorCapability::NAME, found)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "process: error ignored code=%d, msg=\"%s\", eventId=%s\n",
                    error->code, error->message.c_str(), error->eventId ? error->eventId->c_str() : "null");
        return;
    }
    auto capability = std::dynamic_pointer_cast<ErrorCapability>(found);
    if (!capability) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "process: ErrorCapability is NULL\n");
        return;
    }
    capability->onError(error);
}

void InstructionManager::processText(const std::shared_ptr<WsData>& item) {
    if (!item->text) {
        return;
    }
    const std::string& text = *item->text;
    Logger::log(Logger::DEBUG_LEVEL, kTag, "process: text length=%d\n", lengthOf(text));
    // Built once: by the long connection when it read the frame, else here.
    std::shared_ptr<Instruction> instruction = item->instruction;
    if (!instruction && !buildInstructionFromString(text, instruction)) {
        Logger::log(Logger::ERROR_LEVEL, kTag,
                    "process: failed to build instruction from string, length=%d\n", lengthOf(text));
        return;
    }
    // Acknowledged before the event manager judges it, so an instruction that is refused below has
    // still been acknowledged.
    sendAck(instruction);

    ITrackManager& tracking = mEngine->getTrackManager();
    // Only an accepted instruction goes on to the watchdog and may change the speaking dialog, so
    // a refused Speak cannot redirect the audio that follows. Either way `trackI` is called for
    // it.
    if (!mEngine->getEventManager().process(instruction)) {
        tracking.trackI(instruction);
        Logger::log(Logger::WARN_LEVEL, kTag, "process: ignore instruction %s, id=%s, length=%d\n",
                    instruction->getHeader()->getFullName().c_str(),
                    instruction->getHeader()->getId().c_str(), lengthOf(text));
        return;
    }
    mEngine->getTimeoutManager().onInstruction(instruction);
    const auto& header = instruction->getHeader();
    const std::string fullName = header->getFullName();
    // Set before the host sees the Speak; as one thread handles the queue in turn, the next binary
    // frame finds the new id. A Speak without a dialog id leaves the previous one in place.
    if (fullName == SpeechSynthesizer::Speak::FULL_NAME && header->getDialogId().hasValue()) {
        QueueThreadBase::Lock held = mThread.lock();
        mSpeakDialogId = header->getDialogId().value();
    } else if (fullName == SpeechSynthesizer::FinishSpeakStream::FULL_NAME) {
        QueueThreadBase::Lock held = mThread.lock();
        mSpeakDialogId.clear();
    }
    tracking.trackI(instruction);

    // Heartbeats and exceptions end here, after the watchdog and tracking have seen them; the host
    // gets neither.
    if (fullName == System::Heartbeat::FULL_NAME) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "%s, no need pass to client\n", fullName.c_str());
        return;
    }
    if (fullName == System::Exception::FULL_NAME) {
        Logger::log(Logger::WARN_LEVEL, kTag, "get exception: %s, id=%s, length=%d\n", fullName.c_str(),
                    header->getId().c_str(), lengthOf(text));
        return;
    }
    auto capability = mEngine->findCapability<InstructionCapability>(InstructionCapability::NAME);
    if (!capability) {
        return;
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "client start process %s\n", fullName.c_str());
    // Runs on the loop's thread without the queue lock. Until the host returns, no further item is
    // handled and no timeout is checked.
    capability->process(instruction);
    Logger::log(Logger::INFO_LEVEL, kTag, "client process %s done\n", fullName.c_str());
}

void InstructionManager::sendAck(const std::shared_ptr<Instruction>& instruction) {
    if (!mInstructionAck) {
        return;
    }
    const auto& header = instruction->getHeader();
    const std::string fullName = header->getFullName();
    int vadType = 0;
    // Read for every instruction, unlike the acknowledgement switch, which is fixed at
    // construction.
    mEngine->getConfig()->getInt(YelmConfig::Asr::VAD_TYPE, vadType);
    if (vadType == YelmConfig::VAL_ASR_VAD_LOCAL && fullName == SpeechRecognizer::StopCapture::FULL_NAME) {
        return;  // the engine made it itself
    }
    // The acknowledgement is built as an event of the instruction's dialog, so without a dialog id
    // none is sent.
    if (!header->getDialogId().hasValue()) {
        return;
    }
    const std::string& dialogId = header->getDialogId().value();
    Logger::log(Logger::DEBUG_LEVEL, kTag, "send ack for %s %s, dialogId:%s\n", fullName.c_str(),
                header->getId().c_str(), dialogId.c_str());
    auto ack = std::make_shared<System::Ack>();
    // A ping is answered with the id and type from its payload, not its header: header id "h1"
    // with payload id "p1" gives an acknowledgement for "p1". If the payload is not a Ping the
    // cast gives null, and the header id is used with type "Instruction".
    auto ping = fullName == System::Ping::FULL_NAME
                    ? std::dynamic_pointer_cast<System::Ping>(instruction->getPayload())
                    : nullptr;
    if (ping) {
        ack->id = ping->id;
        ack->type = ping->type;
    } else {
        ack->id = header->getId();
        ack->type = fullName == General::Push::FULL_NAME ? kAckTypePush : kAckTypeInstruction;
    }
    std::shared_ptr<Event> event;
    // When the event cannot be built, the acknowledgement is skipped and the instruction is
    // processed all the same.
    if (buildEvent(ack, dialogId, event)) {
        mEngine->getEventManager().post(event);
    }
}

}  // namespace yelm
