// Test fixture for the local test cloud (tools/testcloud/testcloud.py, see its README.md).
//
// TestCloud::start() runs the cloud as a child process of the test (Debian's /usr/bin/python3), on free
// loopback ports and in a private directory of its own, waits for its ready line, and hands out the ports,
// the hosts and the orvane-push.json written for them. The control channel (one JSON request and one JSON
// answer per line) scripts the cloud and reads back its log of events. The destructor stops the cloud and
// reaps it; should the test process die first, the cloud sees its standard input close and exits by itself,
// and in any case after TestCloudOptions::timeLimitSeconds.
//
// Thread-safety: the const methods may be called from any thread at the same time. Each control call uses a
// connection of its own, so a waitFor() on one thread does not hold up calls on another. stop() and the
// destructor must not race with other calls.
//
// Typical use:
//   std::string error;
//   auto cloud = orvane::testcloud::TestCloud::start({}, &error);
//   ASSERT_TRUE(cloud) << error;
//   cloud->installSettings(hostExecutableDir);       // orvane-push.json pointing at this cloud
//   int64_t since = cloud->lastSeq();
//   cloud->queueUpgrade(TestCloud::refusal(401, 40110018));
//   ... start the engine ...
//   Json::Value match;
//   match["type"] = "upgrade";
//   match["mode"] = "ws";
//   Json::Value upgrade = cloud->waitFor(match, since, std::chrono::seconds(10));
//   EXPECT_EQ(upgrade["answer"]["status"].asInt(), 401);
#pragma once

#include <json/json.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvane::testcloud {

struct TestCloudOptions {
    // Directory for the PKI, orvane-push.json and the cloud's log. Empty: a new temporary directory, removed
    // when the TestCloud is destroyed. A given directory is kept, and a PKI already in it is reused.
    std::string workDir;
    // The cloud exits by itself after this long, whatever happens to the test.
    int timeLimitSeconds = 300;
    // How long start() waits for the ready line (making the RSA keys takes about a second).
    std::chrono::milliseconds readyTimeout{30000};
    // The server certificate also names IP 127.0.0.1 (only for a new PKI).
    bool ipSan = false;
    // The cloud also logs to the test's standard error (it always logs to workDir/testcloud.log).
    bool verbose = false;
};

// Whether this process runs under Wine (its ntdll exports wine_get_version): for a test that cannot show there
// what Windows does, to skip with its reason.
bool runningUnderWine();

// A loopback TCP port that refuses connections while the object lives: bound, never listening. port() is 0
// when no socket could be bound.
class RefusingLoopbackPort {
  public:
    RefusingLoopbackPort();
    ~RefusingLoopbackPort();
    RefusingLoopbackPort(const RefusingLoopbackPort&) = delete;
    RefusingLoopbackPort& operator=(const RefusingLoopbackPort&) = delete;
    int port() const { return mPort; }

  private:
    int mFd = -1;
    int mPort = 0;
};

class TestCloud {
  public:
    static constexpr std::chrono::milliseconds kCallTimeoutMs{30000};

    // Starts a cloud and waits until it is ready; nullptr (and the reason in *error) when it is not ready
    // within the deadline or cannot be started. A failed start leaves no process behind.
    static std::unique_ptr<TestCloud> start(const TestCloudOptions& options = {},
                                            std::string* error = nullptr);

    // Stops the cloud (shutdown command, then end of its standard input, then SIGKILL after a deadline) and
    // reaps it; removes a temporary work directory.
    ~TestCloud();
    TestCloud(const TestCloud&) = delete;
    TestCloud& operator=(const TestCloud&) = delete;

    // --- what the ready line said
    // --------------------------------------------------------------------------- The whole ready object:
    // "ports", "hosts", "access_alias", "dir", "settings", "ca", "other_ca", "default_key_id",
    // "service_key_id", "oauth", "probe", "anonymous", "pid", "time_limit", "log".
    const Json::Value& info() const { return mInfo; }
    pid_t pid() const { return mPid; }
    int controlPort() const;
    int httpPort() const;    // account, OAuth, cloud control, tracking and HTTP-DNS services
    int accessPort() const;  // plain-ws long access and ws probe
    int speechPort() const;  // wss long access and wss probe
    // host:port as orvane-push.json names them: "localhost:P" for http and speech, "127.0.0.1:P" for access.
    std::string httpHost() const;
    std::string accessHost() const;
    std::string speechHost() const;
    // The second loopback address the access port also listens on (the default HTTP-DNS answer), or "".
    std::string accessAlias() const;
    const std::string& workDir() const { return mWorkDir; }
    std::string settingsPath() const;
    std::string caPem() const;       // the trust root of orvane-push.json
    std::string otherCaPem() const;  // a CA that signed nothing the cloud serves
    std::string defaultKeyId() const;
    std::string serviceKeyId() const;  // the key id the RSA key service hands out

    // Copies orvane-push.json into directory (mode 0600, as the engine requires of it).
    bool installSettings(const std::string& directory, std::string* error = nullptr) const;

    // --- control channel
    // ------------------------------------------------------------------------------------- One round trip.
    // The answer object; on a transport or parse failure {"ok": false, "error": reason}.
    Json::Value call(const Json::Value& request, std::chrono::milliseconds timeout = kCallTimeoutMs) const;
    // call() and whether "ok" came back true; the cloud's error text in *error otherwise.
    bool command(const Json::Value& request, std::string* error = nullptr) const;

    // Drops scripts, options and the event log (sequence numbers go on); tokens too when asked.
    bool reset(bool tokens = false) const;
    // Drops scripts and options only: the event log stays, so a wait for an event that came meanwhile still
    // finds it.
    bool resetScripts() const;
    // Merges into the cloud's options (README.md lists them); unknown names are refused.
    bool setOptions(const Json::Value& options) const;
    // Queues count copies of an upgrade answer for the next upgrades at path ("longaccess", "probe" or a full
    // path) in mode "ws", "wss" or "any". Build answers with refusal(), malformedSwitch() or action().
    bool queueUpgrade(const Json::Value& answer, int count = 1, const std::string& mode = "any",
                      const std::string& path = "longaccess") const;
    // Queues count copies of an HTTP answer for path ("/gslb/", "/yelm/v1.0/config", ...).
    bool queueHttp(const std::string& path, const Json::Value& answer, int count = 1) const;
    // Fixes the answer for path until reset; a null answer returns the path to its service.
    bool setHttp(const std::string& path, const Json::Value& answer) const;
    // Sends on an open long-access connection: conn 0 means the newest one. In plain-ws mode the cloud
    // encrypts unless raw is set. fragments > 1 splits the message into that many frames.
    bool sendText(const std::string& text, int conn = 0, bool raw = false, int fragments = 1) const;
    bool sendJson(const Json::Value& message, int conn = 0) const;
    bool sendBinary(const std::vector<uint8_t>& bytes, int conn = 0, bool raw = false) const;
    // Close frame with a code (and reason); dropConnection() ends the TCP connection without one.
    bool closeConnection(int code = 1000, const std::string& reason = "", int conn = 0) const;
    bool dropConnection(int conn = 0) const;
    // Ends the connection with a TCP reset.
    bool resetConnection(int conn = 0) const;
    // The open WebSocket connections: [{"conn","path","mode","port_kind",...}].
    Json::Value connections() const;
    // Events after since (all types when types is empty), oldest first; null on failure.
    Json::Value events(int64_t since = 0, const std::vector<std::string>& types = {}) const;
    // The sequence number of the newest event: take it before acting, then wait for what follows.
    int64_t lastSeq() const;
    // The first event after since that matches (dotted paths to values; {"$contains": text}, {"$exists": b},
    // {"$ne": v} also work), waiting for it up to timeout; null when none came.
    Json::Value waitFor(const Json::Value& match, int64_t since, std::chrono::milliseconds timeout) const;

    // --- answer builders
    // --------------------------------------------------------------------------------------- An upgrade
    // refusal; with subCode non-zero, WWW-Authenticate carries {"status":{"code":subCode}} URL-encoded.
    static Json::Value refusal(int status, int subCode = 0);
    // Options (for setOptions) that keep a plain-ws connection from ever becoming usable: the challenge
    // withheld, one of another name, and one that is no JSON.
    struct ChallengeFault {
        const char* name;
        Json::Value options;
    };
    static std::vector<ChallengeFault> challengeFaults();
    // A 101 missing the named headers (for example "Connection"), or with headers replaced (name -> value).
    static Json::Value malformedSwitch(const std::vector<std::string>& omitHeaders,
                                       const Json::Value& replaceHeaders = Json::Value(Json::objectValue));
    // "close" (socket closed, no answer), "reset" (TCP reset), "hang" (no answer) or "accept" (normal).
    static Json::Value action(const std::string& name);
    // An HTTP answer with a status and a JSON body (or a text body when body is a string).
    static Json::Value httpAnswer(int status, const Json::Value& body = Json::Value(Json::objectValue));

    // Stops now (as the destructor does). True when the cloud exited with status 0 without being killed.
    bool stop();

  private:
    TestCloud() = default;
    bool launch(const TestCloudOptions& options, std::string* error);
    bool readReady(std::chrono::milliseconds timeout, std::string* error);
    int port(const char* kind) const;
    std::string infoText(const char* key) const;

    pid_t mPid = -1;
    int mStdinFd = -1;   // closing it tells the cloud to exit
    int mStdoutFd = -1;  // reaches end of file when the cloud has exited
    bool mOwnsWorkDir = false;
    std::string mWorkDir;
    Json::Value mInfo;
    bool mStopped = false;
    bool mCleanExit = false;
};

}  // namespace orvane::testcloud
