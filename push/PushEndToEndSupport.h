// Test only: what the end-to-end tests of the push road share, whether the module runs inside the test
// (PushModuleEndToEnd.h) or in the demo host as a process of its own (tools/demo-host/DemoRoad_test.cpp): the
// directories and files a host needs, the connection mode the cloud is set up for, the push the cloud sends,
// the text a client must get from it, and the acknowledgement the cloud must see.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#include <sys/stat.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/testcloud/TestCloud.h"

namespace push_e2e {

constexpr std::chrono::seconds kStartWait{60};
constexpr std::chrono::seconds kFrameWait{20};
constexpr char kPushPipe[] = "C18BBFA5-2E51-4C8B-8421-D1F43620389E_OrvanePush";

inline void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// A new empty directory under the system's temporary one, its name starting with prefix; "" on failure.
inline std::string MakeTempDirectory(const std::string& prefix) {
#ifdef _WIN32
    const std::string base = (std::filesystem::temp_directory_path() / prefix).string() + "-" +
                             std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::error_code failed;
        const std::string candidate = base + std::to_string(GetTickCount64()) + "-" + std::to_string(attempt);
        if (std::filesystem::create_directory(candidate, failed)) {
            return candidate;
        }
    }
    return std::string();
#else
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return std::string();
    }
    chmod(pattern.c_str(), 0755);  // a pipe directory must not be writable by others, and others must reach it
    return pattern;
#endif
}

// A session list with no active session, in directory: a push that finds no client launches nothing. Its path.
inline std::string WriteNoSessions(const std::string& directory) {
    const std::string path = directory + "/sessions.json";
    std::ofstream(path) << "[]";
    return path;
}

// The host's files beside its executable: orvane-push.json pointing at the cloud and a config.json.
inline ::testing::AssertionResult PrepareHostDirectory(const orvane::testcloud::TestCloud& cloud,
                                                       const std::string& directory) {
    std::string error;
    if (!cloud.installSettings(directory, &error)) {
        return ::testing::AssertionFailure() << error;
    }
    std::ofstream(directory + "/config.json") << R"({"env": "production", "log": false})";
    return ::testing::AssertionSuccess();
}

inline void RemoveHostFiles(const std::string& directory) {
    std::remove((directory + "/orvane-push.json").c_str());
    std::remove((directory + "/config.json").c_str());
}

// Makes the engine settle on mode: "ws" (plain ws with transport encryption) when both probes pass, "wss" when
// the plain probe is refused (a hijacked network).
inline ::testing::AssertionResult SettleOn(const orvane::testcloud::TestCloud& cloud, const std::string& mode) {
    if (mode == "wss" &&
        !cloud.queueUpgrade(orvane::testcloud::TestCloud::refusal(403), 100, "ws", "probe")) {
        return ::testing::AssertionFailure() << "the cloud took no probe refusal";
    }
    return ::testing::AssertionSuccess();
}

// The cloud's event of a long connection in mode.
inline Json::Value LongAccessMatch(const std::string& mode) {
    Json::Value match;
    match["type"] = "upgrade";
    match["path"] = "/speech/v1.0/longaccess";
    match["mode"] = mode;
    return match;
}

// The instructions text the clients get: jsoncpp's default styled writer and a line end.
inline std::string Styled(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, value) + "\n";
}

// The instructions of one push: a toast with text.
inline Json::Value ToastInstructions(const std::string& text) {
    Json::Value instructions(Json::arrayValue);
    instructions[0]["header"]["namespace"] = "Template";
    instructions[0]["header"]["name"] = "Toast";
    instructions[0]["payload"]["text"] = text;
    return instructions;
}

// The General.Push the cloud sends, with a msg_meta that must not reach the clients.
inline Json::Value PushMessage(const std::string& id, const Json::Value& instructions) {
    Json::Value push;
    push["header"]["namespace"] = "General";
    push["header"]["name"] = "Push";
    push["header"]["id"] = id;
    push["header"]["dialog_id"] = "dlg-" + id;
    push["payload"]["instructions"] = instructions;
    push["payload"]["msg_meta"]["id"] = "meta-" + id;
    push["payload"]["msg_meta"]["sub_type"] = "t";
    push["payload"]["msg_meta"]["send_timestamp"] = 1;
    push["payload"]["msg_meta"]["expiration_in_seconds"] = 60;
    return push;
}

// The module's System.Ack of the push with that id, as the cloud records it (after since).
inline void ExpectAcknowledged(const orvane::testcloud::TestCloud& cloud, int64_t since, const std::string& id) {
    Json::Value match;
    match["type"] = "frame";
    match["dir"] = "in";
    match["name"] = "System.Ack";
    const Json::Value ack = cloud.waitFor(match, since, kFrameWait);
    ASSERT_FALSE(ack.isNull()) << "no System.Ack";
    EXPECT_EQ(ack["json"]["header"]["id"].asString(), "dlg-" + id);
    EXPECT_EQ(ack["json"]["payload"]["id"].asString(), id);
    EXPECT_EQ(ack["json"]["payload"]["type"].asString(), "Push");
}

}  // namespace push_e2e
