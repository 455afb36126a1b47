/*
 * These tests drive the manager mostly through a whole engine built on a fake long connection, and
 * judge it by the frames that connection collects. The manager sends on its own thread, so a test
 * first waits for a frame, a log line or a pending wait and only then compares. Fakes for the
 * encoder and the detector leave visible marks of each call, and a manual clock replaces real time
 * where idle waits matter. The groups cover the order of events, the audio path, the dialog table
 * and the keep-alive limit.
 */
#include "yelm/core/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/core/EngineTestDoubles.h"
#include "yelm/core/ManualClock.h"
#include "yelm/core/TimeoutManager.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/Nlp/NlpPayloads.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerPayloads.h"
#include "yelm/spec/System/SystemPayloads.h"

namespace yelm {
namespace {

using testing::EngineBuilder;
using testing::FakeLongConnection;
using testing::LogWatch;
using testing::ManualClock;
using testing::Watched;

using Bytes = std::vector<uint8_t>;

// The payload stays default-constructed, so a test that needs fields set builds its event by hand.
// A failed build is reported, but the function still returns the pointer.
template <class T>
std::shared_ptr<Event> makeEvent(const std::string& id) {
    std::shared_ptr<Event> event;
    EXPECT_TRUE(buildEvent(std::make_shared<T>(), id, event));
    return event;
}

std::shared_ptr<Bytes> bytes(std::initializer_list<uint8_t> values) {
    return std::make_shared<Bytes>(values);
}

// Marks what it encodes: 0xEE before each chunk, a lone 0xEF for the flush.
class FakeEncoder : public IAudioEncoder {
  public:
    int init() override {
        ++inits;
        return 0;
    }
    // {5, 6} gives {0xEE, 5, 6}, and an empty last chunk gives {0xEF}. The marks show in the sent
    // frames whether a chunk passed the encoder and where the flush happened.
    int encode(const std::shared_ptr<Bytes>& data, bool last) override {
        auto out = std::make_shared<Bytes>();
        if (last && data->empty()) {
            out->push_back(0xEF);
        } else {
            out->push_back(0xEE);
            out->insert(out->end(), data->begin(), data->end());
        }
        // A new buffer for each call, so a later chunk does not alter the output an earlier frame
        // may still hold.
        mOutput = out;
        return 0;
    }
    std::shared_ptr<Bytes> getOutput() override { return mOutput; }
    int inits = 0;

  private:
    std::shared_ptr<Bytes> mOutput;
};

// Reports the end of speech on its `speakOn`-th chunk of a recognition.
class FakeVad : public IVad {
  public:
    // The threshold is logged times ten as an integer, which keeps one decimal place: 4.0 becomes
    // 40.
    bool init(int trailingSilenceMs, int minSpeechMs, float energyThreshold) override {
        calls.update([&](std::vector<std::string>& v) {
            v.push_back("init " + std::to_string(trailingSilenceMs) + " " + std::to_string(minSpeechMs) +
                        " " + std::to_string(static_cast<int>(energyThreshold * 10)));
        });
        // Counting starts again with each recognition, so `speakOn` is relative to the latest
        // `init`.
        mChunks = 0;
        return true;
    }
    bool isSpeak(const uint8_t* /*data*/, int length) override {
        calls.update([&](std::vector<std::string>& v) { v.push_back("chunk " + std::to_string(length)); });
        // Equality makes this true once per `init`: with the default of 2, the first chunk gives
        // false, the second true and a third false again.
        return ++mChunks == speakOn;
    }
    void release() override {
        calls.update([](std::vector<std::string>& v) { v.push_back("release"); });
    }
    int speakOn = 2;
    // Written on the manager's thread and read by the test's, hence the watched wrapper where
    // `mChunks` is a plain int.
    Watched<std::vector<std::string>> calls;

  private:
    int mChunks = 0;  // event manager thread only
};

// Keeps the order of sending and leaves out the text frames, so audio can be compared as one list.
std::vector<Bytes> sentBinaries(FakeLongConnection& connection) {
    std::vector<Bytes> out;
    for (const auto& data : connection.state.get().sent) {
        if (data->type == WsDataType::BINARY) {
            out.push_back(*data->binary);
        }
    }
    return out;
}

// Satisfied by n or more frames. A test that forbids extra ones has to compare the frames
// themselves afterwards.
bool awaitSentCount(FakeLongConnection& connection, size_t n) {
    return connection.state.waitFor([n](const FakeLongConnection::State& s) { return s.sent.size() >= n; });
}

// An event the connection did not take waits at the queue's front for the next try: out once, in order.
TEST(EventManagerEvents, ARefusedEventIsSentOnceAndInOrderLater) {
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.started();
    ASSERT_TRUE(engine->isAvailable());
    // Both refusals fall on e1, because a refused event returns to the front and is tried again
    // before e2 gets its turn.
    builder.longConnection->state.update([](FakeLongConnection::State& s) { s.refuseSends = 2; });
    ASSERT_TRUE(engine->postEvent(makeEvent<Nlp::Request>("e1")));
    ASSERT_TRUE(engine->postEvent(makeEvent<Nlp::Request>("e2")));
    // Waiting for e2 is enough, since e1 has to leave the queue before it.
    ASSERT_TRUE(builder.longConnection->awaitText("Nlp.Request", "e2"));
    std::vector<std::string> ids;
    for (const std::string& text : builder.longConnection->texts()) {
        Json::Value json;
        ASSERT_TRUE(TextUtils::text2json(text, json));
        ids.push_back(json["header"]["id"].asString());
    }
    // Comparing the whole list catches a repeated e1 as well as a wrong order.
    EXPECT_EQ(ids, (std::vector<std::string>{"e1", "e2"}));
    engine->release();
}

// The frame handed to the connection carries the event it was rendered from, so the sender logs and tracks
// that event without parsing the text back.
TEST(EventManagerEvents, TheSentFrameCarriesItsEvent) {
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.started();
    const std::shared_ptr<Event> event = makeEvent<Nlp::Request>("e1");
    ASSERT_TRUE(engine->postEvent(event));
    ASSERT_TRUE(awaitSentCount(*builder.longConnection, 1));
    const std::shared_ptr<WsData> frame = builder.longConnection->state.get().sent.front();
    // Both comparisons are between shared pointers, so an equal copy of the event or of its text
    // would fail.
    EXPECT_EQ(frame->event, event);
    EXPECT_EQ(frame->text, event->toJsonString()) << "the cached rendering itself, not a copy";
    engine->release();
}

// No idle wait ends by time here: the event goes out only because a state change ended the wait.
TEST(EventManagerEvents, AUsableConnectionEndsTheIdleWait) {
    auto clock = std::make_shared<ManualClock>();
    EngineBuilder builder;
    builder.clock = clock;
    std::shared_ptr<EngineImpl> engine = builder.make();
    engine->registerCapability(builder.instructions);
    // The connection does not open when asked, so `start` returns false and the engine is not yet
    // available.
    builder.longConnection->state.update([](FakeLongConnection::State& s) { s.openConnects = false; });
    EXPECT_FALSE(engine->start());
    EXPECT_FALSE(engine->isAvailable());
    // Handed straight to the manager, so it is queued although the engine is not available.
    engine->getEventManager().post(makeEvent<Nlp::Request>("e1"));

    // The connection that kept trying after the start came up.
    builder.longConnection->setConnected(true);
    // This call makes the engine available and wakes the manager's thread; with the clock standing
    // still, the 500 ms backstop cannot do it instead.
    engine->onConnectionUsable();
    EXPECT_TRUE(engine->isAvailable());
    ASSERT_TRUE(builder.longConnection->awaitText("Nlp.Request", "e1"));

    builder.longConnection->setConnected(false);
    // The second round starts from an available engine that lost its connection: the post is still
    // accepted, and the event waits for the next usable connection.
    ASSERT_TRUE(engine->postEvent(makeEvent<Nlp::Request>("e2")));
    builder.longConnection->setConnected(true);
    engine->onConnectionUsable();
    ASSERT_TRUE(builder.longConnection->awaitText("Nlp.Request", "e2"));
    engine->release();
    // A late report from the connection must not revive the engine.
    engine->onConnectionUsable();
    EXPECT_FALSE(engine->isAvailable()) << "a released engine stays released";
}

TEST(EventManagerAudio, RawAudioSkipsTheEncoderAndSurvivesTheReconnectionCleanUp) {
    EngineBuilder builder;
    builder.config->setString(YelmConfig::Asr::Format::CODEC, CODEC_OPUS);
    auto encoder = std::make_shared<FakeEncoder>();
    builder.components.makeAudioEncoder = [encoder](EngineImpl&) { return encoder; };
    std::shared_ptr<EngineImpl> engine = builder.make();
    // The encoder is set up when the manager is constructed, before the engine starts.
    EXPECT_EQ(encoder->inits, 1);

    // Not started: everything waits in the queue.
    EventManager& manager = engine->getEventManager();
    // The queue becomes audio 1, stream end r0, raw 2, audio 3. The clean-up takes the first two
    // and stops at the raw chunk, so audio 3 behind it stays although its type could be dropped.
    manager.postData(bytes({1}));
    manager.post(makeEvent<SpeechRecognizer::RecognizeStreamFinished>("r0"));
    manager.postRawData(bytes({2}));
    manager.postData(bytes({3}));
    manager.removeUnfinishedAsr();

    engine->registerCapability(builder.instructions);
    ASSERT_TRUE(engine->start());
    ASSERT_TRUE(awaitSentCount(*builder.longConnection, 2));
    // Raw 2 goes out bare, while audio 3 carries the encoder's mark.
    EXPECT_EQ(sentBinaries(*builder.longConnection), (std::vector<Bytes>{{2}, {0xEE, 3}}));
    // No text frame at all: the stream end was removed together with the audio before it.
    EXPECT_TRUE(builder.longConnection->texts().empty());
}

TEST(EventManagerAudio, StreamEndSendsTheEncoderTailBeforeTheEventText) {
    EngineBuilder builder;
    builder.config->setString(YelmConfig::Asr::Format::CODEC, CODEC_OPUS);
    builder.components.makeAudioEncoder = [](EngineImpl&) { return std::make_shared<FakeEncoder>(); };
    std::shared_ptr<EngineImpl> engine = builder.started();
    const uint8_t chunk[2] = {5, 6};
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechRecognizer::Recognize>("r1")));
    ASSERT_TRUE(engine->postData(chunk, 2));
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechRecognizer::RecognizeStreamFinished>("r1")));
    // Four frames from three posts: the Recognize text, the encoded chunk, the encoder's tail and
    // the text of the stream end. The tail is the extra one.
    ASSERT_TRUE(awaitSentCount(*builder.longConnection, 4));

    const auto sent = builder.longConnection->state.get().sent;
    // The type is asserted before the text is dereferenced, so a wrong frame ends the test with a
    // failure and not with a crash.
    ASSERT_EQ(sent[0]->type, WsDataType::TEXT);
    EXPECT_NE(sent[0]->text->find("\"Recognize\""), std::string::npos);
    EXPECT_EQ(*sent[1]->binary, (Bytes{0xEE, 5, 6}));
    EXPECT_EQ(*sent[2]->binary, (Bytes{0xEF}));
    ASSERT_EQ(sent[3]->type, WsDataType::TEXT);
    EXPECT_NE(sent[3]->text->find("\"RecognizeStreamFinished\""), std::string::npos);
}

TEST(EventManagerAudio, LocalVoiceDetectionEndsTheCaptureItself) {
    EngineBuilder builder;
    builder.config->setInt(YelmConfig::Asr::VAD_TYPE, YelmConfig::VAL_ASR_VAD_LOCAL);
    auto vad = std::make_shared<FakeVad>();
    builder.components.makeVad = [vad]() { return vad; };
    std::shared_ptr<EngineImpl> engine = builder.started();
    const uint8_t chunk[3] = {1, 2, 3};

    ASSERT_TRUE(engine->postData(chunk, 3));  // no recognition yet: not fed to the detector
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechRecognizer::Recognize>("r1")));
    ASSERT_TRUE(engine->postData(chunk, 3));
    ASSERT_TRUE(engine->postData(chunk, 3));
    // Finding the prefix with `rfind` at position 0 is a starts-with test. The part after the # is
    // the instruction's generated id, which differs on every run.
    ASSERT_TRUE(builder.instructions->instructions.waitFor([](const std::vector<std::string>& v) {
        return !v.empty() && v[0].rfind("SpeechRecognizer.StopCapture#", 0) == 0;
    }));
    // Three chunks were posted but only two appear, both after `init`: the first came before any
    // recognition.
    EXPECT_EQ(vad->calls.get(), (std::vector<std::string>{"init 600 200 40", "chunk 3", "chunk 3"}));
    // The generated id can be checked only by its length, 32 characters.
    EXPECT_EQ(builder.instructions->instructions.get()[0].size(),
              std::string("SpeechRecognizer.StopCapture#").size() + 32);

    // The engine's own stop is not acknowledged.
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechRecognizer::RecognizeStreamFinished>("r1")));
    ASSERT_TRUE(builder.longConnection->awaitText("SpeechRecognizer.RecognizeStreamFinished"));
    EXPECT_EQ(builder.longConnection->countSent("System.Ack"), 0);
    // `sendEvent` releases the detector before it sends the text awaited above, so this call is
    // already recorded here.
    EXPECT_EQ(vad->calls.get().back(), "release");
}

TEST(EventManagerAudio, AudioEncodedByTheClientNeedsNoDetectorOrEncoder) {
    EngineBuilder builder;
    builder.config->setBool(YelmConfig::Asr::Opus::ENCODE_BY_CLIENT, true);
    builder.config->setInt(YelmConfig::Asr::VAD_TYPE, YelmConfig::VAL_ASR_VAD_LOCAL);
    builder.config->setString(YelmConfig::Asr::Format::CODEC, CODEC_OPUS);
    // Counts the calls of both factories. The settings ask for a detector and an encoder alike,
    // and encoding by the client overrules both.
    int made = 0;
    builder.components.makeVad = [&made]() {
        ++made;
        return std::make_shared<FakeVad>();
    };
    builder.components.makeAudioEncoder = [&made](EngineImpl&) {
        ++made;
        return std::make_shared<FakeEncoder>();
    };
    std::shared_ptr<EngineImpl> engine = builder.started();
    // Can be checked without waiting, as the manager would have called the factories in its
    // constructor.
    EXPECT_EQ(made, 0);
    const uint8_t chunk[2] = {7, 8};
    ASSERT_TRUE(engine->postData(chunk, 2));
    ASSERT_TRUE(awaitSentCount(*builder.longConnection, 1));
    // The bytes leave exactly as posted, although the codec is Opus.
    EXPECT_EQ(sentBinaries(*builder.longConnection), (std::vector<Bytes>{{7, 8}}));
}

TEST(EventManagerDialogs, InterruptCancelsOpenRecognitionsOnly) {
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.started();
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechRecognizer::Recognize>("r1")));
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechSynthesizer::Synthesize>("s1")));
    // Events are recorded before they are sent and leave in order, so once s1 is out both dialogs
    // are in the table.
    ASSERT_TRUE(builder.longConnection->awaitText("SpeechSynthesizer.Synthesize", "s1"));
    // The later speech event wins: s1 replaced r1.
    EXPECT_EQ(engine->getEventManager().getSpeechEventId(), "s1");
    EXPECT_EQ(engine->getTimeoutManager().size(), 2u);

    engine->interrupt();
    EXPECT_EQ(engine->getTimeoutManager().size(), 0u);
    EXPECT_EQ(engine->getEventManager().getSpeechEventId(), "");
    ASSERT_TRUE(builder.longConnection->awaitText("SpeechRecognizer.Cancel", "r1"));
    // A marker sent after the cancels. The queue keeps its order, so once the marker is out every
    // Cancel from the interrupt is out too, and the count of one below is final.
    auto marker = std::make_shared<System::Ack>();
    marker->id = "m";
    marker->type = "Marker";
    std::shared_ptr<Event> event;
    ASSERT_TRUE(buildEvent(marker, "m1", event));
    ASSERT_TRUE(engine->postEvent(event));
    ASSERT_TRUE(builder.longConnection->awaitText("System.Ack", "m1"));
    EXPECT_EQ(builder.longConnection->countSent("SpeechRecognizer.Cancel"), 1);
    EXPECT_FALSE(engine->getEventManager().isActiveDialog("r1"));
    EXPECT_FALSE(engine->getEventManager().isActiveDialog("s1"));
}

// The second "a" is a duplicate in the dialog table, yet it is still sent, which makes three
// frames, and it takes the speech event back from "b".
TEST(EventManagerDialogs, ARepeatedRecognitionIdBecomesTheSpeechEvent) {
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine = builder.started();
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechRecognizer::Recognize>("a")));
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechSynthesizer::Synthesize>("b")));
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechRecognizer::Recognize>("a")));
    ASSERT_TRUE(builder.longConnection->state.waitFor(
        [](const FakeLongConnection::State& s) { return s.sent.size() == 3; }));
    EXPECT_EQ(engine->getEventManager().getSpeechEventId(), "a");
    EXPECT_TRUE(engine->getEventManager().isActiveDialog("a"));
    EXPECT_TRUE(engine->getEventManager().isActiveDialog("b"));
}

class KeepAliveTest : public ::testing::Test {
  protected:
    // The clock and both settings are in place before `started` builds the engine, because the
    // manager reads its configuration only in its constructor.
    KeepAliveTest() {
        builder.clock = clock;
        // The half-second idle polls run on real time; the keep-alive limit is the test's.
        clock->setManualWaitsFrom(1000);
        builder.config->setInt(YelmConfig::Connection::KEEP_ALIVE_TYPE, 1);
        builder.config->setInt(YelmConfig::Connection::MAX_SHORTLY_ALIVE_TIME, 900);
        engine = builder.started();
    }
    // Declared ahead of the builder and the engine, so it is destroyed after them.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    EngineBuilder builder;
    std::shared_ptr<EngineImpl> engine;
};

TEST_F(KeepAliveTest, AnIdleConnectionIsDroppedAndTheNextEventAsksForItAgain) {
    // Created first, so that it is already listening when the thread logs the timeout.
    LogWatch logs;
    // The thread has to be inside its wait before time moves. If the clock advanced earlier, the
    // idle start would be read afterwards and the measured time would be 0 seconds.
    ASSERT_TRUE(clock->awaitPendingWait(900 * 1000));
    clock->advance(900 * 1000);
    ASSERT_TRUE(builder.longConnection->state.waitFor(
        [](const FakeLongConnection::State& s) { return s.disconnects == 1; }));
    EXPECT_TRUE(logs.awaitLine("checkKeepAliveTimeout:timeout, 900 >= 900, disconnect"));

    builder.longConnection->state.update([](FakeLongConnection::State& s) { s.reconnectConnects = true; });
    // The connection is down at this point, so the post itself asks for the reconnection, exactly
    // once, and the event waits in the queue until the connection is back.
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechRecognizer::Recognize>("r1")));
    EXPECT_TRUE(logs.contains("postEvent: ws is disconnect, reconnect now"));
    EXPECT_EQ(builder.longConnection->state.get().reconnects, 1);
    // The thread sees the connection back after its idle wait.
    ASSERT_TRUE(builder.longConnection->awaitText("SpeechRecognizer.Recognize", "r1"));
}

TEST_F(KeepAliveTest, TrafficWithinTheLimitKeepsTheConnection) {
    ASSERT_TRUE(clock->awaitPendingWait(900 * 1000));
    // One second short of the limit. The post ends the wait, the thread measures 899 against 900
    // and keeps the connection.
    clock->advance(899 * 1000);
    ASSERT_TRUE(engine->postEvent(makeEvent<SpeechRecognizer::Recognize>("r1")));
    ASSERT_TRUE(builder.longConnection->awaitText("SpeechRecognizer.Recognize", "r1"));
    // A new idle stretch starts with the next wait.
    ASSERT_TRUE(clock->awaitPendingWait(900 * 1000));
    EXPECT_EQ(builder.longConnection->state.get().disconnects, 0);
}

}  // namespace
}  // namespace yelm
