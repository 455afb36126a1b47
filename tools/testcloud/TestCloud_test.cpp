#include "tools/testcloud/TestCloud.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace orvane::testcloud {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// One plain HTTP/1.1 GET to the cloud's http port; the status of the answer, or -1.
int httpGet(int port, const std::string& target) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
        answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (answer.rfind("HTTP/1.1 ", 0) != 0) {
        return -1;
    }
    return std::stoi(answer.substr(9, 3));
}

Json::Value match(const char* type, const char* path) {
    Json::Value m(Json::objectValue);
    m["type"] = type;
    m["path"] = path;
    return m;
}

TEST(TestCloudTest, StartsOnLoopbackPortsWithItsSettings) {
    std::string error;
    auto cloud = TestCloud::start({}, &error);
    ASSERT_TRUE(cloud) << error;
    for (int port : {cloud->controlPort(), cloud->httpPort(), cloud->accessPort(), cloud->speechPort()}) {
        EXPECT_GT(port, 0);
    }
    EXPECT_EQ(cloud->accessHost(), "127.0.0.1:" + std::to_string(cloud->accessPort()));
    EXPECT_EQ(cloud->speechHost(), "localhost:" + std::to_string(cloud->speechPort()));
    EXPECT_EQ(cloud->caPem().rfind("-----BEGIN CERTIFICATE-----", 0), 0u);
    EXPECT_NE(cloud->caPem(), cloud->otherCaPem());
    EXPECT_EQ(cloud->defaultKeyId().size(), 24u);
    EXPECT_NE(cloud->defaultKeyId(), cloud->serviceKeyId());

    const std::string target = cloud->workDir() + "/host";
    std::filesystem::create_directory(target);
    ASSERT_TRUE(cloud->installSettings(target, &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat((target + "/orvane-push.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_GT(st.st_size, 0);
}

TEST(TestCloudTest, ControlRoundTripsScriptAndObserveTheCloud) {
    std::string error;
    auto cloud = TestCloud::start({}, &error);
    ASSERT_TRUE(cloud) << error;

    Json::Value ping(Json::objectValue);
    ping["cmd"] = "ping";
    EXPECT_TRUE(cloud->command(ping, &error)) << error;
    Json::Value bogus(Json::objectValue);
    bogus["cmd"] = "no-such-command";
    EXPECT_FALSE(cloud->command(bogus, &error));
    EXPECT_NE(error.find("unknown command"), std::string::npos) << error;
    EXPECT_FALSE(cloud->queueUpgrade(TestCloud::refusal(401, 40110018), 1, "tcp"));

    const std::string gslb = "/gslb/?protocol=ws&list=127.0.0.1&did=d1";
    int64_t since = cloud->lastSeq();
    ASSERT_GE(since, 0);
    ASSERT_TRUE(cloud->queueHttp("/gslb/", TestCloud::httpAnswer(503, "busy"), 2));
    EXPECT_EQ(httpGet(cloud->httpPort(), gslb), 503);
    EXPECT_EQ(httpGet(cloud->httpPort(), gslb), 503);
    EXPECT_EQ(httpGet(cloud->httpPort(), gslb), 200);

    Json::Value first = cloud->waitFor(match("http", "/gslb/"), since, seconds(10));
    ASSERT_TRUE(first.isObject());
    EXPECT_EQ(first["status"].asInt(), 503);
    EXPECT_EQ(first["query"].asString(), "protocol=ws&list=127.0.0.1&did=d1");
    Json::Value all = cloud->events(since, {"http"});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]["status"].asInt(), 200);
    EXPECT_TRUE(cloud->waitFor(match("http", "/never"), cloud->lastSeq(), milliseconds(100)).isNull());

    // Nothing is open: sends fail with the cloud's reason instead of vanishing.
    EXPECT_FALSE(cloud->sendText("hello"));
    EXPECT_TRUE(cloud->connections().isArray());
    EXPECT_TRUE(cloud->reset());
    EXPECT_EQ(httpGet(cloud->httpPort(), gslb), 200);
}

TEST(TestCloudTest, CallsFromSeveralThreadsAtOnce) {
    std::string error;
    auto cloud = TestCloud::start({}, &error);
    ASSERT_TRUE(cloud) << error;
    int64_t since = cloud->lastSeq();
    // One thread waits for an event while others keep the channel busy and then cause it.
    Json::Value seen;
    std::thread waiter([&] { seen = cloud->waitFor(match("http", "/track/perf"), since, seconds(20)); });
    std::vector<std::thread> callers;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&, t] {
            Json::Value ping(Json::objectValue);
            ping["cmd"] = "ping";
            for (int i = 0; i < 25; ++i) {
                failures[t] += cloud->command(ping) ? 0 : 1;
            }
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(httpGet(cloud->httpPort(), "/track/perf"), 405);  // the upload is a POST
    waiter.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    ASSERT_TRUE(seen.isObject());
    EXPECT_EQ(seen["status"].asInt(), 405);
}

TEST(TestCloudTest, StopReapsTheCloudAndRemovesItsDirectory) {
    std::string error;
    auto cloud = TestCloud::start({}, &error);
    ASSERT_TRUE(cloud) << error;
    pid_t pid = cloud->pid();
    std::string dir = cloud->workDir();
    int port = cloud->httpPort();
    EXPECT_TRUE(cloud->stop());
    EXPECT_EQ(::kill(pid, 0), -1);  // reaped, not a zombie
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(httpGet(port, "/gslb/"), -1);
    EXPECT_TRUE(cloud->stop());  // a second stop changes nothing
}

TEST(TestCloudTest, KeepsAGivenDirectoryAndReusesItsPki) {
    char pattern[] = "/tmp/orvane-testcloud-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::string error;
    std::string ca;
    {
        TestCloudOptions options;
        options.workDir = dir;
        auto cloud = TestCloud::start(options, &error);
        ASSERT_TRUE(cloud) << error;
        ca = cloud->caPem();
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/testcloud.log"));
    {
        TestCloudOptions options;
        options.workDir = dir;
        auto cloud = TestCloud::start(options, &error);
        ASSERT_TRUE(cloud) << error;
        EXPECT_EQ(cloud->caPem(), ca);
    }
    std::filesystem::remove_all(dir);
}

TEST(TestCloudTest, TheCloudInheritsNoDescriptorOfTheTest) {
    int leaked = ::socket(AF_INET, SOCK_STREAM, 0);  // deliberately without SOCK_CLOEXEC
    ASSERT_GE(leaked, 0);
    struct stat st {};
    ASSERT_EQ(::fstat(leaked, &st), 0);
    const std::string mine = "socket:[" + std::to_string(st.st_ino) + "]";
    std::string error;
    auto cloud = TestCloud::start({}, &error);
    ASSERT_TRUE(cloud) << error;
    std::vector<std::string> held;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(cloud->pid()) + "/fd")) {
        std::error_code ec;
        auto target = std::filesystem::read_symlink(entry.path(), ec);
        if (!ec) {
            held.push_back(target.string());
        }
    }
    ::close(leaked);
    EXPECT_FALSE(held.empty());
    EXPECT_EQ(std::count(held.begin(), held.end(), mine), 0);
}

TEST(TestCloudTest, FailedStartReportsWhyAndLeavesNothingBehind) {
    TestCloudOptions options;
    options.workDir = "/proc/self/no-such-dir";  // the cloud cannot make its PKI here
    std::string error;
    EXPECT_FALSE(TestCloud::start(options, &error));
    EXPECT_NE(error.find("did not become ready"), std::string::npos) << error;
}

}  // namespace
}  // namespace orvane::testcloud
