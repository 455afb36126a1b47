#include "push/YelmEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "Sources/testing/PipeTestSupport.h"
#include "account/proto/push_request.pb.h"
#include "push/HostLogCallback.h"
#include "push/PushClientEventCounter.h"
#include "push/PushHostTestSupport.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/spec/MessageBuilder.h"

namespace {

using push_testing::DebugCapture;
using push_testing::FakeEngine;
using push_testing::FakeEngineFactory;
using push_testing::ScopedTempDir;
using testing_support::RecvWithin;
using testing_support::ScopedPipeDir;

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(std::filesystem::u8path(path), std::ios::trunc) << text;
}

EngineStartParams Params(const std::string& token = "AT-1", const std::string& device = "D1",
                         int64_t lifetime = 3600) {
    EngineStartParams params;
    params.accessToken = token;
    params.deviceId = device;
    params.lifetimeSeconds = lifetime;
    return params;
}

std::shared_ptr<yelm::Instruction> InstructionFrom(const std::string& text) {
    std::shared_ptr<yelm::Instruction> instruction = yelm::buildInstructionFromString(text);
    EXPECT_TRUE(instruction) << text;
    return instruction;
}

class YelmEngineTest : public ::testing::Test {
  protected:
    void TearDown() override {
        yelm::Logger::setHooker(nullptr);
        yelm::Logger::setLevel(yelm::Logger::INFO_LEVEL);
    }

    std::unique_ptr<YelmEngine> MakeHost(YelmEngine::FanOutFactory fanOut = nullptr,
                                         const std::string& hostDirectory = std::string()) {
        YelmEngine::Options options;
        options.hostDirectory = hostDirectory.empty() ? mHostDir.Path() : hostDirectory;
        options.storageDirectory = mStoreDir.Path();
        options.makeEngine = mEngines.Factory();
        options.makeFanOut = fanOut ? std::move(fanOut) : [this] {
            ++mFanOuts;
            return nullptr;
        };
        return std::make_unique<YelmEngine>(std::move(options));
    }

    ScopedTempDir mHostDir;
    ScopedTempDir mStoreDir;
    FakeEngineFactory mEngines;
    int mFanOuts = 0;
};

// The fan-out factory above returns null for tests that only count; initEngine must then not crash.
TEST_F(YelmEngineTest, ConfigFileSetsEnvironmentAndLogSwitchOnlyFromValuesItCanRead) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // read in turn by successive starts; "" = no file
        int env;
        bool log;
    };
    const std::vector<Case> cases = {
        {"preview4test and log", {R"({"env": "preview4test", "log": true})"}, 3, true},
        {"preview", {R"({"env": "preview"})"}, 1, false},
        {"a number is not an environment", {R"({"env": 1})"}, 0, false},
        {"a non-zero number switches the log on", {R"({"env": "preview", "log": 2})"}, 1, true},
        {"a line comment swallows the rest", {"{\"env\": \"preview\", // note\n\"log\": true}"}, 0, false},
        {"a root that is not an object", {R"(["preview"])"}, 0, false},
        {"a null root ends the reading", {R"({"env": "preview4test", "log": true})", "null"}, 3, true},
        {"an unreadable env ends the reading", {R"({"env": ["preview"], "log": true})"}, 0, false},
        {"an unreadable log keeps the env", {R"({"env": "preview", "log": "yes"})"}, 1, false},
        {"no file", {""}, 0, false},
        {"an unknown env keeps the earlier one",
         {R"({"env": "preview4test", "log": true})", R"({"env": "x"})"},
         3,
         false},
        {"an unparsable file keeps both", {R"({"env": "preview", "log": true})", "{"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mEngines.startResults = {false};
        std::unique_ptr<YelmEngine> host = MakeHost();
        const std::string path = mHostDir.Path() + "/config.json";
        for (const std::string& file : c.files) {
            std::remove(path.c_str());
            if (!file.empty()) {
                WriteFile(path, file);
            }
            host->initEngine(Params());
        }
        EXPECT_EQ(host->EnvironmentNumber(), c.env);
        EXPECT_EQ(host->LogSwitch(), c.log);
        int configured = -1;
        ASSERT_TRUE(mEngines.Record(mEngines.Count() - 1).config->getInt("yelm.env", configured));
        EXPECT_EQ(configured, c.env);
        EXPECT_EQ(mEngines.Record(mEngines.Count() - 1).hooked, c.log);
        yelm::Logger::setHooker(nullptr);
    }
}

// The host directory may have any name (its path is UTF-8 on every system).
TEST_F(YelmEngineTest, ConfigFileIsReadInADirectoryOfAnyName) {
    ScopedTempDir hostDir("orvane-h\xc3\xb6st-\xe4\xb8\xad");
    ASSERT_FALSE(hostDir.Path().empty());
    WriteFile(hostDir.Path() + "/config.json", R"({"env": "preview"})");
    mEngines.startResults = {false};
    std::unique_ptr<YelmEngine> host = MakeHost(nullptr, hostDir.Path());
    host->initEngine(Params());
    EXPECT_EQ(host->EnvironmentNumber(), 1);
}

TEST_F(YelmEngineTest, LogSwitchOpensANewEngineLogFileAtDebugLevel) {
    WriteFile(mHostDir.Path() + "/config.json", R"({"env": "preview4test", "log": true})");
    std::unique_ptr<YelmEngine> host = MakeHost();
    EXPECT_TRUE(host->initEngine(Params("AT-1", "device-42")));
    EXPECT_EQ(yelm::Logger::getLevel(), yelm::Logger::DEBUG_LEVEL);
    std::vector<std::string> logs;
    for (const auto& entry : std::filesystem::directory_iterator(mHostDir.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("yelm_service-", 0) == 0) {
            logs.push_back(entry.path().string());
        }
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(std::regex_match(std::filesystem::path(logs[0]).filename().string(),
                                 std::regex(R"(yelm_service-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.log)")));
    EXPECT_EQ(push_testing::PrivateFileFault(logs[0]), "");
    yelm::Logger::setHooker(nullptr);  // closes the file
    std::ifstream in(logs[0]);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, ::testing::HasSubstr("[custom]---YelmEngine"));
    EXPECT_THAT(text, ::testing::HasSubstr("initEngine, result: 1"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("AT-1"))) << "the access token is never logged";
}

TEST_F(YelmEngineTest, BuildFillsConfigurationClientInformationAndCapabilitiesInOrder) {
    yelm::DeploymentSettings::install(
        std::make_shared<yelm::DeploymentSettings>(yelm::DeploymentSettings::parse(
            R"({"oauth": {"client_id": "123456789012345678", "client_secret": "S3CRET",
            "auth_code": "A1_0123456789ABCDEF0123456789ABCDEF", "redirect_url": "https://x.example/auth_cb"}})",
            false)));
    std::unique_ptr<YelmEngine> host = MakeHost();
    ASSERT_TRUE(host->initEngine(Params("AT-1", "D-7", 5400)));
    const push_testing::EngineRecord r = mEngines.Record(0);
    EXPECT_EQ(r.authType, 1);
    EXPECT_EQ(r.capabilities,
              (std::vector<std::string>{"InstructionCapability", "AuthCabability", "StorageCapability",
                                        "ConnectionCapability", "ErrorCapability"}));
    EXPECT_EQ(r.starts, 1);
    ASSERT_TRUE(r.clientInfo->device_id.hasValue());
    EXPECT_EQ(r.clientInfo->device_id.value(), "D-7");
    ASSERT_TRUE(r.clientInfo->engine_id.hasValue());
    EXPECT_TRUE(std::regex_match(r.clientInfo->engine_id.value(), std::regex(R"(main_\d{1,10})")))
        << r.clientInfo->engine_id.value();
    ASSERT_TRUE(r.clientInfo->capabilities_version.hasValue());
    EXPECT_EQ(r.clientInfo->capabilities_version.value(), 13);
    EXPECT_FALSE(r.clientInfo->udid.hasValue());

    const std::vector<std::pair<const char*, int>> ints = {
        {"yelm.env", 0}, {"asr.vad_type", 0}, {"asr.recv_timeout", 10}, {"tts.recv_timeout", 10}};
    for (const auto& [key, expected] : ints) {
        int value = -1;
        EXPECT_TRUE(r.config->getInt(key, value)) << key;
        EXPECT_EQ(value, expected) << key;
    }
    const std::vector<std::pair<const char*, bool>> bools = {
        {"asr.enable_timeout", false},
        {"connection.enable_lws_full_log", false},  // the full log would carry request headers
        {"connection.enable_headers_update", true},
        {"auth.req_token_by_sdk", false},
        {"connection.enable_instruction_ack", true}};
    for (const auto& [key, expected] : bools) {
        bool value = !expected;
        EXPECT_TRUE(r.config->getBool(key, value)) << key;
        EXPECT_EQ(value, expected) << key;
    }
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"auth.client_id", "123456789012345678"},
        {"auth.oauth.redirect_url", "https://x.example/auth_cb"},
        {"auth.oauth.client_secret", "S3CRET"},
        {"asr.format.codec", "OPUS"}};
    for (const auto& [key, expected] : texts) {
        std::string value;
        EXPECT_TRUE(r.config->getString(key, value)) << key;
        EXPECT_EQ(value, expected) << key;
    }
    EXPECT_EQ(host->AccessToken(), "AT-1");
    EXPECT_EQ(host->Lifetime(), 5400);
    yelm::DeploymentSettings::install(std::make_shared<yelm::DeploymentSettings>());
}

TEST_F(YelmEngineTest, EachBuildReplacesAndDestroysThePreviousEngine) {
    std::unique_ptr<YelmEngine> host = MakeHost();
    ASSERT_TRUE(host->initEngine(Params()));
    ASSERT_TRUE(host->initEngine(Params()));
    EXPECT_TRUE(mEngines.Record(0).destroyed);
    EXPECT_EQ(mEngines.Record(0).destroyedOn, std::this_thread::get_id());
    EXPECT_FALSE(mEngines.Record(1).destroyed);
}

TEST_F(YelmEngineTest, RestartAndStopFollowTheCurrentEngine) {
    std::unique_ptr<YelmEngine> host = MakeHost();
    EXPECT_FALSE(host->Restart()) << "no engine yet";
    EXPECT_TRUE(host->StopEngine()) << "nothing to stop is still true";
    ASSERT_TRUE(host->initEngine(Params()));
    EXPECT_TRUE(host->Restart());
    EXPECT_TRUE(host->StopEngine());
    EXPECT_EQ(mEngines.Record(0).releases, 1);
    EXPECT_FALSE(mEngines.Record(0).destroyed) << "a released engine stays referenced";
    EXPECT_FALSE(host->Restart()) << "a released engine does not restart";
}

class PushRoadTest : public YelmEngineTest {
  protected:
    std::unique_ptr<YelmEngine> MakeHostWithPipe() {
        return MakeHost([this] {
            ++mFanOuts;
            auto fanOut = std::make_unique<PushPipeHelper>(
                mHostDir.Path(), [this](const std::string&, const std::vector<std::string>&) {
                    ++mLaunches;
                    return false;
                });
            fanOut->SetClientObserver(&mHandled);
            return fanOut;
        });
    }
    // A client that has said hello to the push pipe.
    std::unique_ptr<platform::MsgSocket> HelloClient() {
        const std::string path = platform::PipePathFromName(PushPipeHelper::kPushPipeName);
        std::unique_ptr<platform::MsgSocket> client;
        const auto deadline = std::chrono::steady_clock::now() + testing_support::kDefaultWaitMs;
        // The listener starts on its own thread: wait until it accepts.
        while (platform::ConnectPipe(path, platform::kPipeBusyWaitMs, client) !=
               platform::ConnectResult::kConnected) {
            if (std::chrono::steady_clock::now() > deadline) {
                return nullptr;
            }
            std::unique_lock<std::mutex> lock(mPollMutex);
            mPollCv.wait_for(lock, std::chrono::milliseconds(20));
        }
        const std::string hello(4, '\0');
        EXPECT_EQ(client->Send(hello.data(), hello.size()), 0u);
        EXPECT_TRUE(mHandled.handled.WaitFor([](int n) { return n >= 1; }));
        return client;
    }
    static qo::orvane::push::PushRequest NextPush(platform::MsgSocket& client,
                                                  std::chrono::milliseconds timeout) {
        qo::orvane::push::PushRequest request;
        std::vector<uint8_t> message;
        if (RecvWithin(client, message, timeout) == 0 && message.size() >= 4) {
            request.ParseFromArray(message.data() + 4, static_cast<int>(message.size() - 4));
        } else {
            request.set_type(-1);
        }
        return request;
    }

    ScopedPipeDir mPipeDir;
    std::atomic<int> mLaunches{0};
    PushClientEventCounter mHandled;
    std::mutex mPollMutex;
    std::condition_variable mPollCv;
    testing_support::OutputCapture mPipeOutput;
};

TEST_F(PushRoadTest, FanOutIsMadeByTheFirstSuccessfulStartOnly) {
    mEngines.startResults = {false, true, true};
    DebugCapture debug;
    std::unique_ptr<YelmEngine> host = MakeHostWithPipe();
    EXPECT_FALSE(host->initEngine(Params()));
    EXPECT_TRUE(debug.Has("====> ERROR: failed to start Engine\n"));
    EXPECT_EQ(mFanOuts, 0) << "a failed first start makes no fan-out";
    EXPECT_TRUE(host->initEngine(Params()));
    EXPECT_TRUE(debug.Has("====> Engine started\n"));
    EXPECT_TRUE(host->initEngine(Params()));
    EXPECT_EQ(mFanOuts, 1);
}

TEST_F(PushRoadTest, PushReachesAClientAsStyledInstructionsWithTheAuthorisation) {
    std::unique_ptr<YelmEngine> host = MakeHostWithPipe();
    DebugCapture debug;
    // Before any start there is no fan-out: ignored after its debugger line.
    host->HandlePushInstruction(InstructionFrom(
        R"({"header":{"namespace":"General","name":"Push","id":"p0"},"payload":{"instructions":[]}})"));
    EXPECT_TRUE(debug.Has("====> push id: p0\n"));
    EXPECT_EQ(mFanOuts, 0);

    ASSERT_TRUE(host->initEngine(Params()));
    std::unique_ptr<platform::MsgSocket> client = HelloClient();
    ASSERT_TRUE(client);

    // Other General instructions reach the host and are ignored.
    host->HandlePushInstruction(InstructionFrom(
        R"({"header":{"namespace":"General","name":"Success","id":"s1"},"payload":{"id":"x"}})"));
    EXPECT_EQ(NextPush(*client, std::chrono::milliseconds(200)).type(), -1);

    const struct {
        const char* instructions;
        const char* styled;
    } cases[] = {
        {"[]", "[]\n"},
        {R"({"b":[1,2],"a":"x"})", "{\n\t\"a\" : \"x\",\n\t\"b\" : [ 1, 2 ]\n}\n"},
    };
    for (const auto& c : cases) {
        host->HandlePushInstruction(InstructionFrom(
            std::string(
                R"({"header":{"namespace":"General","name":"Push","id":"p1"},"payload":{"instructions":)") +
            c.instructions +
            R"(,"msg_meta":{"id":"m1","sub_type":"t","send_timestamp":1,"expiration_in_seconds":60}}})"));
        const qo::orvane::push::PushRequest push = NextPush(*client, testing_support::kDefaultWaitMs);
        EXPECT_EQ(push.type(), 1);
        EXPECT_EQ(push.authorization(), "Bearer AT-1");
        EXPECT_EQ(push.instructions(), c.styled);
    }
    EXPECT_EQ(mLaunches.load(), 0);
    host.reset();
}

// The engine's instruction thread may still be inside HandlePushInstruction when a new sign-in replaces the
// engine: its copy must not be the one that destroys the old engine.
TEST_F(PushRoadTest, ReplacedEngineIsNeverDestroyedOnTheThreadThatHandlesItsPush) {
    testing_support::GuardedState<int> stage;  // 1: inside getAuthorization; 2: replaced
    mEngines.configure = [&](FakeEngine& engine) {
        if (mEngines.Count() == 1) {
            engine.mAuthorizationHook = [&] {
                stage.Update([](int& s) { s = 1; });
                stage.WaitFor([](int s) { return s == 2; });
            };
        }
    };
    std::unique_ptr<YelmEngine> host = MakeHostWithPipe();
    ASSERT_TRUE(host->initEngine(Params()));
    std::thread instructionThread([&] {
        host->HandlePushInstruction(InstructionFrom(
            R"({"header":{"namespace":"General","name":"Push","id":"p1"},"payload":{"instructions":[]}})"));
    });
    ASSERT_TRUE(stage.WaitFor([](int s) { return s == 1; }));
    const std::thread::id instructionId = instructionThread.get_id();
    ASSERT_TRUE(host->initEngine(Params()));  // replaces engine 0 while its push is under way
    stage.Update([](int& s) { s = 2; });
    instructionThread.join();
    EXPECT_FALSE(mEngines.Record(0).destroyed) << "handed over, not dropped on the push's thread";
    host->StopEngine();
    EXPECT_TRUE(mEngines.Record(0).destroyed);
    EXPECT_NE(mEngines.Record(0).destroyedOn, instructionId);
    EXPECT_EQ(mEngines.Record(0).destroyedOn, std::this_thread::get_id());
    host.reset();
}

}  // namespace
