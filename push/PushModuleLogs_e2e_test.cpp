// Secrets and user text never reach a log: the real module at its lowest log level, with the engine log file
// on and the WebSocket library's full log switched on, carries planted values both ways (the access token in
// the Authorization of a new upgrade request and of every push, tokens in a late connection challenge, user
// text in a push) and none of them appears in the engine log, the module messages, standard output or
// standard error.
#include <dirent.h>
#include <fcntl.h>
#include <libwebsockets.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "push/PushModuleEndToEnd.h"

namespace {

using push_e2e::kFrameWait;
using push_e2e::PushClient;
using push_e2e::PushFields;
using push_e2e::PushModuleEndToEnd;

#if defined(__SANITIZE_THREAD__)
constexpr bool kLibraryFullLog = false;
#else
constexpr bool kLibraryFullLog = true;
#endif

// Sends standard output and standard error to one file while it lives.
class StdStreamsCapture {
  public:
    explicit StdStreamsCapture(const std::string& path) : mPath(path) {
        std::fflush(stdout);
        std::fflush(stderr);
        mOut = dup(1);
        mErr = dup(2);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    ~StdStreamsCapture() { Restore(); }
    void Restore() {
        if (mOut < 0) {
            return;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(mOut, 1);
        dup2(mErr, 2);
        close(mOut);
        close(mErr);
        mOut = mErr = -1;
    }

  private:
    std::string mPath;
    int mOut = -1;
    int mErr = -1;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every engine log file in the directory, read and then removed (a later run starts without them).
std::string TakeEngineLogs(const std::string& dir) {
    std::string all;
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name.rfind("yelm_service-", 0) == 0) {
                names.push_back(dir + "/" + name);
            }
        }
        closedir(d);
    }
    for (const std::string& path : names) {
        all += ReadFile(path);
        std::remove(path.c_str());
    }
    return all;
}

TEST_F(PushModuleEndToEnd, PlantedSecretsReachNoLog) {
    const std::string accessToken = "AT-planted-token-5c1d";
    const std::string challengeToken = "aes-planted-challenge-77ab";
    const std::string userText = "user-planted-text-3f6e";
    TakeEngineLogs(mHostDir);  // from an earlier run
    // The engine log file at debug level.
    std::ofstream(mHostDir + "/config.json") << R"({"env": "production", "log": true})";
    mAccessToken = accessToken;
    fake_account::AuthInfoAnswer auth;
    auth.accessToken = accessToken;
    auth.deviceId = "dev-e2e";
    auth.expiresIn = 7200;
    mService->SetAuthInfo(auth);

    const std::string streams = mWorkDir + "/streams.txt";
    StdStreamsCapture capture(streams);
    Init();
    TryReloadEngine(true);
    ASSERT_TRUE(WaitStarts(1)) << "the engine did not start";
    // The library's full log, from here on into the engine log. Not under ThreadSanitizer: the library
    // formats every log line in one static buffer, so its lines from two connection threads race there (one
    // more reason the module keeps that log off).
    if (kLibraryFullLog) {
        lws_set_log_level(LLL_ERR | LLL_WARN | LLL_NOTICE | LLL_INFO | LLL_DEBUG | LLL_PARSER | LLL_HEADER |
                              LLL_EXT | LLL_CLIENT | LLL_LATENCY | LLL_USER,
                          nullptr);
    }

    // Engine to cloud: a new connection's upgrade request, whose Authorization carries the token (encrypted
    // in plain-ws mode).
    int64_t since = mCloud->lastSeq();
    ASSERT_TRUE(mCloud->dropConnection());
    Json::Value match;
    match["type"] = "upgrade";
    const Json::Value upgrade = mCloud->waitFor(match, since, std::chrono::seconds(30));
    ASSERT_FALSE(upgrade.isNull()) << "no new connection";
    match["type"] = "frame";
    match["dir"] = "in";
    match["name"] = "Settings.ConnectionChallengeAck";
    ASSERT_FALSE(mCloud->waitFor(match, since, std::chrono::seconds(30)).isNull()) << "no handshake";

    PushClient client;
    ASSERT_TRUE(client.Connect(std::chrono::seconds(10)));
    ASSERT_TRUE(client.Hello());

    // Cloud to engine: a second challenge after the handshake, and a push with user text.
    Json::Value challenge;
    challenge["header"]["namespace"] = "Settings";
    challenge["header"]["name"] = "ConnectionChallenge";
    challenge["header"]["id"] = "late-challenge";
    challenge["payload"]["challenge"] = "c0ffee";
    challenge["payload"]["aes_token"] = challengeToken;
    challenge["payload"]["token_expires_in"] = 86400;
    ASSERT_TRUE(mCloud->sendJson(challenge));
    PushAndReceive(client, "planted", userText);

    UninitOrvanePushModule();
    capture.Restore();

    const struct {
        const char* where;
        std::string text;
    } logs[] = {
        {"engine log", TakeEngineLogs(mHostDir)},
        {"module messages",
         [&] {
             std::string all;
             for (const std::string& line : mMessages->Get()) {
                 all += line + "\n";
             }
             return all;
         }()},
        {"standard output and error", ReadFile(streams)},
    };
    EXPECT_NE(logs[0].text.find("readFinal: General.Push"), std::string::npos)
        << "the engine log was not written";
    if (kLibraryFullLog) {
        EXPECT_NE(logs[0].text.find("[LWS]"), std::string::npos)
            << "the library's log did not reach the engine log";
    }
    for (const auto& log : logs) {
        for (const std::string& secret : {accessToken, challengeToken, userText}) {
            EXPECT_EQ(log.text.find(secret), std::string::npos) << secret << " in the " << log.where;
        }
    }
}

}  // namespace
