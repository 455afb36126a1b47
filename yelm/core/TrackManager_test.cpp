#include "yelm/core/TrackManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/Nlp/NlpPayloads.h"
#include "yelm/spec/Settings/SettingsTypes.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerPayloads.h"
#include "yelm/spec/SpeechWakeup/SpeechWakeupPayloads.h"

namespace yelm {
namespace {

constexpr int64_t kStartMs = 1700000000000LL;
constexpr std::chrono::seconds kRealDeadline{20};
constexpr char kSentinelPrefix[] = "sentinel:";
// Threads of an engine without a long connection that wait on its clock: worker, event, instruction and
// tracking managers.
constexpr size_t kEngineThreads = 4;

// A clock whose time moves only by `advance`. Every timed wait ends when its condition holds, a release wakes
// it, or the time has been moved past its deadline. `awaitQuiet` waits (in real time, with a deadline) until
// every thread that uses the clock is in a timed wait; `settle` until every thread that a given `advance`
// woke has come back to its next timed wait, i.e. has finished the pass that the time step allowed. Tests
// move time in steps from quiet to quiet and look at the result of each step.
class StepClock : public Clock {
  public:
    // Thread -> number of waits it had entered when the step woke it.
    using Ticket = std::map<std::thread::id, uint64_t>;

    explicit StepClock(int64_t startMs) : mNow(startMs) {}

    int64_t nowMs() override { return mNow.load(); }

    bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cond, int64_t timeoutMs,
                 const std::function<bool()>& ready) override {
        if (timeoutMs <= 0) {
            return ready();
        }
        Waiter waiter{lock.mutex(), &cond, nowMs() + std::min(timeoutMs, kMaxWaitMs),
                      std::this_thread::get_id()};
        {
            std::lock_guard<std::mutex> guard(mMutex);
            ++mEntries[waiter.thread];
            mWaiters.push_back(&waiter);
        }
        mChanged.notify_all();
        cond.wait(lock, [&]() { return ready() || nowMs() >= waiter.deadline; });
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mWaiters.erase(std::find(mWaiters.begin(), mWaiters.end(), &waiter));
        }
        return ready();
    }

    void sleepMs(int64_t ms) override { advance(ms); }

    Ticket advance(int64_t ms) {
        Ticket woken;
        std::vector<Waiter> waiters;
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mNow.store(mNow.load() + ms);
            for (const Waiter* waiter : mWaiters) {
                waiters.push_back(*waiter);
                if (waiter->deadline <= mNow.load()) {
                    woken[waiter->thread] = mEntries[waiter->thread];
                }
            }
        }
        // Each waiter's own mutex is taken before it is notified, so one between its test and its wait cannot
        // miss the new time. Their mutexes outlive this call (they belong to the objects that wait).
        for (const Waiter& waiter : waiters) {
            { std::lock_guard<std::mutex> guard(*waiter.mutex); }
            waiter.cond->notify_all();
        }
        return woken;
    }

    // Every thread that has waited on this clock so far (at least `minThreads` of them) is waiting again.
    bool awaitQuiet(size_t minThreads) {
        std::unique_lock<std::mutex> guard(mMutex);
        return mChanged.wait_for(guard, kRealDeadline, [&]() {
            return mEntries.size() >= minThreads && mWaiters.size() == mEntries.size();
        });
    }

    bool settle(const Ticket& ticket) {
        std::unique_lock<std::mutex> guard(mMutex);
        return mChanged.wait_for(guard, kRealDeadline, [&]() {
            for (const auto& [thread, entries] : ticket) {
                if (mEntries[thread] <= entries) {
                    return false;
                }
            }
            return true;
        });
    }

  private:
    struct Waiter {
        std::mutex* mutex;
        std::condition_variable* cond;
        int64_t deadline;
        std::thread::id thread;
    };

    std::atomic<int64_t> mNow;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Waiter*> mWaiters;                 // GUARDED_BY(mMutex)
    std::map<std::thread::id, uint64_t> mEntries;  // GUARDED_BY(mMutex)
};

// The tracking capability as the host would register it: records every document with the time it came.
class RecordingTrackCapability : public TrackCapability {
  public:
    struct Upload {
        std::string text;
        int64_t atMs;
    };

    explicit RecordingTrackCapability(std::shared_ptr<Clock> clock) : mClock(std::move(clock)) {}

    void onEventTrack(const std::string& jsonText) override {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            hook = mHook;
        }
        if (hook) {
            hook();
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mUploads.push_back({jsonText, mClock->nowMs()});
        }
        mChanged.notify_all();
    }
    void loadTrackInfo() override {}

    // Runs on the tracking thread for each document, before it is recorded.
    void setHook(std::function<void()> hook) {
        std::lock_guard<std::mutex> lock(mMutex);
        mHook = std::move(hook);
    }

    // The upload documents (not the sentinels), parsed.
    std::vector<std::pair<Json::Value, int64_t>> documents() {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::pair<Json::Value, int64_t>> out;
        for (const Upload& upload : mUploads) {
            if (upload.text.rfind(kSentinelPrefix, 0) == 0) {
                continue;
            }
            Json::Value value;
            EXPECT_TRUE(TextUtils::parseJson(upload.text, value)) << upload.text;
            out.emplace_back(value, upload.atMs);
        }
        return out;
    }
    std::vector<std::string> texts() {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> out;
        for (const Upload& upload : mUploads) {
            out.push_back(upload.text);
        }
        return out;
    }
    bool waitForText(const std::string& text) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, kRealDeadline, [&]() {
            return std::any_of(mUploads.begin(), mUploads.end(),
                               [&](const Upload& upload) { return upload.text == text; });
        });
    }

  private:
    const std::shared_ptr<Clock> mClock;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Upload> mUploads;  // GUARDED_BY(mMutex)
    std::function<void()> mHook;   // GUARDED_BY(mMutex)
};

class FixedConnectionCapability : public ConnectionCapability {
  public:
    void onConnected() override {}
    void onDisconnected() override {}
    int getNetworkType() override { return 1; }
    void onLastPackageSend(const std::string&) override {}
    void getNetworkName(std::string&) override {}
    int getWifiSignalLevel() override { return 3; }
};

template <class T>
std::shared_ptr<Event> event(const std::string& id, std::shared_ptr<T> payload = std::make_shared<T>()) {
    std::shared_ptr<Event> out;
    EXPECT_TRUE(buildEvent(std::move(payload), id, out));
    return out;
}

std::shared_ptr<Event> wakeup(const std::string& id,
                              const char* recognizeFollowed /* "true", "false", null */) {
    auto payload = std::make_shared<SpeechWakeup::Wakeup>();
    if (recognizeFollowed != nullptr) {
        payload->recognize_followed.emplace(std::string(recognizeFollowed) == "true");
    }
    return event(id, payload);
}

// A received instruction from its frame text: `header` members after namespace and name, and the payload.
std::shared_ptr<Instruction> instruction(const std::string& ns, const std::string& name,
                                         const std::string& dialogId, const std::string& payload = "{}") {
    std::string header = R"({"namespace":")" + ns + R"(","name":")" + name + R"(","id":"i-1")";
    if (!dialogId.empty()) {
        header += R"(,"dialog_id":")" + dialogId + "\"";
    }
    std::shared_ptr<Instruction> out;
    EXPECT_TRUE(buildInstructionFromString(R"({"header":)" + header + R"(},"payload":)" + payload + "}", out))
        << ns << "." << name;
    return out;
}

class TrackManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { mConfig->setString(YelmConfig::Auth::CLIENT_ID, "client-1"); }

    void TearDown() override {
        mEngine.reset();
        if (HasFailure()) {
            // The tracking manager's own lines tell which pass went wrong.
            for (const std::string& line : mLog.lines()) {
                if (line.find("[TrackM]") != std::string::npos) {
                    fprintf(stderr, "%s\n", line.c_str());
                }
            }
        }
    }

    void makeEngine() {
        EngineComponents components;
        components.clock = mClock;
        components.makeTrackManager = [](EngineImpl& engine) -> std::unique_ptr<ITrackManager> {
            return std::make_unique<TrackManager>(&engine);
        };
        auto clientInfo = std::make_shared<Settings::ClientInfo>();
        clientInfo->device_id.emplace(std::string("device-1"));
        mEngine = EngineImpl::create(mConfig, clientInfo, 1, components);
        mEngine->registerCapability(mUploads);
        mEngine->registerCapability(std::make_shared<FixedConnectionCapability>());
        mTrack = dynamic_cast<TrackManager*>(&mEngine->getTrackManager());
        ASSERT_NE(mTrack, nullptr);
    }

    std::shared_ptr<TrackData> record(const std::string& id) {
        return mTrack->getTrackInfo()->getTrackData(id);
    }

    // Moves the time on by `stepMs` at a time, letting each step's passes finish, until `done` holds.
    bool stepUntil(const std::function<bool()>& done, int64_t stepMs = TrackManager::kIdleWaitMs,
                   int maxSteps = 200) {
        for (int i = 0; i < maxSteps && !done(); ++i) {
            if (!mClock->awaitQuiet(kEngineThreads) || !mClock->settle(mClock->advance(stepMs))) {
                return false;
            }
        }
        return done();
    }

    // Everything queued so far has been handled: the queue is first in, first out, and a new item also ends
    // the wait of a speech record.
    void drain() {
        const std::string sentinel = kSentinelPrefix + std::to_string(++mSentinels);
        mTrack->postLocalTrackInfo(sentinel);
        ASSERT_TRUE(mUploads->waitForText(sentinel));
    }

    testing::TestLogCapture mLog;
    std::shared_ptr<YelmConfig> mConfig = std::make_shared<YelmConfig>();
    std::shared_ptr<StepClock> mClock = std::make_shared<StepClock>(kStartMs);
    std::shared_ptr<RecordingTrackCapability> mUploads = std::make_shared<RecordingTrackCapability>(mClock);
    std::shared_ptr<EngineImpl> mEngine;
    TrackManager* mTrack = nullptr;
    int mSentinels = 0;
};

// One recognition from the event to its upload: every stamp of its steps, the application data merged in, and
// the upload once its wait for application data is over.
TEST_F(TrackManagerTest, SpeechRecordIsStampedMergedAndUploadedAfterItsWait) {
    mConfig->setInt(YelmConfig::Track::MAX_TRACK_DATA_NUM, 1);  // upload as soon as one is finished
    makeEngine();

    Json::Value expected;  // "timestamps" of the record
    int64_t at = kStartMs;
    auto next = [&](const char* name) {
        mClock->advance(1);  // below every wait's deadline: wakes nobody
        ++at;
        if (name != nullptr) {
            expected[name] = Json::Int64(at);
        }
    };

    mTrack->trackEvent(event<SpeechRecognizer::Recognize>("e1"));
    expected["v5.sdk.asr.send.recognizer.recognize.in"] = Json::Int64(at);
    next("v5.sdk.asr.send.recognizer.recognize.out");
    mTrack->trackEvent2(event<SpeechRecognizer::Recognize>("e1"));
    next("v5.sdk.asr.send.first.binary.in");
    mTrack->trackData();
    next("v5.sdk.asr.send.first.binary.out");
    mTrack->trackData2();
    next(nullptr);
    mTrack->trackData();
    next(nullptr);
    mTrack->trackData2();
    next("v5.sdk.asr.send.last.binary.in");
    mTrack->trackData();  // the third buffer's time stays
    next("v5.sdk.asr.send.last.binary.out");
    mTrack->trackData2();
    next("v5.sdk.asr.send.recognizer.recognizefinished.in");
    mTrack->trackEvent(event<SpeechRecognizer::RecognizeStreamFinished>("e1"));
    next("v5.sdk.asr.send.recognizer.recognizefinished.out");
    mTrack->trackEvent2(event<SpeechRecognizer::RecognizeStreamFinished>("e1"));

    const std::string emptyPartial = R"({"is_final":false,"results":[{"text":""}]})";
    const std::string partial = R"({"is_final":false,"results":[{"text":"ni"}]})";
    const std::string final =
        R"({"is_final":true,"results":[{"text":"你好","begin_offset":120,"end_offset":900}]})";
    next("v5.sdk.asr.recv.first.partial.in");
    mTrack->trackInstruction0(instruction("SpeechRecognizer", "RecognizeResult", "e1", emptyPartial));
    next("v5.sdk.asr.recv.first.partial.out");
    mTrack->trackI(instruction("SpeechRecognizer", "RecognizeResult", "e1", emptyPartial));
    next("v5.sdk.asr.recv.first.text.in");
    mTrack->trackInstruction0(instruction("SpeechRecognizer", "RecognizeResult", "e1", partial));
    next("v5.sdk.asr.recv.first.text.out");
    mTrack->trackI(instruction("SpeechRecognizer", "RecognizeResult", "e1", partial));
    next("v5.sdk.asr.recv.final.in");
    mTrack->trackInstruction0(instruction("SpeechRecognizer", "RecognizeResult", "e1", final));
    expected["v5.sdk.asr.start.talking.offset"] = 120;
    expected["v5.sdk.asr.finish.talking.offset"] = 900;
    expected["v5.sdk.asr.final.size"] = 2;  // characters, not bytes
    next("v5.sdk.asr.recv.final.out");
    mTrack->trackI(instruction("SpeechRecognizer", "RecognizeResult", "e1", final));

    const struct {
        const char* ns;
        const char* name;
        const char* payload;
        const char* in;
        const char* out;
    } replies[] = {
        {"Nlp", "StartAnswer", "{}", "v5.sdk.nlp.recv.startanswer.in", "v5.sdk.nlp.recv.startanswer.out"},
        {"SpeechSynthesizer", "Speak", R"({"text":"a","url":"https://x/a.mp3"})",
         "v5.sdk.nlp.recv.speak.url.in", "v5.sdk.nlp.recv.speak.url.out"},
        {"SpeechSynthesizer", "Speak", R"({"text":"b"})", "v5.sdk.nlp.recv.speak.stream.in",
         "v5.sdk.nlp.recv.speak.stream.out"},
        {"SpeechSynthesizer", "FinishSpeakStream", "{}", "v5.sdk.tts.recv.synthesizer.finishspeakstream.in",
         "v5.sdk.tts.recv.synthesizer.finishspeakstream.out"},
        {"Nlp", "FinishAnswer", "{}", "v5.sdk.nlp.recv.finishanswer.in", "v5.sdk.nlp.recv.finishanswer.out"},
        {"System", "TruncationNotification", R"({"received_bytes":1,"received_stream_finished":true})",
         "v5.sdk.asr.recv.system.truncationnotification.in",
         "v5.sdk.asr.recv.system.truncationnotification.out"},
    };
    for (const auto& reply : replies) {
        next(reply.in);
        mTrack->trackInstruction0(instruction(reply.ns, reply.name, "e1", reply.payload));
        next(reply.out);
        mTrack->trackI(instruction(reply.ns, reply.name, "e1", reply.payload));
    }
    // First-only stamps keep their first time.
    next(nullptr);
    mTrack->trackInstruction0(instruction("SpeechSynthesizer", "Speak", "e1", R"({"text":"c"})"));
    mTrack->trackInstruction0(instruction("SpeechRecognizer", "RecognizeResult", "e1", partial));
    next("v5.sdk.tts.recv.first.binary.in");
    mTrack->trackTtsData("e1");
    next(nullptr);
    mTrack->trackTtsData("e1");
    next("v5.sdk.tts.recv.first.binary.out");
    mTrack->trackTtsData2("e1");
    next("v5.sdk.dialog.finish.in");
    mTrack->trackInstruction0(instruction("Dialog", "Finish", "e1"));
    next("v5.sdk.dialog.finish.out");
    mTrack->trackI(instruction("Dialog", "Finish", "e1"));
    next(nullptr);
    mTrack->trackData();  // the dialogue is over: this audio belongs to no record
    mTrack->trackData2();

    Json::Value appData;
    appData["eventId"] = "e1";
    appData["timestamps"]["host.play"] = Json::Int64(kStartMs + 5000);
    appData["timestamps"]["host.bad"] = "not a number";  // skipped
    appData["timestamps"]["host.frac"] = 1.5;            // skipped
    appData["result"]["code"] = 0;
    EXPECT_TRUE(mTrack->trackAppData(appData));
    expected["host.play"] = Json::Int64(kStartMs + 5000);
    drain();
    EXPECT_FALSE(record("e1")->isFinished());
    EXPECT_TRUE(mUploads->documents().empty());

    ASSERT_TRUE(stepUntil([&]() { return !mUploads->documents().empty(); }));
    const auto documents = mUploads->documents();
    ASSERT_EQ(documents.size(), 1u);
    // Finished on the first look after 10 s; the step that reached it is 500 ms long.
    EXPECT_GT(documents[0].second, kStartMs + TrackManager::kMaxAppDataWaitMs);
    EXPECT_LE(documents[0].second,
              kStartMs + TrackManager::kMaxAppDataWaitMs + 2 * TrackManager::kIdleWaitMs);

    const Json::Value& upload = documents[0].first;
    EXPECT_EQ(upload["did"].asString(), "device-1");
    EXPECT_EQ(upload["app_id"].asString(), "client-1");
    EXPECT_EQ(upload["env"]["authmode"].asInt(), 1);
    ASSERT_EQ(upload["data"].size(), 1u);
    Json::Value expectedRecord;
    expectedRecord["type"] = "client.perf.log.keep-alive";
    expectedRecord["request.id"] = "e1";
    expectedRecord["request.cmd"] = "ASR";
    expectedRecord["network.wifi.signal.level"] = 3;
    expectedRecord["result"]["code"] = 0;
    expectedRecord["timestamps"] = expected;
    EXPECT_EQ(upload["data"][0], expectedRecord) << upload["data"][0].toStyledString();
    EXPECT_EQ(record("e1"), nullptr);

    // Its wait item finds the record collected.
    drain();
    EXPECT_TRUE(mLog.contains("speech, trackEvent:e1, SpeechRecognizer.Recognize"));
}

TEST_F(TrackManagerTest, CommandsOfTheThreeSpeechEvents) {
    makeEngine();
    mTrack->trackEvent(event<SpeechRecognizer::Recognize>("asr"));
    mTrack->trackEvent(event<SpeechSynthesizer::Synthesize>("tts"));
    mTrack->trackEvent(event<Nlp::Request>("nlp"));
    mTrack->trackEvent(event<SpeechRecognizer::Cancel>("other"));  // not tracked
    std::string cmd;
    for (const auto& [id, expected] :
         {std::pair<const char*, const char*>{"asr", "ASR"}, {"tts", "TTS"}, {"nlp", "NLP"}}) {
        ASSERT_NE(record(id), nullptr) << id;
        record(id)->get("request.cmd", cmd);
        EXPECT_EQ(cmd, expected);
        record(id)->get("network.wifi.signal.level", cmd);
        EXPECT_EQ(cmd, "3");
    }
    EXPECT_NE(record("asr")->getTimestamp("v5.sdk.asr.send.recognizer.recognize.in"), 0);
    EXPECT_EQ(record("tts")->getTimestamp("v5.sdk.asr.send.recognizer.recognize.in"), 0);
    EXPECT_EQ(record("other"), nullptr);

    // A speech event under an id that already has a record keeps that record.
    std::shared_ptr<TrackData> before = record("tts");
    mTrack->trackEvent(event<Nlp::Request>("tts"));
    EXPECT_EQ(record("tts"), before);
    before->get("request.cmd", cmd);
    EXPECT_EQ(cmd, "NLP");
}

TEST_F(TrackManagerTest, OneAudioBufferGetsOnlyTheFirstStamp) {
    makeEngine();
    mTrack->trackEvent(event<SpeechRecognizer::Recognize>("e1"));
    mClock->advance(1);
    mTrack->trackData();
    mTrack->trackData2();
    EXPECT_EQ(record("e1")->getTimestamp("v5.sdk.asr.send.first.binary.in"), kStartMs + 1);
    EXPECT_EQ(record("e1")->getTimestamp("v5.sdk.asr.send.first.binary.out"), kStartMs + 1);
    EXPECT_EQ(record("e1")->getTimestamp("v5.sdk.asr.send.last.binary.in"), 0);
    EXPECT_EQ(record("e1")->getTimestamp("v5.sdk.asr.send.last.binary.out"), 0);
}

TEST_F(TrackManagerTest, WakeupAudioGoesToTheAnnouncedRecordOnly) {
    makeEngine();
    mTrack->trackEvent(wakeup("w0", nullptr));
    mTrack->trackEvent(wakeup("w1", "false"));
    EXPECT_EQ(record("w0"), nullptr);
    EXPECT_EQ(record("w1"), nullptr);
    mTrack->trackData();  // no current audio id yet: nothing to stamp

    mTrack->trackEvent(wakeup("w2", "true"));
    ASSERT_NE(record("w2"), nullptr);
    for (int i = 1; i <= 3; ++i) {
        mClock->advance(1);
        mTrack->trackData();
        mTrack->trackData2();
    }
    // A wake-up that announces nothing leaves the current audio id where it was.
    mTrack->trackEvent(wakeup("w3", "false"));
    mClock->advance(1);
    mTrack->trackData();

    std::shared_ptr<TrackData> w2 = record("w2");
    EXPECT_EQ(w2->getTimestamp("v5.sdk.wakeup.send.first.binary.in"), kStartMs + 1);
    EXPECT_EQ(w2->getTimestamp("v5.sdk.wakeup.send.last.binary.in"), kStartMs + 4);
    EXPECT_EQ(w2->getTimestamp("v5.sdk.wakeup.send.first.binary.out"), kStartMs + 1);
    EXPECT_EQ(w2->getTimestamp("v5.sdk.wakeup.send.last.binary.out"), kStartMs + 3);
    EXPECT_EQ(w2->getTimestamp("v5.sdk.asr.send.first.binary.in"), 0);
    EXPECT_EQ(w2->getTimestamp("v5.sdk.asr.send.first.binary.out"), 0);
    std::string cmd = "preset";
    w2->get("request.cmd", cmd);
    EXPECT_EQ(cmd, "");  // a wake-up record carries no command
}

TEST_F(TrackManagerTest, InstructionsWithoutARecordChangeNothing) {
    makeEngine();
    mTrack->trackEvent(event<SpeechRecognizer::Recognize>("e1"));
    mTrack->trackInstruction0(instruction("Nlp", "StartAnswer", ""));
    mTrack->trackI(instruction("Nlp", "StartAnswer", ""));
    mTrack->trackInstruction0(instruction("Nlp", "StartAnswer", "unknown"));
    mTrack->trackI(instruction("Nlp", "StartAnswer", "unknown"));
    mTrack->trackTtsData("unknown");
    mTrack->trackTtsData2("unknown");
    mTrack->trackEvent2(event<SpeechRecognizer::Recognize>("unknown"));
    mTrack->trackEvent(event<SpeechRecognizer::RecognizeStreamFinished>("unknown"));
    mTrack->trackInstruction0(instruction("System", "CheckScreenUnlocked", "e1"));  // a name without stamps

    EXPECT_EQ(record("e1")->getTimestamp("v5.sdk.nlp.recv.startanswer.in"), 0);
    EXPECT_EQ(record("e1")->getTimestamp("v5.sdk.nlp.recv.startanswer.out"), 0);
    EXPECT_EQ(record("unknown"), nullptr);
    for (const char* line : {
             "trackInstruction0: Nlp.StartAnswer, no dialog id",
             "trackI: Nlp.StartAnswer, no dialog id",
             "trackInstruction0: Nlp.StartAnswer, unknown, track data not exited,, ignore",
             "trackI: Nlp.StartAnswer, unknown, track data not exsited,, ignore",
             "trackTtsData: unknown, track event not exited, ignore",
             "trackTtsData2: unknown, track event not exited, ignore",
             "trackEvent2: trackData is null, event:",
         }) {
        EXPECT_TRUE(mLog.contains(line)) << line;
    }
}

TEST_F(TrackManagerTest, ApplicationDataWithoutARecord) {
    makeEngine();
    mClock->advance(7);
    Json::Value anonymous;
    anonymous["timestamps"]["host.a"] = 11;
    anonymous["timestamps"]["host.b"] = Json::Value(Json::arrayValue);  // skipped
    anonymous["result"] = "done";
    mTrack->trackAppData(anonymous);
    drain();
    Json::Value unknown;
    unknown["eventId"] = "gone";
    unknown["result"] = 1;
    mTrack->trackAppData(unknown);
    Json::Value oddId;
    oddId["eventId"] = 5;  // names no record
    mTrack->trackAppData(oddId);
    mClock->advance(1);  // records without an event id are named by the millisecond
    Json::Value badTimestamps;
    badTimestamps["timestamps"] = "nope";  // no member is read; the thread goes on
    mTrack->trackAppData(badTimestamps);
    drain();

    const std::string id = "app_data_" + std::to_string(kStartMs + 7);
    ASSERT_NE(record(id), nullptr);
    EXPECT_EQ(record(id)->getTimestamp("host.a"), 11);
    EXPECT_EQ(record(id)->getTimestamp("host.b"), 0);
    std::string result;
    record(id)->get("result", result);
    EXPECT_EQ(result, "done");
    EXPECT_FALSE(record(id)->isFinished());  // never finished by a wait item
    EXPECT_TRUE(mLog.contains("TRACK_APP_DATA, emptyEventId"));
    EXPECT_TRUE(mLog.contains("trackData for gone not existed"));
    EXPECT_TRUE(mLog.contains("trackData for 5 not existed"));
}

// With fewer finished records than "track.max_track_data_num", the wait item's upload waits, and the idle
// passes upload after 20 of them.
TEST_F(TrackManagerTest, FewFinishedRecordsGoOutAfterTwentyIdlePasses) {
    makeEngine();
    mTrack->trackEvent(event<SpeechRecognizer::Recognize>("e1"));
    ASSERT_TRUE(stepUntil([&]() { return mLog.contains("postTrackInfo: wait more track data, 1/8"); }));
    ASSERT_TRUE(record("e1")->isFinished());
    const int64_t finishedAt = mClock->nowMs();
    EXPECT_TRUE(mUploads->documents().empty());

    ASSERT_TRUE(stepUntil([&]() { return !mUploads->documents().empty(); }));
    const auto documents = mUploads->documents();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_GE(documents[0].second - finishedAt,
              TrackManager::kIdlePassesBeforeUpload * TrackManager::kIdleWaitMs);
    EXPECT_LE(documents[0].second - finishedAt,
              (TrackManager::kIdlePassesBeforeUpload + 2) * TrackManager::kIdleWaitMs);
    EXPECT_TRUE(mLog.contains("queueLoop: waitLoop=20, track now"));
    EXPECT_EQ(documents[0].first["data"][0]["request.id"].asString(), "e1");
}

TEST_F(TrackManagerTest, ReleaseUploadsOpenRecordsWithFinishedOnes) {
    makeEngine();
    mTrack->trackEvent(event<SpeechRecognizer::Recognize>("e1"));
    mTrack->trackEvent(wakeup("w1", "true"));
    ASSERT_TRUE(stepUntil([&]() { return record("e1")->isFinished(); }));
    mTrack->trackEvent(event<Nlp::Request>("n1"));  // opened later, still waiting
    mTrack->release();

    const auto documents = mUploads->documents();
    ASSERT_EQ(documents.size(), 1u);
    std::vector<std::string> ids;
    for (const Json::Value& data : documents[0].first["data"]) {
        ids.push_back(data["request.id"].asString());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"e1", "n1", "w1"}));

    // Released: reports are ignored from now on; a second release only logs.
    mTrack->trackEvent(event<Nlp::Request>("late"));
    mTrack->postLocalTrackInfo("late");
    mTrack->release();
    EXPECT_EQ(mUploads->texts().size(), 1u);
}

TEST_F(TrackManagerTest, ReleaseWithoutAFinishedRecordUploadsNothing) {
    makeEngine();
    mTrack->trackEvent(event<Nlp::Request>("n1"));
    mTrack->release();
    EXPECT_TRUE(mUploads->texts().empty());
    EXPECT_TRUE(mLog.contains("queueLoop: end"));
    EXPECT_TRUE(mLog.contains("release done"));
}

TEST_F(TrackManagerTest, StoredDocumentsGoStraightToTheCapability) {
    makeEngine();
    mTrack->postLocalTrackInfo(R"({"data":[1]})");
    mTrack->postLocalTrackInfo(R"({"data":[2]})");
    drain();
    const std::vector<std::string> texts = mUploads->texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], R"({"data":[1]})");
    EXPECT_EQ(texts[1], R"({"data":[2]})");
}

// The capability calls release on the tracking thread (the host tearing down from a callback): that call must
// neither join its own thread nor stop it; the release from outside does.
TEST_F(TrackManagerTest, ReleaseOnTheTrackingThreadOnlyLogs) {
    makeEngine();
    std::atomic<bool> hookRan{false};
    TrackManager* track = mTrack;
    mUploads->setHook([track, &hookRan]() {
        track->release();
        hookRan = true;
    });
    drain();
    EXPECT_TRUE(hookRan.load());
    mUploads->setHook(nullptr);
    drain();  // still running
    mTrack->release();
}

TEST(TrackManagerDisabledTest, NothingRunsWithTrackingOff) {
    testing::TestLogCapture log;
    auto config = std::make_shared<YelmConfig>();
    config->setBool(YelmConfig::Track::ENABLE, false);
    auto clock = std::make_shared<StepClock>(kStartMs);
    auto uploads = std::make_shared<RecordingTrackCapability>(clock);
    EngineComponents components;
    components.clock = clock;
    components.makeTrackManager = [](EngineImpl& engine) -> std::unique_ptr<ITrackManager> {
        return std::make_unique<TrackManager>(&engine);
    };
    auto clientInfo = std::make_shared<Settings::ClientInfo>();
    clientInfo->device_id.emplace(std::string("device-1"));
    std::shared_ptr<EngineImpl> engine = EngineImpl::create(config, clientInfo, 1, components);
    engine->registerCapability(uploads);
    auto* track = dynamic_cast<TrackManager*>(&engine->getTrackManager());
    ASSERT_NE(track, nullptr);

    EXPECT_NE(track->getTrackInfo(), nullptr);
    track->trackEvent(event<SpeechRecognizer::Recognize>("e1"));
    EXPECT_EQ(track->getTrackInfo()->getTrackData("e1"), nullptr);
    EXPECT_FALSE(track->trackAppData(Json::Value(Json::objectValue)));
    track->postLocalTrackInfo("{}");
    EXPECT_FALSE(track->postTrackInfo(false, true));
    track->release();
    engine.reset();
    EXPECT_TRUE(uploads->texts().empty());
    for (const char* line :
         {"TrackManager: not enable", "postLocalTrackInfo:mEnableTrack=0", "postTrackInfo:mEnableTrack=0",
          "release:mEnableTrack=0", "~TrackManager:mEnableTrack=0"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    for (const std::string& line : log.lines()) {
        EXPECT_FALSE(line.find("[TrackM]") != std::string::npos &&
                     line.find("queueLoop") != std::string::npos)
            << line;
    }
}

}  // namespace
}  // namespace yelm
