/*
 * Drives WebSocket against a local test cloud and a raw loopback peer, checking each result from
 * both ends. A test starts a socket, waits for the recorded listener calls, then compares them
 * with the events the cloud saw and with the captured log. The cloud is shared between tests, so a
 * test that looks at its events first takes the last sequence number and asks only for later ones.
 * Final counts are mostly read after the socket is destroyed, because its destructor joins the
 * service thread and nothing can be reported after that.
 */
#include "yelm/net/WebSocket.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>
#ifndef _WIN32
// The endless-message peer below is a POSIX socket server, and resident size comes from /proc.
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include "Sources/testing/ProcessMemory.h"
#endif

#include "tools/testcloud/TestCloud.h"
#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/net/NetTestCloud.h"
#include "yelm/net/NetworkDetector.h"
#include "yelm/net/RecordingWebSocketListener.h"
#include "yelm/net/WsFrameAssembler.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;
using testing::RecordingWebSocketListener;
using Kind = RecordingWebSocketListener::Kind;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char kLongAccessPath[] = "/speech/v1.0/longaccess";
constexpr const char kProbePath[] = "/speech/v1.0/hijack_detect";

// Builds the JSON object that the cloud's events are compared with. A name given twice keeps its
// last value, since each pair is a plain assignment.
Json::Value match(std::initializer_list<std::pair<const char*, Json::Value>> members) {
    Json::Value m(Json::objectValue);
    for (const auto& member : members) {
        m[member.first] = member.second;
    }
    return m;
}

// The header value of an upgrade event, as the cloud received it ("" when absent).
std::string headerOf(const Json::Value& upgrade, const std::string& name) {
    // Each entry is a two-element array of name and value. The comparison is case-sensitive and
    // the first match wins, so an absent header and one sent with an empty value both give an
    // empty string.
    for (const Json::Value& pair : upgrade["headers"]) {
        if (pair[0].asString() == name) {
            return pair[1].asString();
        }
    }
    return std::string();
}

#ifndef _WIN32
// A hostile peer on loopback: accepts one WebSocket upgrade, then streams a single text message that never
// ends (1 MiB frames without FIN) until the client hangs up or the stream limit is reached.
class EndlessMessageServer {
  public:
    // With 1 MiB per frame the peer passes a cap of 16 MiB after some sixteen frames, and the
    // streamed count moves in steps of this size.
    static constexpr size_t kFrameBytes = 1024 * 1024;

    // Binds to port 0, so the system picks a free port, which getsockname then reads back. When a
    // step fails no thread starts and the port stays 0, which the test must check before it
    // connects. The thread starts last, after the port is known and all members are initialised.
    explicit EndlessMessageServer(size_t limitBytes) : mLimitBytes(limitBytes) {
        mListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (mListenFd < 0 || bind(mListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(mListenFd, 1) != 0 ||
            getsockname(mListenFd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
            return;
        }
        mPort = ntohs(addr.sin_port);
        mThread = std::thread([this] { run(); });
    }
    // The stop flag is set before the join, so run leaves its wait within one poll slice. The
    // listening descriptor is closed only after the join, since run may still be polling it.
    ~EndlessMessageServer() {
        mStop = true;
        if (mThread.joinable()) {
            mThread.join();
        }
        if (mListenFd >= 0) {
            ::close(mListenFd);
        }
    }
    int port() const { return mPort; }
    size_t streamed() const { return mStreamed.load(); }

  private:
    // The answer RFC 6455 asks for: SHA-1 over the client's key joined to the protocol's fixed
    // GUID, then Base64. A SHA-1 digest has 20 bytes and encodes to 28 characters, so 64 bytes
    // hold it with its closing NUL. A client refuses the upgrade when this value does not match
    // its key.
    static std::string acceptKey(const std::string& key) {
        const std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLength = 0;
        EVP_Digest(text.data(), text.size(), digest, &digestLength, EVP_sha1(), nullptr);
        unsigned char encoded[64];
        const int n = EVP_EncodeBlock(encoded, digest, static_cast<int>(digestLength));
        return std::string(reinterpret_cast<char*>(encoded), static_cast<size_t>(n));
    }
    // Waits for the descriptor to be ready, so that a stop is seen within 100 ms.
    bool ready(int fd, short events) {
        while (!mStop) {
            pollfd p{fd, events, 0};
            const int n = poll(&p, 1, 100);
            if (n > 0) {
                // A hang-up reported together with the wanted event still counts as ready, so
                // bytes that arrived before it can be read. An error or hang-up alone ends the
                // wait with false.
                return (p.revents & (POLLERR | POLLHUP)) == 0 || (p.revents & events) != 0;
            }
            if (n < 0) {
                return false;
            }
        }
        return false;
    }
    // Serves one client and returns. Any failed wait or read ends the thread early, and the test
    // then sees a connection that fails or closes.
    void run() {
        if (!ready(mListenFd, POLLIN)) {
            return;
        }
        const int fd = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        std::string request;
        char buffer[4096];
        // A request may arrive in several pieces, so reading goes on until the blank line that
        // ends the HTTP headers.
        while (request.find("\r\n\r\n") == std::string::npos && ready(fd, POLLIN)) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        std::string key;
        const size_t at = request.find("\r\nSec-WebSocket-Key:");
        if (at != std::string::npos) {
            const size_t start = request.find_first_not_of(' ', at + 21);
            key = request.substr(start, request.find("\r\n", start) - start);
        }
        // The first frame is appended to the upgrade answer and goes out in the same sends, so the
        // client must cope with message bytes that directly follow the HTTP headers.
        std::string stream =
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: " +
            acceptKey(key) + "\r\n\r\n";
        bool first = true;
        while (!mStop && mStreamed < mLimitBytes) {
            // Text opcode on the first frame, continuation after it, never FIN; 64-bit length, unmasked.
            std::string frame(1, static_cast<char>(first ? 0x01 : 0x00));
            // A length byte of 127 says that eight length bytes follow, highest first. For 1 MiB
            // (0x100000) the loop writes 00 00 00 00 00 10 00 00.
            frame.push_back(static_cast<char>(127));
            for (int shift = 56; shift >= 0; shift -= 8) {
                frame.push_back(static_cast<char>((static_cast<uint64_t>(kFrameBytes) >> shift) & 0xff));
            }
            frame.append(kFrameBytes, 'a');
            first = false;
            stream += frame;
            size_t offset = 0;
            // A send may take only part of the data, so the offset advances until the whole frame
            // is out. Waiting for POLLOUT first keeps the thread from blocking in send, where it
            // would not see the stop flag.
            while (offset < stream.size() && ready(fd, POLLOUT)) {
                // Without MSG_NOSIGNAL a write after the client has hung up would raise SIGPIPE
                // and end the whole test process.
                const ssize_t n = send(fd, stream.data() + offset, stream.size() - offset, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                offset += static_cast<size_t>(n);
            }
            if (offset < stream.size()) {
                break;  // the client hung up
            }
            stream.clear();
            // Counts payload only, and only once a whole frame has been handed to the kernel. The
            // count can therefore run ahead of what the client has read by whatever the socket
            // buffers hold.
            mStreamed += kFrameBytes;
        }
        ::close(fd);
    }

    const size_t mLimitBytes;
    int mListenFd = -1;
    // Stays 0 when the set-up failed.
    int mPort = 0;
    // Atomic because the destructor sets it on the test's thread while run reads it on the peer's.
    // The streamed count is atomic for the same reason in the other direction.
    std::atomic<bool> mStop{false};
    std::atomic<size_t> mStreamed{0};
    std::thread mThread;
};

#endif  // _WIN32

// Adds the two addresses the tests connect to, one over TLS and one plain, and the wait for the
// cloud's record of an upgrade.
class WebSocketTest : public testing::CloudSuite {
  protected:
    static std::string wssUrl() { return "wss://" + sCloud->speechHost() + kLongAccessPath; }
    static std::string probeWsUrl() { return "ws://" + sCloud->accessHost() + kProbePath; }

    // The cloud's upgrade event of the next connection to path after since, with its connection id.
    static Json::Value waitUpgrade(int64_t since, const char* path) {
        return sCloud->waitFor(match({{"type", "upgrade"}, {"path", path}}), since, seconds(10));
    }
};

// Covers one whole secure connection: the upgrade headers, a text and a binary frame each way, a
// message split in three, and a close that carries a reason. The log is checked last, for what it
// must hold and what it must not.
TEST_F(WebSocketTest, WssExchangesTextAndBinaryBothWaysAndReassemblesFragments) {
    testing::TestLogCapture log;
    std::map<std::string, std::string> headers{{"Authorization", "wss-test-authorization"}, {"X-Probe", "1"}};
    RecordingWebSocketListener listener;
    // Taken before the connect, so that the upgrade event cannot be missed and events of earlier
    // tests do not match.
    int64_t since = sCloud->lastSeq();
    {
        // Lives in an inner block so that its service thread has been joined before the counts and
        // log checks below.
        WebSocket socket(&listener, wssUrl(), &headers);
        socket.connect();
        ASSERT_TRUE(listener.waitFor(Kind::Connected)) << log.all();
        Json::Value upgrade = waitUpgrade(since, kLongAccessPath);
        ASSERT_FALSE(upgrade.isNull());
        EXPECT_EQ(upgrade["mode"].asString(), "wss");
        EXPECT_EQ(headerOf(upgrade, "Host"), sCloud->speechHost());
        EXPECT_EQ(headerOf(upgrade, "Authorization"), "wss-test-authorization");
        EXPECT_EQ(headerOf(upgrade, "Origin"), "");
        EXPECT_EQ(headerOf(upgrade, "Sec-WebSocket-Protocol"), "");
        // Our headers go out in key order and without a blank after the colon.
        std::vector<std::string> lines;
        for (const Json::Value& line : upgrade["header_lines"]) {
            lines.push_back(line.asString());
        }
        // The lines are compared raw because a parsed header would no longer show the missing
        // blank. Authorization sorts before X-Probe in the map, so X-Probe must be the very next
        // line.
        auto authorization = std::find(lines.begin(), lines.end(), "Authorization:wss-test-authorization");
        ASSERT_NE(authorization, lines.end());
        ASSERT_NE(authorization + 1, lines.end());
        EXPECT_EQ(*(authorization + 1), "X-Probe:1");
        const int conn = upgrade["conn"].asInt();

        socket.sendText("{\"hello\":\"cloud\"}");
        socket.sendBinary({0x00, 0x01, 0xfe, 0xff});
        Json::Value text =
            sCloud->waitFor(match({{"type", "frame"}, {"dir", "in"}, {"conn", conn}, {"opcode", "text"}}),
                            since, seconds(10));
        EXPECT_EQ(text["text"].asString(), "{\"hello\":\"cloud\"}");
        Json::Value binary =
            sCloud->waitFor(match({{"type", "frame"}, {"dir", "in"}, {"conn", conn}, {"opcode", "binary"}}),
                            since, seconds(10));
        // Base64 of 00 01 fe ff. The bytes include a zero and values above 0x7f, so a path that
        // treated the payload as text would change or shorten it.
        EXPECT_EQ(binary["binary_b64"].asString(), "AAH+/w==");

        // The cloud splits the text into three fragments, and the listener must receive one
        // message. Its length is 8 + 1 + 8 + 1 + 10 = 28, the number the log check below looks
        // for.
        ASSERT_TRUE(sCloud->sendText("part one|part two|part three", conn, false, 3));
        ASSERT_TRUE(listener.waitFor(Kind::Message));
        EXPECT_EQ(listener.nth(Kind::Message).text, "part one|part two|part three");
        ASSERT_TRUE(sCloud->sendBinary({1, 2, 3, 4, 5}, conn));
        ASSERT_TRUE(listener.waitFor(Kind::Binary));
        EXPECT_EQ(listener.nth(Kind::Binary).bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
        // One message in all: the fragments were not reported singly, and the binary message did
        // not arrive as text.
        EXPECT_EQ(listener.count(Kind::Message), 1u);

        // A close code with a reason is logged as 0: only a bare two-byte code is read.
        ASSERT_TRUE(sCloud->closeConnection(1000, "bye", conn));
        ASSERT_TRUE(listener.waitFor(Kind::Closed)) << log.all();
    }
    EXPECT_TRUE(log.contains("wsCallback: LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: code=0")) << log.all();
    EXPECT_EQ(listener.count(Kind::Closed), 1u);
    EXPECT_EQ(listener.count(Kind::ConnectFailed), 0u);
    // The header value has 22 characters. The log may show its name and length, while the check
    // after this one makes sure that the value itself appears nowhere.
    EXPECT_TRUE(log.contains("wsCallback: add header: Authorization:<redacted 22 bytes>")) << log.all();
    EXPECT_FALSE(log.contains("wss-test-authorization")) << log.all();
    // Message texts either way are logged by their length only.
    EXPECT_TRUE(log.contains("readFinal: text length=28")) << log.all();
    for (const char* text : {"part two", "\"cloud\""}) {
        EXPECT_FALSE(log.contains(text)) << text << "\n" << log.all();
    }
}

// Sends and closes from inside a listener call, which runs on the service thread. This works
// because onMessage, unlike onConnected and onClosed, is called without the socket's mutex held.
TEST_F(WebSocketTest, WsProbePathExchangesTextAndEndsOnCloseFromInsideAListenerCall) {
    Json::Value options;
    options["probe"]["ws"]["hello_kind"] = "none";
    ASSERT_TRUE(sCloud->setOptions(options));
    testing::TestLogCapture log;
    std::map<std::string, std::string> headers = NetworkDetector::probeHeaders();
    RecordingWebSocketListener listener;
    std::unique_ptr<WebSocket> socket(new WebSocket(&listener, probeWsUrl(), &headers));
    // Answers the first message and closes from the service thread.
    listener.messageHook = [&socket](const std::string& text) {
        socket->sendText("echo:" + text);
        socket->close();
    };
    int64_t since = sCloud->lastSeq();
    socket->connect();
    ASSERT_TRUE(listener.waitFor(Kind::Connected)) << log.all();
    Json::Value upgrade = waitUpgrade(since, kProbePath);
    ASSERT_EQ(upgrade["answer"]["status"].asInt(), 101) << upgrade;
    EXPECT_EQ(upgrade["mode"].asString(), "ws");
    EXPECT_EQ(headerOf(upgrade, "Host"), sCloud->accessHost());
    const int conn = upgrade["conn"].asInt();
    // The session is registered by the time a frame of ours has been read.
    socket->sendText("first");
    ASSERT_FALSE(sCloud
                     ->waitFor(match({{"type", "frame"}, {"dir", "in"}, {"conn", conn}, {"text", "first"}}),
                               since, seconds(10))
                     .isNull());
    ASSERT_TRUE(sCloud->sendText("ping-text", conn));
    // Waiting for Closed before the reset also makes sure that the hook is no longer using the
    // pointer that the reset clears.
    ASSERT_TRUE(listener.waitFor(Kind::Closed)) << log.all();
    EXPECT_EQ(listener.nth(Kind::Message).text, "ping-text");
    socket.reset();
    EXPECT_FALSE(sCloud->waitFor(match({{"type", "close"}, {"conn", conn}}), since, seconds(10)).isNull());
    EXPECT_TRUE(log.contains("wsLoop: mCallbackLoop break:")) << log.all();
}

// A close frame without a reason carries exactly two bytes, here 03 e8, which read as 3 * 256 +
// 232 = 1000.
TEST_F(WebSocketTest, PeerCloseWithBareCodeLogsTheCode) {
    testing::TestLogCapture log;
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    RecordingWebSocketListener listener;
    int64_t since = sCloud->lastSeq();
    WebSocket socket(&listener, wssUrl(), &headers);
    socket.connect();
    ASSERT_TRUE(listener.waitFor(Kind::Connected)) << log.all();
    const int conn = waitUpgrade(since, kLongAccessPath)["conn"].asInt();
    socket.sendText("x");
    // Shows that the cloud has read from this connection before it is told to close it by its id.
    ASSERT_FALSE(
        sCloud->waitFor(match({{"type", "frame"}, {"dir", "in"}, {"conn", conn}}), since, seconds(10))
            .isNull());
    ASSERT_TRUE(sCloud->closeConnection(1000, "", conn));
    ASSERT_TRUE(listener.waitFor(Kind::Closed));
    EXPECT_TRUE(log.contains("wsCallback: LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: code=1000")) << log.all();
}

// A refused upgrade is reported once as a failure with its HTTP status, and neither as connected
// nor as closed. The cases also pin down that the www-authenticate value reaches the listener
// exactly as sent.
TEST_F(WebSocketTest, RefusedUpgradeReportsStatusAndWwwAuthenticateWithoutClosed) {
    struct Case {
        Json::Value answer;
        int32_t status;
        const char* wwwAuthenticate;  // null: no header expected
    };
    Json::Value raw = TestCloud::refusal(401);
    // The same JSON as in the first case but not percent-encoded. There %7B, %22, %3A and %7D
    // stand for the brace, quote, colon and closing brace, and the listener must get that form
    // undecoded.
    raw["www_authenticate"] = "{\"status\":{\"code\":40110018}}";
    const Case cases[] = {
        {TestCloud::refusal(401, 40110018), 401, "%7B%22status%22%3A%7B%22code%22%3A40110018%7D%7D"},
        {raw, 401, "{\"status\":{\"code\":40110018}}"},
        {TestCloud::refusal(403), 403, nullptr},
        {TestCloud::refusal(500), 500, nullptr},
    };
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStyledString());
        ASSERT_TRUE(sCloud->queueUpgrade(c.answer, 1, "wss"));
        RecordingWebSocketListener listener;
        {
            WebSocket socket(&listener, wssUrl(), &headers);
            socket.connect();
            ASSERT_TRUE(listener.waitFor(Kind::ConnectFailed));
        }
        RecordingWebSocketListener::Call failed = listener.nth(Kind::ConnectFailed);
        EXPECT_EQ(failed.status, c.status);
        if (c.wwwAuthenticate) {
            // The map key ends in a colon. Comparing the whole map also shows that no other
            // response header is passed on.
            EXPECT_EQ(failed.headers,
                      (std::map<std::string, std::string>{{"www-authenticate:", c.wwwAuthenticate}}));
        } else {
            EXPECT_TRUE(failed.headers.empty());
        }
        EXPECT_EQ(listener.count(Kind::Connected), 0u);
        EXPECT_EQ(listener.count(Kind::Closed), 0u);
    }
}

// Three ways to fail before any HTTP answer: the TCP connect is refused, the certificate does not
// name the host, or the peer stays silent. All three must give status 0 and an empty header map.
TEST_F(WebSocketTest, FailedConnectionsReportStatusZero) {
    // A bound socket that does not listen refuses connections.
    orvane::testcloud::RefusingLoopbackPort bound;
    ASSERT_GT(bound.port(), 0);
    const std::string refused = "ws://127.0.0.1:" + std::to_string(bound.port()) + "/x";
    // The server certificate names localhost only.
    const std::string wrongName = "wss://127.0.0.1:" + std::to_string(sCloud->speechPort()) + kLongAccessPath;
    // A peer that accepts but never answers the upgrade is dropped after the phase time-out.
    Json::Value hang = TestCloud::action("hang");
    // The cloud stays silent for 20 s while the test waits at most 15 s, so the failure must come
    // from the client's own 3 s limit and not from the cloud giving up.
    hang["hang_ms"] = 20000;

    struct Case {
        std::string url;
        bool queueHang;
    };
    const Case cases[] = {{refused, false}, {wrongName, false}, {wssUrl(), true}};
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        if (c.queueHang) {
            ASSERT_TRUE(sCloud->queueUpgrade(hang, 1, "wss"));
        }
        testing::TestLogCapture log;
        RecordingWebSocketListener listener;
        {
            WebSocket socket(&listener, c.url, &headers);
            socket.connect();
            ASSERT_TRUE(listener.waitFor(Kind::ConnectFailed, 1, seconds(15))) << log.all();
        }
        RecordingWebSocketListener::Call failed = listener.nth(Kind::ConnectFailed);
        EXPECT_EQ(failed.status, 0);
        EXPECT_TRUE(failed.headers.empty());
        EXPECT_EQ(listener.count(Kind::Connected), 0u);
        EXPECT_EQ(listener.count(Kind::Closed), 0u);
        EXPECT_TRUE(log.contains("wsCallback: LWS_CALLBACK_CLIENT_CONNECTION_ERROR: code=0")) << log.all();
    }
}

// Certificate checks must follow the configured roots. The server is the one the other tests
// reach, and only the trust settings differ.
TEST_F(WebSocketTest, ServerOfAnotherRootIsRefused) {
    // Settings that trust only a CA that signed nothing the cloud serves (besides the built-in roots).
    Json::Value document(Json::objectValue);
    document["test_endpoints"]["trust_roots"].append(sCloud->otherCaPem());
    std::string text;
    TextUtils::json2text(document, text);
    // Installed before the socket is made, so that the whole attempt runs under these roots.
    DeploymentSettings::install(std::make_shared<DeploymentSettings>(DeploymentSettings::parse(text, true)));
    int64_t since = sCloud->lastSeq();
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    RecordingWebSocketListener listener;
    {
        WebSocket socket(&listener, wssUrl(), &headers);
        socket.connect();
        ASSERT_TRUE(listener.waitFor(Kind::ConnectFailed, 1, seconds(15)));
    }
    EXPECT_EQ(listener.nth(Kind::ConnectFailed).status, 0);
    EXPECT_EQ(listener.count(Kind::Connected), 0u);
    // The cloud saw the handshake fail, and no upgrade.
    EXPECT_FALSE(sCloud->waitFor(match({{"type", "tls_error"}}), since, seconds(10)).isNull());
    // The request headers, Authorization among them, must not have left the client: without a
    // finished TLS handshake there is no upgrade to record.
    EXPECT_TRUE(sCloud->events(since, {"upgrade"}).empty());
}

// The value holds no line break, so only its 8000 bytes can make the attempt fail. The listener
// must still hear of it, and the cloud must see no upgrade.
TEST_F(WebSocketTest, HeadersThatDoNotFitFailTheAttempt) {
    testing::TestLogCapture log;
    std::map<std::string, std::string> headers{{"Authorization", std::string(8000, 'a')}};
    RecordingWebSocketListener listener;
    int64_t since = sCloud->lastSeq();
    {
        WebSocket socket(&listener, wssUrl(), &headers);
        socket.connect();
        ASSERT_TRUE(listener.waitFor(Kind::ConnectFailed, 1, seconds(15))) << log.all();
    }
    EXPECT_TRUE(log.contains("wsCallback: header over size")) << log.all();
    EXPECT_EQ(listener.count(Kind::Connected), 0u);
    EXPECT_TRUE(sCloud->events(since, {"upgrade"}).empty());
}

TEST_F(WebSocketTest, HeaderValuesThatCouldEndTheLineRefuseTheAttempt) {
    // The NUL case gives its length explicitly, because a string built from the literal alone
    // would stop after the letter a and hold nothing to refuse.
    const struct {
        const char* what;
        std::string value;
    } cases[] = {
        {"CR", "a\rInjected:1"},
        {"LF", "a\nInjected:1"},
        {"CR LF", "a\r\nInjected:1"},
        {"NUL", std::string("a\0Injected:1", 13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestLogCapture log;
        // Date sorts before DeviceId and is harmless, so the check has to go past a good header to
        // find the bad one.
        std::map<std::string, std::string> headers{{"Date", "today"}, {"DeviceId", c.value}};
        RecordingWebSocketListener listener;
        const int64_t since = sCloud->lastSeq();
        {
            WebSocket socket(&listener, probeWsUrl(), &headers);
            // No listener call is expected, so there is nothing to wait for. The destructor at the
            // end of the block joins the service thread, after which log and counts are final.
            socket.connect();
        }
        EXPECT_TRUE(log.contains("initWsContext: header DeviceId holds a line break")) << log.all();
        EXPECT_EQ(listener.total(), 0u);
        EXPECT_TRUE(sCloud->events(since, {"upgrade"}).empty());
    }
}

#ifndef _WIN32  // the peer and the resident size are Linux-only (see the includes)
// A message without an end must be cut off at the assembler's cap. The log shows the reason, the
// streamed count shows that the client hung up, and the resident size shows that the data was not
// kept.
TEST_F(WebSocketTest, EndlessMessageEndsTheConnectionWithinTheCap) {
    constexpr size_t kMiB = 1024 * 1024;
    // Far more than the cap: without one, the whole stream would be held.
    EndlessMessageServer peer(160 * kMiB);
    ASSERT_NE(peer.port(), 0);
    std::map<std::string, std::string> headers{{"Date", "today"}};
    RecordingWebSocketListener listener;
    testing::TestLogCapture log;
    const size_t before = testing_support::ResidentBytes();
    size_t during = 0;
    {
        WebSocket socket(&listener, "ws://127.0.0.1:" + std::to_string(peer.port()) + kProbePath, &headers);
        socket.connect();
        ASSERT_TRUE(listener.waitFor(Kind::Connected)) << log.all();
        ASSERT_TRUE(listener.waitFor(Kind::Closed, 1, seconds(60))) << log.all();
        // Measured while the socket still exists, so memory it may still hold is counted.
        during = testing_support::ResidentBytes();
    }
    // The sizes are unsigned: without the comparison, a process that shrank would show an enormous
    // growth.
    const size_t grown = during > before ? during - before : 0;
    std::printf("endless probe message: %zu MiB streamed, resident %zu -> %zu MiB (+%zu MiB)\n",
                peer.streamed() / kMiB, before / kMiB, during / kMiB, grown / kMiB);
    EXPECT_TRUE(log.contains("readPartial: message over 16777216 bytes, dropped")) << log.all();
    EXPECT_LT(peer.streamed(), 160 * kMiB) << "the client read the stream out instead of hanging up";
    if (testing_support::kResidentSizeIsMeaningful) {
        // Allows 48 MiB of growth, well above one capped message and well below the 160 MiB a
        // client without a cap would gather.
        EXPECT_LT(grown, 3 * WsFrameAssembler::kMaxMessageBytes);
    }
    EXPECT_EQ(listener.count(Kind::Message), 0u);
}

#endif  // _WIN32

// One text without a scheme and one URL without a host. Neither leads to an attempt, so the
// listener hears nothing at all, not even a failure.
TEST_F(WebSocketTest, UnusableUrlEndsTheThreadWithoutListenerCalls) {
    for (const char* url : {"no scheme here", "wss://"}) {
        SCOPED_TRACE(url);
        testing::TestLogCapture log;
        RecordingWebSocketListener listener;
        {
            WebSocket socket(&listener, url, nullptr);
            socket.connect();
        }
        EXPECT_EQ(listener.total(), 0u);
        EXPECT_TRUE(log.contains("initWsContext: failed to parse url=")) << log.all();
    }
}

// The destructor has to end a connection that is neither refused nor established. The cloud holds
// its answer for 20 s, so the upgrade is still open when the socket goes away.
TEST_F(WebSocketTest, DestroyingWhileTheUpgradeIsPendingStopsCleanly) {
    Json::Value hang = TestCloud::action("hang");
    hang["hang_ms"] = 20000;
    ASSERT_TRUE(sCloud->queueUpgrade(hang, 1, "wss"));
    std::map<std::string, std::string> headers{{"Authorization", "a"}};
    RecordingWebSocketListener listener;
    int64_t since = sCloud->lastSeq();
    auto socket = std::make_unique<WebSocket>(&listener, wssUrl(), &headers);
    socket->connect();
    // Waits until the cloud has the request, so the reset falls after TCP and TLS are done and
    // before any answer.
    ASSERT_FALSE(waitUpgrade(since, kLongAccessPath).isNull());
    socket.reset();
    EXPECT_EQ(listener.count(Kind::Connected), 0u);
    EXPECT_EQ(listener.count(Kind::Closed), 0u);
}

}  // namespace
}  // namespace yelm
