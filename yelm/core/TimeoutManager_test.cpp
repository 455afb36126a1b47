#include "yelm/core/TimeoutManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "yelm/core/ManualClock.h"
#include "yelm/spec/Execution/ExecutionPayloads.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/System/SystemPayloads.h"

namespace yelm {
namespace {

using testing::ManualClock;

// The watchdog looks at names and contexts only, so any payload will do.
std::shared_ptr<Event> event(const std::string& ns, const std::string& name, const std::string& id,
                             std::vector<Execution::DisabledType> disabled = {}, bool withControl = false) {
    auto out = std::make_shared<Event>(std::make_shared<EventHeader>(ns, name, id),
                                       std::make_shared<System::AudioStore>());
    if (withControl || !disabled.empty()) {
        auto control = std::make_shared<Execution::RequestControl>();
        control->disabled = std::move(disabled);
        out->addContext(
            std::make_shared<Context>(std::make_shared<ContextHeader>(Execution::RequestControl::NAMESPACE,
                                                                      Execution::RequestControl::NAME),
                                      control));
    }
    return out;
}

const auto kNlp = Execution::disabledTypeFromString("NLP");
const auto kTts = Execution::disabledTypeFromString("TTS");

std::shared_ptr<Instruction> instruction(const std::string& ns, const std::string& name,
                                         const std::string& dialogId, const std::string& payload = "{}") {
    const std::string text = "{\"header\":{\"namespace\":\"" + ns + "\",\"name\":\"" + name +
                             "\",\"id\":\"i\",\"dialog_id\":\"" + dialogId + "\"},\"payload\":" + payload +
                             "}";
    std::shared_ptr<Instruction> out;
    EXPECT_TRUE(buildInstructionFromString(text, out)) << text;
    return out;
}

class TimeoutManagerTest : public ::testing::Test {
  protected:
    TimeoutManagerTest()
        : clock(std::make_shared<ManualClock>()),
          watchdog(config, clock, [this](std::shared_ptr<YelmError> error) { posted.push_back(error); }) {}

    // Checks once and answers the code posted by that check (0: none).
    int check() {
        const size_t before = posted.size();
        const bool ok = watchdog.checkTimeout();
        EXPECT_EQ(ok, posted.size() == before);
        return ok ? 0 : posted.back()->code;
    }

    std::shared_ptr<YelmConfig> config = std::make_shared<YelmConfig>();
    std::shared_ptr<ManualClock> clock;
    std::vector<std::shared_ptr<YelmError>> posted;
    TimeoutManager watchdog;
};

TEST_F(TimeoutManagerTest, EachWatchedEventTimesOutWithItsError) {
    struct Case {
        const char* ns;
        const char* name;
        int64_t quietMs;  // just past the limit that runs out first
        int code;
        const char* message;
    };
    // Defaults: recognition 5 s, synthesis 5 s, dialogue 10 s.
    const Case cases[] = {
        {"SpeechRecognizer", "Recognize", 5001, YelmErrorCode::ASR_TIMEOUT, "ASR timeout"},
        {"SpeechSynthesizer", "Synthesize", 5001, YelmErrorCode::TTS_TIMEOUT, "TTS timeout"},
        // Recognition is done for a dialogue request: synthesis (5 s) runs out before dialogue (10 s).
        {"Nlp", "Request", 5001, YelmErrorCode::TTS_TIMEOUT, "TTS timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watchdog.clear();
        watchdog.addEvent(event(c.ns, c.name, "e1"));
        clock->advance(c.quietMs - 1);
        EXPECT_EQ(check(), 0) << "the limit itself is not yet a time-out";
        clock->advance(1);
        ASSERT_EQ(check(), c.code);
        EXPECT_EQ(posted.back()->message, c.message);
        ASSERT_TRUE(posted.back()->eventId.has_value());
        EXPECT_EQ(*posted.back()->eventId, "e1");
        // The watch stays until the caller clears it, so the next check reports again.
        EXPECT_EQ(check(), c.code);
    }
}

TEST_F(TimeoutManagerTest, OtherEventsAreNotWatched) {
    watchdog.addEvent(event("System", "Ack", "a"));
    watchdog.addEvent(event("SpeechRecognizer", "RecognizeStreamFinished", "b"));
    clock->advance(3600 * 1000);
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(watchdog.size(), 0u);
}

TEST_F(TimeoutManagerTest, DialogueWithTtsDisabledTimesOutAsNlp) {
    watchdog.addEvent(event("Nlp", "Request", "e1", {kTts}));
    clock->advance(10000);
    EXPECT_EQ(check(), 0);
    clock->advance(1);
    EXPECT_EQ(check(), YelmErrorCode::NLP_TIMEOUT);
}

TEST_F(TimeoutManagerTest, NlpDisabledDoesNotSwitchTheDialogueTimerOff) {
    watchdog.addEvent(event("Nlp", "Request", "e1", {kNlp, kTts}));
    clock->advance(10001);
    EXPECT_EQ(check(), YelmErrorCode::NLP_TIMEOUT);
}

TEST_F(TimeoutManagerTest, FinalResultStartsTheSynthesisWaitUnlessTtsIsDisabled) {
    watchdog.addEvent(event("SpeechRecognizer", "Recognize", "on"));
    watchdog.addEvent(event("SpeechRecognizer", "Recognize", "off", {kTts}));
    clock->advance(4000);
    const std::string final = "{\"is_final\":true,\"results\":[{\"text\":\"hi\"}]}";
    watchdog.onInstruction(instruction("SpeechRecognizer", "RecognizeResult", "on", final));
    watchdog.onInstruction(instruction("SpeechRecognizer", "RecognizeResult", "off", final));
    clock->advance(5000);
    EXPECT_EQ(check(), 0) << "synthesis waits 5 s from the result";
    clock->advance(1);
    ASSERT_EQ(check(), YelmErrorCode::TTS_TIMEOUT);
    EXPECT_EQ(*posted.back()->eventId, "on");

    // Without the watch that timed out, the one with synthesis disabled never runs out.
    watchdog.clear();
    watchdog.addEvent(event("SpeechRecognizer", "Recognize", "off", {kTts}));
    watchdog.onInstruction(instruction("SpeechRecognizer", "RecognizeResult", "off", final));
    clock->advance(3600 * 1000);
    EXPECT_EQ(check(), 0);
}

TEST_F(TimeoutManagerTest, PartialResultsAndHeartbeatsKeepTheRecognitionAlive) {
    watchdog.addEvent(event("SpeechRecognizer", "Recognize", "e1"));
    const std::string partial = "{\"is_final\":false,\"results\":[]}";
    for (int i = 0; i < 3; ++i) {
        clock->advance(4000);
        watchdog.onInstruction(instruction("SpeechRecognizer", "RecognizeResult", "e1", partial));
        clock->advance(4000);
        watchdog.onInstruction(instruction("System", "Heartbeat", "e1"));
        EXPECT_EQ(check(), 0);
    }
    clock->advance(5001);
    EXPECT_EQ(check(), YelmErrorCode::ASR_TIMEOUT);
}

TEST_F(TimeoutManagerTest, HeartbeatsNeverMoveTheDialogueTimer) {
    config->setInt(YelmConfig::Tts::RECV_TIMEOUT, 0);
    watchdog.addEvent(event("Nlp", "Request", "e1"));
    for (int i = 0; i < 5; ++i) {
        clock->advance(2000);
        watchdog.onInstruction(instruction("System", "Heartbeat", "e1"));
    }
    clock->advance(1);
    EXPECT_EQ(check(), YelmErrorCode::NLP_TIMEOUT);
}

TEST_F(TimeoutManagerTest, SynthesisAudioAndItsEnd) {
    watchdog.addEvent(event("SpeechSynthesizer", "Synthesize", "e1"));
    clock->advance(4000);
    watchdog.onBinary("e1");
    watchdog.onBinary("other");
    clock->advance(4000);
    EXPECT_EQ(check(), 0);
    watchdog.onInstruction(instruction("SpeechSynthesizer", "FinishSpeakStream", "e1"));
    clock->advance(3600 * 1000);
    EXPECT_EQ(check(), 0);
}

TEST_F(TimeoutManagerTest, DialogFinishEndsTheWatch) {
    watchdog.addEvent(event("Nlp", "Request", "e1"));
    watchdog.onInstruction(instruction("Dialog", "Finish", "e1"));
    EXPECT_EQ(watchdog.size(), 0u);
    clock->advance(3600 * 1000);
    EXPECT_EQ(check(), 0);
}

TEST_F(TimeoutManagerTest, LimitsFromTheConfiguration) {
    // 0 switches a timer off; a key that does not hold a number counts 5 s.
    config->setInt(YelmConfig::Asr::RECV_TIMEOUT, 0);
    config->setString(YelmConfig::Tts::RECV_TIMEOUT, "seven");
    watchdog.addEvent(event("SpeechRecognizer", "Recognize", "e1"));
    clock->advance(5000);
    EXPECT_EQ(check(), 0);
    clock->advance(1);
    EXPECT_EQ(check(), YelmErrorCode::TTS_TIMEOUT);

    // Read at every check: a larger limit set meanwhile holds.
    config->setInt(YelmConfig::Tts::RECV_TIMEOUT, 60);
    EXPECT_EQ(check(), 0);
}

TEST_F(TimeoutManagerTest, OneErrorPerCheckSmallestIdFirst) {
    watchdog.addEvent(event("SpeechRecognizer", "Recognize", "b"));
    watchdog.addEvent(event("SpeechRecognizer", "Recognize", "a"));
    clock->advance(5001);
    ASSERT_EQ(check(), YelmErrorCode::ASR_TIMEOUT);
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(*posted.back()->eventId, "a");
}

TEST_F(TimeoutManagerTest, RepostedIdKeepsTheFirstTimers) {
    watchdog.addEvent(event("SpeechRecognizer", "Recognize", "e1"));
    clock->advance(4000);
    watchdog.addEvent(event("SpeechRecognizer", "Recognize", "e1"));
    clock->advance(1001);
    EXPECT_EQ(check(), YelmErrorCode::ASR_TIMEOUT);
}

}  // namespace
}  // namespace yelm
