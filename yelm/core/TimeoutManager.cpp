#include "yelm/core/TimeoutManager.h"

#include <utility>

#include "yelm/base/Logger.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/InstructionManager.h"
#include "yelm/spec/Dialog/DialogPayloads.h"
#include "yelm/spec/Event.h"
#include "yelm/spec/Execution/ExecutionPayloads.h"
#include "yelm/spec/Instruction.h"
#include "yelm/spec/Nlp/NlpPayloads.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerPayloads.h"
#include "yelm/spec/System/SystemPayloads.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "TimeoutM";
// A limit whose key is missing counts this many seconds.
constexpr int kMissingLimitSeconds = 5;

// An "Execution.RequestControl" context of the event disables speech synthesis.
bool ttsDisabled(const Event& event) {
    for (const std::shared_ptr<Context>& context : event.getContexts()) {
        if (!context || context->getHeader()->getFullName() != Execution::RequestControl::FULL_NAME) {
            continue;
        }
        auto control = std::dynamic_pointer_cast<Execution::RequestControl>(context->getPayload());
        if (!control) {
            continue;
        }
        const Execution::DisabledType tts = Execution::disabledTypeFromString("TTS");
        for (Execution::DisabledType type : control->disabled) {
            if (type == tts) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TimeoutManager::TimeoutManager(EngineImpl* engine)
    : TimeoutManager(engine->getConfig(), engine->getClockPtr(), [engine](std::shared_ptr<YelmError> error) {
          engine->getInstructionManager().post(error);
      }) {}

TimeoutManager::TimeoutManager(std::shared_ptr<YelmConfig> config, std::shared_ptr<Clock> clock,
                               PostError postError)
    : mConfig(std::move(config)), mClock(std::move(clock)), mPostError(std::move(postError)) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "TimeoutManager\n");
}

TimeoutManager::~TimeoutManager() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~TimeoutManager\n");
}

std::shared_ptr<TimeoutManager::EventWrapper> TimeoutManager::createWrapper(
    const std::shared_ptr<Event>& event, int64_t now) {
    const std::string fullName = event->getHeader()->getFullName();
    auto wrapper = std::make_shared<EventWrapper>();
    wrapper->nlpStart = now;
    wrapper->asrStart = now;
    wrapper->ttsStart = now;
    wrapper->event = event;
    if (fullName == SpeechRecognizer::Recognize::FULL_NAME) {
        wrapper->nlpDone = true;
        wrapper->ttsDone = ttsDisabled(*event);
    } else if (fullName == SpeechSynthesizer::Synthesize::FULL_NAME) {
        wrapper->asrDone = true;
        wrapper->nlpDone = true;
    } else if (fullName == Nlp::Request::FULL_NAME) {
        wrapper->asrDone = true;
        wrapper->ttsDone = ttsDisabled(*event);
    } else {
        return nullptr;
    }
    return wrapper;
}

void TimeoutManager::addEvent(const std::shared_ptr<Event>& event) {
    if (!event) {
        return;
    }
    std::shared_ptr<EventWrapper> wrapper = createWrapper(event, mClock->nowMs());
    if (!wrapper) {
        return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.emplace(event->getHeader()->getId(), std::move(wrapper));
}

void TimeoutManager::onInstruction(const std::shared_ptr<Instruction>& instruction) {
    if (!instruction || !instruction->getHeader()->getDialogId().hasValue()) {
        return;
    }
    const std::string& dialogId = instruction->getHeader()->getDialogId().value();
    const std::string fullName = instruction->getHeader()->getFullName();
    const int64_t now = mClock->nowMs();
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mEvents.find(dialogId);
    if (it == mEvents.end()) {
        return;
    }
    EventWrapper& watch = *it->second;
    if (fullName == SpeechRecognizer::RecognizeResult::FULL_NAME) {
        auto result = std::dynamic_pointer_cast<SpeechRecognizer::RecognizeResult>(instruction->getPayload());
        watch.asrDone = result && result->is_final;
        watch.asrStart = now;
        watch.ttsStart = now;
    } else if (fullName == System::Heartbeat::FULL_NAME) {
        watch.asrStart = now;
        watch.ttsStart = now;
    } else if (fullName == SpeechSynthesizer::FinishSpeakStream::FULL_NAME) {
        watch.ttsDone = true;
    } else if (fullName == Dialog::Finish::FULL_NAME) {
        mEvents.erase(it);
    }
}

void TimeoutManager::onBinary(const std::string& dialogId) {
    const int64_t now = mClock->nowMs();
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mEvents.find(dialogId);
    if (it != mEvents.end()) {
        it->second->ttsStart = now;
    }
}

int TimeoutManager::limitSeconds(const char* key) const {
    int seconds = kMissingLimitSeconds;
    mConfig->getInt(key, seconds);
    return seconds;
}

bool TimeoutManager::checkTimeout() {
    std::shared_ptr<YelmError> error;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const int64_t now = mClock->nowMs();
        for (const auto& [id, watch] : mEvents) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "checkTimeout: event(%s) \n", id.c_str());
            int limit = 0;
            if (!watch->asrDone && (limit = limitSeconds(YelmConfig::Asr::RECV_TIMEOUT)) >= 1 &&
                watch->asrStart + int64_t{limit} * 1000 < now) {
                Logger::log(Logger::ERROR_LEVEL, kTag, "checkTimeout: event(%s) asr timeout\n", id.c_str());
                error = YelmError::create(YelmErrorCode::ASR_TIMEOUT, YelmErrorMessage::ASR_TIMEOUT, id);
            } else if (!watch->ttsDone && (limit = limitSeconds(YelmConfig::Tts::RECV_TIMEOUT)) >= 1 &&
                       watch->ttsStart + int64_t{limit} * 1000 < now) {
                Logger::log(Logger::ERROR_LEVEL, kTag, "checkTimeout: event(%s) tts timeout\n", id.c_str());
                error = YelmError::create(YelmErrorCode::TTS_TIMEOUT, YelmErrorMessage::TTS_TIMEOUT, id);
            } else if (!watch->nlpDone && (limit = limitSeconds(YelmConfig::Nlp::RECV_TIMEOUT)) >= 1 &&
                       watch->nlpStart + int64_t{limit} * 1000 < now) {
                Logger::log(Logger::ERROR_LEVEL, kTag, "checkTimeout: event(%s) nlp timeout\n", id.c_str());
                error = YelmError::create(YelmErrorCode::NLP_TIMEOUT, YelmErrorMessage::NLP_TIMEOUT, id);
            }
            if (error) {
                break;
            }
        }
    }
    if (!error) {
        return true;
    }
    // Posted outside the mutex: the instruction manager's mutex is never taken inside this one.
    if (mPostError) {
        mPostError(std::move(error));
    }
    return false;
}

void TimeoutManager::clear() {
    Logger::log(Logger::INFO_LEVEL, kTag, "clear\n");
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.clear();
}

size_t TimeoutManager::size() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents.size();
}

}  // namespace yelm
