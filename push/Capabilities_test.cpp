#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <thread>

#include "push/AuthCapabilityImpl.h"
#include "push/ClientLoggerHooker.h"
#include "push/ConnectionCapabilityImpl.h"
#include "push/ErrorCapabilityImpl.h"
#include "push/InstructionCapabilityImpl.h"
#include "push/PushHostTestSupport.h"
#include "push/YelmEngine.h"
#include "yelm/spec/General/GeneralPayloads.h"
#include "yelm/spec/MessageBuilder.h"

namespace {

using push_testing::ConsoleCapture;
using push_testing::DebugCapture;
using push_testing::EngineLogCapture;
using push_testing::FakeEngineFactory;
using push_testing::ScopedTempDir;

class CapabilityTest : public ::testing::Test {
  protected:
    void SetUp() override { mLog = EngineLogCapture::Install(); }
    void TearDown() override { EngineLogCapture::Uninstall(); }

    // An engine host that has signed in with this lifetime.
    std::unique_ptr<YelmEngine> SignedIn(int64_t lifetime) {
        YelmEngine::Options options;
        options.hostDirectory = mDir.Path();
        options.storageDirectory = mDir.Path();
        options.makeEngine = mEngines.Factory();
        options.makeFanOut = [] { return nullptr; };
        auto host = std::make_unique<YelmEngine>(std::move(options));
        EngineStartParams params;
        params.accessToken = "AT-9";
        params.deviceId = "D";
        params.lifetimeSeconds = lifetime;
        host->initEngine(params);
        yelm::Logger::setHooker(mLog);  // initEngine may have replaced it
        return host;
    }

    ScopedTempDir mDir;
    FakeEngineFactory mEngines;
    std::shared_ptr<EngineLogCapture> mLog;
};

TEST_F(CapabilityTest, ExpiryIsComputedOnceAndReplacedOnlyByAForcedRefresh) {
    for (int64_t lifetime : {int64_t{0}, int64_t{-5}, int64_t{3600}}) {
        SCOPED_TRACE(lifetime);
        std::unique_ptr<YelmEngine> host = SignedIn(lifetime);
        AuthCapabilityImpl auth(*host);
        const int64_t before = std::time(nullptr);
        const int64_t first = auth.onGetExpireAt();
        const int64_t after = std::time(nullptr);
        const int64_t span = lifetime > 0 ? lifetime : 7200;
        EXPECT_GE(first, before + span);
        EXPECT_LE(first, after + span);
        EXPECT_EQ(auth.onGetExpireAt(), first) << "later calls keep the time";

        std::string token = "preset";
        EXPECT_TRUE(auth.onGetToken(1, false, token));
        EXPECT_EQ(token, "AT-9");
        EXPECT_EQ(auth.onGetExpireAt(), first) << "an unforced token request keeps it";
        EXPECT_TRUE(auth.onGetToken(1, true, token));
        EXPECT_EQ(token, "AT-9") << "a forced refresh yields the same token";
        const int64_t forced = auth.onGetExpireAt();
        EXPECT_GE(forced, before + lifetime);
        EXPECT_LE(forced, std::time(nullptr) + lifetime);
    }
    EXPECT_TRUE(mLog->Contains("onGetToken, authType: 1, forceRefresh: 1, expire at: "));
    EXPECT_TRUE(mLog->Contains("[custom]---AuthCapabilityImpl"));
    EXPECT_FALSE(mLog->Contains("AT-9")) << "the token is never logged";
}

TEST_F(CapabilityTest, AuthorisationAnswersOfHybridModeAndSuccessAreFixed) {
    std::unique_ptr<YelmEngine> host = SignedIn(10);
    AuthCapabilityImpl auth(*host);
    EXPECT_EQ(auth.getName(), "AuthCabability");
    EXPECT_EQ(auth.onGetAuthorizationTokens(), nullptr);
    EXPECT_TRUE(auth.onAuthSuccess(0));
}

TEST_F(CapabilityTest, ErrorsAreLoggedAndOnlyUnusualOnesPrinted) {
    const struct {
        int32_t code;
        bool printed;
    } cases[] = {{401, false},     {40010006, false}, {50010004, false}, {50010005, false},
                 {50010007, true}, {40110018, true},  {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ConsoleCapture console;
        mLog->Clear();
        YelmAdapter::ErrorCapabilityImpl().onError(std::make_shared<yelm::YelmError>(c.code, "m %s x"));
        const std::string text = "[ERROR]onError, code=" + std::to_string(c.code) + ", msg=m %s x";
        EXPECT_TRUE(mLog->Contains(text));
        EXPECT_TRUE(mLog->Contains("[custom]---ErrorCapabilityImpl"));
        EXPECT_EQ(console.Has(text + "\n"), c.printed);
    }
}

TEST_F(CapabilityTest, ConnectionReportsAndFixedAnswers) {
    ConsoleCapture console;
    DebugCapture debug;
    ConnectionCapabilityImpl connection;
    connection.onConnected();
    connection.onDisconnected();
    connection.onLastPackageSend("e-1");
    EXPECT_EQ(console.All(), (std::vector<std::string>{"ConnectionCapabilityImpl::onConnected\n",
                                                       "[ERROR]ConnectionCapabilityImpl::onDisconnected\n",
                                                       "ConnectionCapabilityImpl::onLastPackageSend:e-1\n"}));
    EXPECT_EQ(debug.All(),
              (std::vector<std::string>{"====> ConnectionCapabilityImpl::onConnected\n",
                                        "====> [ERROR]ConnectionCapabilityImpl::onDisconnected\n"}));
    std::string name = "unknown";
    connection.getNetworkName(name);
    EXPECT_EQ(name, "lmfkjaak-4r");
    EXPECT_EQ(connection.getNetworkType(), 1);
    EXPECT_EQ(connection.getWifiSignalLevel(), -1);
}

TEST_F(CapabilityTest, InstructionsAreRoutedByNamespaceAndNeverRaise) {
    std::unique_ptr<YelmEngine> host = SignedIn(10);
    YelmAdapter::InstructionCapabilityImpl capability(*host);
    ConsoleCapture console;
    DebugCapture debug;
    auto process = [&](const std::string& text) {
        std::shared_ptr<yelm::Instruction> instruction = yelm::buildInstructionFromString(text);
        EXPECT_TRUE(instruction) << text;
        EXPECT_TRUE(capability.process(instruction));
    };

    process(R"({"header":{"namespace":"SpeechRecognizer","name":"RecognizeResult","id":"r1"},)"
            R"("payload":{"is_final":true,"results":[]}})");
    EXPECT_EQ(console.All(), std::vector<std::string>{"[WARN]no ASR result\n"});
    EXPECT_TRUE(debug.Has("====> ns: SpeechRecognizer, name: RecognizeResult\n"));
    console.Clear();
    process(R"({"header":{"namespace":"SpeechRecognizer","name":"RecognizeResult","id":"r2"},)"
            R"("payload":{"is_final":true,"results":[{"text":"hi"}]}})");
    EXPECT_TRUE(console.All().empty());

    process(R"({"header":{"namespace":"Dialog","name":"Finish","id":"f1"},"payload":{}})");
    EXPECT_TRUE(mLog->Contains("[Dialog]finish eventId= null"));
    process(R"({"header":{"namespace":"Dialog","name":"Finish","id":"f2","dialog_id":"d-9"},"payload":{}})");
    EXPECT_TRUE(mLog->Contains("[Dialog]finish eventId= d-9"));
    EXPECT_TRUE(mLog->Contains("[custom]---InstructionCapabilityImpl"));

    // Namespace General reaches the engine host, which ignores anything but a push.
    process(R"({"header":{"namespace":"General","name":"Success","id":"g1"},"payload":{"id":"x"}})");
    EXPECT_TRUE(debug.Has("====> push id: g1\n"));

    // A header that names one class over a payload of another: caught and logged.
    auto odd = std::make_shared<yelm::Instruction>(
        std::make_shared<yelm::InstructionHeader>("SpeechRecognizer", "RecognizeResult", "x1"),
        std::make_shared<yelm::General::Success>());
    EXPECT_TRUE(capability.process(odd));
    EXPECT_TRUE(mLog->Contains("HandleInstruction exception."));
    mLog->Clear();
    EXPECT_TRUE(capability.process(nullptr));
    EXPECT_TRUE(mLog->Contains("HandleInstruction exception."));
    EXPECT_TRUE(capability.processBinary(nullptr, 0));
}

TEST(ClientLoggerHookerTest, LinesFromManyThreadsStayWholeInAPrivateFile) {
    ScopedTempDir dir;
    std::string path;
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    {
        ClientLoggerHooker hooker(dir.Path());
        path = hooker.Path();
        ASSERT_TRUE(hooker.IsOpen());
        EXPECT_TRUE(std::regex_match(path.substr(dir.Path().size()),
                                     std::regex(R"(/yelm_service-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.log)")));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&hooker, t] {
                const std::string line = "thread " + std::to_string(t) + " " + std::string(500, 'a' + t);
                for (int i = 0; i < kLines; ++i) {
                    switch (i % 4) {
                        case 0:
                            hooker.info(line.c_str());
                            break;
                        case 1:
                            hooker.debug(line.c_str());
                            break;
                        case 2:
                            hooker.warn(line.c_str());
                            break;
                        default:
                            hooker.error(line.c_str());
                            break;
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    EXPECT_EQ(push_testing::PrivateFileFault(path), "");
    std::ifstream in(path);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        ASSERT_EQ(line.size(), 509u) << line.substr(0, 20);
        const char fill = line.back();
        EXPECT_EQ(line, "thread " + std::to_string(fill - 'a') + " " + std::string(500, fill));
    }
    EXPECT_EQ(count, kThreads * kLines);

    // A second sink of the same second appends to the same file.
    {
        ClientLoggerHooker again(dir.Path());
        if (again.Path() == path) {
            again.info("last");
        }
    }
}

TEST(ClientLoggerHookerTest, AnUnopenableFileDropsLinesSilently) {
    ClientLoggerHooker hooker("/nonexistent-directory-for-orvane");
    EXPECT_FALSE(hooker.IsOpen());
    hooker.info("lost");
    hooker.error("lost");
}

}  // namespace
