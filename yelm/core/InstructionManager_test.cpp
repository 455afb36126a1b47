#include "yelm/core/InstructionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yelm/core/EngineTestDoubles.h"
#include "yelm/core/EventManager.h"
#include "yelm/core/ManualClock.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/core/TimeoutManager.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"
#include "yelm/spec/System/SystemPayloads.h"

namespace yelm {
namespace {

using testing::EngineBuilder;
using testing::FakeLongConnection;
using testing::instructionFrame;
using testing::pushFrame;
using testing::TestLogCapture;

class InstructionManagerTest : public ::testing::Test {
  protected:
    void startEngine() { engine = builder.started(); }
    InstructionManager& manager() { return engine->getInstructionManager(); }
    FakeLongConnection& connection() { return *builder.longConnection; }

    // Every item posted so far has been handled and every acknowledgement it queued has been sent.
    void flush() {
        const std::string id = "flush" + std::to_string(++mFlushes);
        manager().post(pushFrame(id));
        ASSERT_TRUE(builder.instructions->awaitInstruction("General.Push#" + id));
        std::shared_ptr<Event> marker;
        auto payload = std::make_shared<System::Ack>();
        payload->id = id;
        payload->type = "Marker";
        ASSERT_TRUE(buildEvent(payload, id, marker));
        engine->getEventManager().post(marker);
        ASSERT_TRUE(connection().awaitText("System.Ack", id));
    }

    // Opens a dialog: the event manager records an event when it sends it.
    void openDialog(const std::string& id) {
        std::shared_ptr<Event> event;
        ASSERT_TRUE(buildEvent(std::make_shared<SpeechRecognizer::Recognize>(), id, event));
        ASSERT_TRUE(engine->postEvent(event));
        ASSERT_TRUE(connection().awaitText("SpeechRecognizer.Recognize", id));
    }

    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine;

  private:
    int mFlushes = 0;
};

TEST_F(InstructionManagerTest, InstructionsWithADialogAreAcknowledgedBeforeThePermissionRule) {
    startEngine();
    struct Case {
        const char* ns;
        const char* name;
        const char* id;
        const char* dialog;
        const char* payload;
        const char* ackId;
        const char* ackType;
        bool delivered;
    };
    const Case cases[] = {
        {"General", "Push", "p1", "d1", R"({"instructions":[1]})", "p1", "Push", true},
        {"System", "Ping", "g1", "d2", R"({"id":"ping-7","type":"PING"})", "ping-7", "PING", false},
        {"Nlp", "StartAnswer", "n1", "d3", "{}", "n1", "Instruction", false},
    };
    for (const Case& c : cases) {
        manager().post(instructionFrame(c.ns, c.name, c.id, c.dialog, c.payload));
    }
    flush();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json::Value ack = connection().findSent("System.Ack", c.dialog);
        ASSERT_TRUE(ack.isObject()) << "no ack with header id " << c.dialog;
        Json::Value expected(Json::objectValue);
        expected["id"] = c.ackId;
        expected["type"] = c.ackType;
        EXPECT_EQ(ack["payload"], expected);
        EXPECT_FALSE(ack.isMember("context"));
        EXPECT_EQ(builder.instructions->received(std::string(c.ns) + "." + c.name + "#" + c.id), c.delivered);
    }
}

TEST_F(InstructionManagerTest, WithoutADialogNothingIsAcknowledgedAndEngineInstructionsStop) {
    TestLogCapture logs;
    startEngine();
    manager().post(pushFrame("p1"));
    manager().post(instructionFrame("Nlp", "StartAnswer", "n1", ""));
    manager().post(instructionFrame("System", "Heartbeat", "h1", ""));
    manager().post(instructionFrame("System", "Exception", "x1", "",
                                    R"({"code":500,"message":"boom","http_status_code":500})"));
    flush();
    EXPECT_TRUE(builder.instructions->received("General.Push#p1"));
    EXPECT_TRUE(builder.instructions->received("Nlp.StartAnswer#n1"));
    EXPECT_FALSE(builder.instructions->received("System.Heartbeat#h1"));
    EXPECT_FALSE(builder.instructions->received("System.Exception#x1"));
    EXPECT_TRUE(logs.contains("System.Heartbeat, no need pass to client"));
    EXPECT_TRUE(logs.contains("get exception: "));
    EXPECT_EQ(connection().countSent("System.Ack"), 1) << "only the flush marker";
}

TEST_F(InstructionManagerTest, HeartbeatsWithADialogAreAcknowledgedButStopInTheEngine) {
    startEngine();
    openDialog("r1");
    manager().post(instructionFrame("System", "Heartbeat", "h1", "r1"));
    flush();
    EXPECT_TRUE(connection().findSent("System.Ack", "r1").isObject());
    EXPECT_FALSE(builder.instructions->received("System.Heartbeat#h1"));
}

TEST_F(InstructionManagerTest, FramesThatDoNotBuildAreDroppedWithoutAck) {
    TestLogCapture logs;
    startEngine();
    manager().post(WsData::fromText(std::make_shared<const std::string>("not json")));
    manager().post(instructionFrame("Nowhere", "Unknown", "u1", "d1"));
    manager().post(instructionFrame("General", "Push", "p1", "d2", "{}"));  // "instructions" is required
    flush();
    EXPECT_TRUE(logs.contains("process: failed to build instruction from string, length=8"));
    EXPECT_EQ(connection().countSent("System.Ack"), 1) << "only the flush marker";
    EXPECT_FALSE(builder.instructions->received("General.Push#p1"));
}

TEST_F(InstructionManagerTest, InstructionTextsNeverReachTheLog) {
    const std::string secret = "planted-secret-7f3a";
    TestLogCapture logs;  // debug level
    startEngine();
    // Every path an instruction text takes: handed on, no dialog, not for an active dialog, an exception,
    // and a text that does not build.
    manager().post(
        instructionFrame("General", "Push", "p1", "", R"({"instructions":[{"text":")" + secret + R"("}]})"));
    manager().post(
        instructionFrame("Settings", "ConnectionChallenge", "c1", "",
                         R"({"challenge":"x","aes_token":")" + secret + R"(","token_expires_in":60})"));
    manager().post(
        instructionFrame("Nlp", "StartAnswer", "n1", "not-active", R"({"text":")" + secret + R"("})"));
    manager().post(instructionFrame("System", "Exception", "x1", "",
                                    R"({"code":500,"message":")" + secret + R"(","http_status_code":500})"));
    manager().post(WsData::fromText(std::make_shared<const std::string>("{\"header\":\"" + secret)));
    flush();
    EXPECT_TRUE(builder.instructions->received("General.Push#p1"));
    EXPECT_TRUE(logs.contains("get exception: System.Exception, id=x1")) << logs.all();
    EXPECT_EQ(logs.all().find(secret), std::string::npos) << logs.all();
}

TEST_F(InstructionManagerTest, StopCaptureIsAcknowledgedOnlyWithCloudVoiceDetection) {
    startEngine();
    builder.config->setInt(YelmConfig::Asr::VAD_TYPE, YelmConfig::VAL_ASR_VAD_LOCAL);
    manager().post(instructionFrame("SpeechRecognizer", "StopCapture", "s1", "local"));
    flush();
    builder.config->setInt(YelmConfig::Asr::VAD_TYPE, 0);  // read for every instruction
    manager().post(instructionFrame("SpeechRecognizer", "StopCapture", "s2", "cloud"));
    flush();
    EXPECT_FALSE(connection().findSent("System.Ack", "local").isObject());
    EXPECT_TRUE(connection().findSent("System.Ack", "cloud").isObject());
}

TEST_F(InstructionManagerTest, AcknowledgementsCanBeSwitchedOff) {
    builder.config->setBool(YelmConfig::Connection::ENABLE_INSTRUCTION_ACK, false);
    startEngine();
    manager().post(pushFrame("p1", "d1"));
    flush();
    EXPECT_TRUE(builder.instructions->received("General.Push#p1"));
    EXPECT_EQ(connection().countSent("System.Ack"), 1) << "only the flush marker";
}

TEST_F(InstructionManagerTest, DialogsOpenByEventsAndCloseWithDialogFinish) {
    startEngine();
    openDialog("r1");
    manager().post(instructionFrame("Nlp", "StartAnswer", "n1", "r1"));
    manager().post(instructionFrame("Dialog", "Finish", "f1", "r1"));
    manager().post(instructionFrame("Nlp", "StartAnswer", "n2", "r1"));
    manager().post(pushFrame("p1", "r1"));
    flush();
    EXPECT_TRUE(builder.instructions->received("Nlp.StartAnswer#n1"));
    EXPECT_TRUE(builder.instructions->received("Dialog.Finish#f1"));
    EXPECT_FALSE(builder.instructions->received("Nlp.StartAnswer#n2")) << "the dialog has finished";
    EXPECT_TRUE(builder.instructions->received("General.Push#p1")) << "a push needs no dialog";
}

TEST_F(InstructionManagerTest, AudioReachesTheHostOnlyWhileItsSpeechPlays) {
    testing::LogWatch logs;
    startEngine();
    openDialog("r1");
    auto audio = [](uint8_t tag) {
        return WsData::fromBinary(std::make_shared<const std::vector<uint8_t>>(4, tag));
    };
    manager().post(audio(1));
    manager().post(instructionFrame("SpeechSynthesizer", "Speak", "k1", "r1", R"({"text":"hi"})"));
    manager().post(audio(2));
    manager().post(instructionFrame("SpeechSynthesizer", "FinishSpeakStream", "k2", "r1"));
    manager().post(audio(3));
    flush();
    const auto binaries = builder.instructions->binaries.get();
    ASSERT_EQ(binaries.size(), 1u);
    EXPECT_EQ(binaries[0], std::vector<uint8_t>(4, 2));
    EXPECT_EQ(logs.count("process: ignore binary for eventId=, length=4"), 2);
}

TEST_F(InstructionManagerTest, ErrorsNeedAnInstructionCapability) {
    testing::LogWatch logs;
    struct Case {
        const char* label;
        bool instruction;
        bool error;
    };
    const Case cases[] = {{"both", true, true},
                          {"no instruction capability", false, true},
                          {"no error capability", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EngineBuilder b;
        std::shared_ptr<EngineImpl> e = b.make();
        if (c.instruction) {
            e->registerCapability(b.instructions);
        }
        if (c.error) {
            e->registerCapability(b.errors);
        }
        auto timeout = YelmError::create(YelmErrorCode::ASR_TIMEOUT, YelmErrorMessage::ASR_TIMEOUT, "e1");
        e->getInstructionManager().post(timeout);
        e->getInstructionManager().post(
            std::make_shared<YelmError>(YelmErrorCode::CONNECT_FAILED, "sdk connect failed"));
        if (c.instruction) {
            e->getInstructionManager().post(pushFrame("after"));
            ASSERT_TRUE(b.instructions->awaitInstruction("General.Push#after"));
        } else {
            ASSERT_TRUE(logs.awaitLine("process: no InstructionCapability", 2));
        }
        const auto errors = b.errors->errors.get();
        if (c.instruction && c.error) {
            ASSERT_EQ(errors.size(), 2u);
            EXPECT_EQ(errors[0], timeout) << "shared, not copied";
            EXPECT_EQ(errors[1]->code, YelmErrorCode::CONNECT_FAILED);
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
    EXPECT_TRUE(logs.contains("process: no InstructionCapability"));
    EXPECT_TRUE(logs.contains("process: error ignored code=50010004, msg=\"ASR timeout\", eventId=e1"));
    EXPECT_TRUE(
        logs.contains("process: error ignored code=40010006, msg=\"sdk connect failed\", eventId=null"));
}

// The long connection hands over the instruction it built while reading the frame: that very object reaches
// the host and is acknowledged, and the text is not parsed again.
TEST_F(InstructionManagerTest, AnInstructionBuiltOnReceiptIsHandledWithoutASecondParse) {
    startEngine();
    const std::shared_ptr<WsData> frame = pushFrame("once", "d-once");
    std::shared_ptr<Instruction> built;
    ASSERT_TRUE(buildInstructionFromString(*frame->text, built));
    std::shared_ptr<Instruction> handled;
    builder.instructions->onProcess = [&handled](const std::shared_ptr<Instruction>& i) { handled = i; };
    // A text that would not build shows that nobody parses it: the built instruction is what counts.
    manager().post(WsData::fromText(std::make_shared<const std::string>("not json"), built));
    ASSERT_TRUE(builder.instructions->awaitInstruction("General.Push#once"));
    EXPECT_EQ(handled, built);
    ASSERT_TRUE(connection().awaitText("System.Ack", "d-once"));
    builder.instructions->onProcess = nullptr;
}

TEST(InstructionManagerTimeout, ATimedOutRequestReachesTheHostAndReconnects) {
    // Fake time for the watchdog, real time for the thread's half-second checks.
    auto clock = std::make_shared<testing::ManualClock>(1700000000000LL, false);
    EngineBuilder builder;
    builder.clock = clock;
    std::shared_ptr<EngineImpl> engine = builder.started();
    std::shared_ptr<Event> event;
    ASSERT_TRUE(buildEvent(std::make_shared<SpeechRecognizer::Recognize>(), "r1", event));
    ASSERT_TRUE(engine->postEvent(event));
    ASSERT_TRUE(builder.longConnection->awaitText("SpeechRecognizer.Recognize", "r1"));
    ASSERT_EQ(engine->getTimeoutManager().size(), 1u);

    clock->advance(5001);
    ASSERT_TRUE(builder.errors->awaitCode(YelmErrorCode::ASR_TIMEOUT));
    const auto error = builder.errors->errors.get().front();
    EXPECT_EQ(error->message, "ASR timeout");
    EXPECT_EQ(*error->eventId, "r1");
    ASSERT_TRUE(builder.longConnection->state.waitFor(
        [](const FakeLongConnection::State& s) { return s.reconnects >= 1; }));
    EXPECT_EQ(engine->getTimeoutManager().size(), 0u);
    EXPECT_FALSE(engine->getEventManager().isActiveDialog("r1")) << "the dialog state is cleared";
    EXPECT_EQ(builder.errors->errors.get().size(), 1u) << "reported once";
}

}  // namespace
}  // namespace yelm
