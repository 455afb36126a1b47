/*
 * Drives the Http client against a test cloud and checks both ends of an exchange: what start(),
 * getResponseCode() and getResponse() tell the caller, and what the cloud recorded on the wire.
 * The usual path is to note the cloud's last sequence number, queue an answer for a path, run the
 * request, then wait for an event newer than that number. The number must be read before the
 * request starts, or an event of an earlier request could match or the new one be missed. To prove
 * that nothing arrived, requestsSeen() sends a sentinel request first and then counts. Deployment
 * settings and the library's log level are process-wide, so tests that change them put them back
 * through a destructor. The flood test needs a peer that never stops sending and brings its own
 * socket server instead of the cloud.
 */
#include "yelm/net/Http.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "yelm/base/TimeUtils.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/core/YelmError.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/LwsGuard.h"
#include "yelm/net/NetTestCloud.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;
using Headers = std::map<std::string, std::string>;

// Upper bound for one wait on the cloud's event record. A wait that runs out yields a null value,
// which callers test with isNull().
constexpr std::chrono::seconds kEventWait{10};

// Both schemes share one host and port, so a test can switch between plain and TLS by the flag
// alone. Nothing is put between host and path, so pathAndQuery has to bring its own leading slash.
std::string serviceUrl(TestCloud* cloud, bool secure, const std::string& pathAndQuery) {
    return std::string(secure ? "https://" : "http://") + cloud->httpHost() + pathAndQuery;
}

// The value of a request header the cloud recorded (names compared without regard to case), or null.
Json::Value header(const Json::Value& event, const std::string& name) {
    // Headers are recorded as an array of [name, value] pairs rather than an object, so the search
    // is linear and the first match wins when a name occurs twice.
    for (const Json::Value& pair : event["headers"]) {
        if (strcasecmp(pair[0].asCString(), name.c_str()) == 0) {
            return pair[1];
        }
    }
    return Json::Value();
}

// Matches on the path alone, without the query: a request for /echo?a=1 is found under /echo. Only
// events after `since` count, and the result is null if none comes within kEventWait.
Json::Value waitForRequest(TestCloud* cloud, const std::string& path, int64_t since) {
    Json::Value match;
    match["type"] = "http";
    match["path"] = path;
    return cloud->waitFor(match, since, kEventWait);
}

// The HTTP requests the cloud saw after `since` at `path`, made certain to be complete by a request to a
// sentinel path that is waited for: the cloud handles connections in the order they came.
int requestsSeen(TestCloud* cloud, const std::string& path, int64_t since) {
    // Each call needs a `since` of its own: with a reused one, the sentinel of the earlier call
    // would satisfy the wait at once and prove nothing about later requests.
    Http sentinel(nullptr, serviceUrl(cloud, false, "/sentinel"), Http::METHOD_GET, 10, nullptr, nullptr,
                  false);
    // The result of start() is ignored because only the arrival of the sentinel at the cloud
    // matters here, not how it is answered.
    sentinel.start();
    EXPECT_FALSE(waitForRequest(cloud, "/sentinel", since).isNull());
    int count = 0;
    for (const Json::Value& event : cloud->events(since, {"http"})) {
        count += event["path"].asString() == path ? 1 : 0;
    }
    return count;
}

int closedLoopbackPort() {
    // The temporary holds the port only until the end of this return statement; the caller gets a
    // number that was valid a moment ago and is now free.
    return orvane::testcloud::RefusingLoopbackPort().port();  // nothing listens there now
}

TEST(HttpTest, GetAndPostRoundTripOverPlainAndTlsConnections) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    for (bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "https" : "http");
        int64_t since = cloud->lastSeq();
        // Queued inside the loop, once per scheme, so that both passes have an answer waiting
        // before their request starts.
        ASSERT_TRUE(cloud->queueHttp("/echo", TestCloud::httpAnswer(200, "hello")));
        // Handed to a GET on purpose: outside encrypted mode the body must leave no trace, neither
        // in the query, nor as a length, nor as a payload.
        const std::string unsentBody = "not sent";
        Http get(nullptr, serviceUrl(cloud, secure, "/echo?a=1&b=2"), Http::METHOD_GET, 10, nullptr,
                 &unsentBody, false);
        EXPECT_TRUE(get.start());
        EXPECT_EQ(get.getResponseCode(), 200);
        EXPECT_EQ(get.getResponse(), "hello");
        Json::Value event = waitForRequest(cloud, "/echo", since);
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(event["method"].asString(), "GET");
        EXPECT_EQ(event["tls"].asBool(), secure);
        EXPECT_EQ(event["query"].asString(), "a=1&b=2");
        // No headers were passed in, so this is the client's default content type. The POST below
        // passes its own and must be seen with that one instead.
        EXPECT_EQ(header(event, "Content-Type").asString(), "application/x-www-form-urlencoded");
        EXPECT_TRUE(header(event, "Date").asString().find(" GMT") != std::string::npos);
        EXPECT_TRUE(header(event, "Content-Length").isNull());  // a GET never sends its body
        EXPECT_EQ(event["body"].asString(), "");

        // The real tracking service: it insists on the JSON content type, a Date and no Content-Encoding.
        since = cloud->lastSeq();
        const std::string body = R"({"data":[{"type":"x"}]})";
        const Headers headers = {{"Content-Type", "application/json"}, {"X-Extra", "1"}};
        Http post(nullptr, serviceUrl(cloud, secure, "/track/perf"), Http::METHOD_POST, 10, &headers, &body,
                  false);
        EXPECT_TRUE(post.start());
        EXPECT_EQ(post.getResponse(), R"({"code":0})");
        event = waitForRequest(cloud, "/track/perf", since);
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(event["method"].asString(), "POST");
        EXPECT_EQ(event["body"].asString(), body);
        EXPECT_EQ(header(event, "Content-Type").asString(), "application/json");
        EXPECT_EQ(header(event, "X-Extra").asString(), "1");
        EXPECT_EQ(header(event, "Content-Length").asString(), std::to_string(body.size()));
    }
}

TEST(HttpTest, PostWithoutBodySendsNoLengthAndLargeBodiesArriveWhole) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    const std::string empty;
    // The two ways to have no body, a null pointer and an empty string, must look the same on the
    // wire. The cast is needed because a braced list of nullptr and a pointer has no single
    // element type to deduce.
    for (const std::string* body : {static_cast<const std::string*>(nullptr), &empty}) {
        int64_t since = cloud->lastSeq();
        Http post(nullptr, serviceUrl(cloud, false, "/nobody"), Http::METHOD_POST, 10, nullptr, body, false);
        // No answer was queued for this path, so the outcome is left unchecked; the test is about
        // the request that was sent.
        post.start();
        Json::Value event = waitForRequest(cloud, "/nobody", since);
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(event["method"].asString(), "POST");
        EXPECT_TRUE(header(event, "Content-Length").isNull());
        EXPECT_EQ(event["body"].asString(), "");
    }

    // A body far above the smallest write buffer, and a response that takes many reads.
    std::string big(300 * 1024, 'b');
    // Puts a changing letter at every 997th byte, so a lost, repeated or swapped chunk alters the
    // text. Offset 0 gets 'a', 997 gets 'b', and 26 * 997 = 25922 starts again at 'a'. A step of
    // 997 does not line up with buffers sized in powers of two.
    for (size_t i = 0; i < big.size(); i += 997) {
        big[i] = static_cast<char>('a' + (i / 997) % 26);
    }
    // 204807 bytes: the odd 7 keeps the end of the body off a round buffer boundary, and the size
    // stays well under the 4194304-byte limit that the flood test runs into.
    const std::string answer(200 * 1024 + 7, 'r');
    for (bool secure : {false, true}) {
        int64_t since = cloud->lastSeq();
        ASSERT_TRUE(cloud->queueHttp("/big", TestCloud::httpAnswer(200, answer)));
        Http post(nullptr, serviceUrl(cloud, secure, "/big"), Http::METHOD_POST, 20, nullptr, &big, false);
        EXPECT_TRUE(post.start());
        EXPECT_EQ(post.getResponse(), answer);
        Json::Value event = waitForRequest(cloud, "/big", since);
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(event["body"].asString(), big);
    }
}

// start() returns true for status 200 only, so even 201 and 204 count as failures. The code and
// body must still be readable afterwards, since callers need them to tell one refusal from
// another.
TEST(HttpTest, EveryStatusButTwoHundredFailsWithItsCodeAndBody) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        int status;
        const char* body;
    };
    const Case cases[] = {{201, "created"},         {204, ""},        {301, "moved"}, {302, "found"},
                          {401, R"({"status":1})"}, {404, "missing"}, {500, "boom"},  {503, "busy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Json::Value answer = TestCloud::httpAnswer(c.status, c.body);
        // Set for all the cases, not only 301 and 302, so a client that acted on Location under
        // any of these statuses would show up at /elsewhere.
        answer["headers"]["Location"] = "/elsewhere";
        ASSERT_TRUE(cloud->queueHttp("/status", answer));
        int64_t since = cloud->lastSeq();
        Http http(nullptr, serviceUrl(cloud, false, "/status"), Http::METHOD_GET, 10, nullptr, nullptr,
                  false);
        EXPECT_FALSE(http.start());
        EXPECT_EQ(http.getResponseCode(), c.status);
        EXPECT_EQ(http.getResponse(), c.body);
        // Redirects are answers, never followed.
        EXPECT_EQ(requestsSeen(cloud, "/elsewhere", since), 0);
    }
}

// Separates two kinds of failure. Without any response the code is CONNECT_FAILED and the body
// empty; once a status line has arrived, the code and the partial body are kept although start()
// returns false. A caller therefore cannot take code 200 alone as success.
TEST(HttpTest, AnswersCutShortOrNeverGivenFail) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* name;
        Json::Value answer;
        int32_t code;
        const char* body;
        // Null where no log line is checked.
        const char* logged;
    };
    Json::Value truncated;
    // Announces 100 bytes but delivers the 5 of "hello", so the body is known to be incomplete
    // when the connection ends.
    truncated["raw"] = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhello";
    Json::Value closeDelimited;
    // With no Content-Length and no chunked coding, HTTP/1.1 lets the closing of the connection
    // mark the end of the body. The same close that spoils the truncated case is the regular
    // ending here.
    closeDelimited["raw"] = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nwhole";
    const Case cases[] = {
        {"close", TestCloud::action("close"), YelmErrorCode::CONNECT_FAILED, "",
         "httpCallback: CLIENT_CONNECTION_ERROR: "},
        {"reset", TestCloud::action("reset"), YelmErrorCode::CONNECT_FAILED, "",
         "httpCallback: CLIENT_CONNECTION_ERROR: "},
        {"truncated", truncated, 200, "hello", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestLogCapture log;
        ASSERT_TRUE(cloud->queueHttp("/cut", c.answer));
        Http http(nullptr, serviceUrl(cloud, false, "/cut"), Http::METHOD_GET, 10, nullptr, nullptr, false);
        EXPECT_FALSE(http.start());
        EXPECT_EQ(http.getResponseCode(), c.code);
        EXPECT_EQ(http.getResponse(), c.body);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged)) << log.all();
        }
    }
    // A body that ends with the connection is whole.
    ASSERT_TRUE(cloud->queueHttp("/cut", closeDelimited));
    Http http(nullptr, serviceUrl(cloud, false, "/cut"), Http::METHOD_GET, 10, nullptr, nullptr, false);
    EXPECT_TRUE(http.start());
    EXPECT_EQ(http.getResponse(), "whole");
}

TEST(HttpTest, TimeOutEndsTheExchange) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct Case {
        const char* name;
        Json::Value answer;
        // Zero does not mean unlimited: the request must end in the time-out path as well, with
        // elapsed time between 0 and 3000 ms.
        int32_t timeoutSeconds;
    };
    Json::Value late = TestCloud::httpAnswer(200, "late");
    // Far beyond the 1 s time-out of its case. The upper bound there is 1000 + 3000 = 4000 ms, so
    // a client that waited for the late answer would break it.
    late["delay_ms"] = 4000;
    const Case cases[] = {
        {"hang", TestCloud::action("hang"), 2},
        {"late", late, 1},
        {"zero", TestCloud::action("hang"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestLogCapture log;
        ASSERT_TRUE(cloud->queueHttp("/slow", c.answer));
        // Taken before the Http object is built, so construction counts towards the elapsed time
        // too.
        const int64_t begin = TimeUtils::currentTimeMillis();
        Http http(nullptr, serviceUrl(cloud, false, "/slow"), Http::METHOD_GET, c.timeoutSeconds, nullptr,
                  nullptr, false);
        EXPECT_FALSE(http.start());
        const int64_t elapsed = TimeUtils::currentTimeMillis() - begin;
        EXPECT_EQ(http.getResponseCode(), YelmErrorCode::CONNECT_FAILED);
        EXPECT_TRUE(log.contains("start: timeout")) << log.all();
        // The deadline is checked after every slice of at most 500 ms.
        EXPECT_GE(elapsed, c.timeoutSeconds * 1000);
        // The 3 s margin covers the last slice, the teardown and a slow machine. For the 2 s case
        // the accepted range is 2000 up to but not including 5000 ms.
        EXPECT_LT(elapsed, c.timeoutSeconds * 1000 + 3000);
    }
}

TEST(HttpTest, ConnectionFailuresLeaveTheNoAnswerCode) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    // A text without a scheme, a URL without a host, and a port above 65535. They must be turned
    // down while the URL is parsed, which is why the log may not mention the creation of a library
    // context.
    for (const char* url : {"no scheme here", "http://", "http://host:99999/x"}) {
        testing::TestLogCapture log;
        Http http(nullptr, url, Http::METHOD_GET, 5, nullptr, nullptr, false);
        EXPECT_FALSE(http.start()) << url;
        EXPECT_EQ(http.getResponseCode(), YelmErrorCode::CONNECT_FAILED);
        EXPECT_FALSE(log.contains("lws_create_context")) << url;  // nothing was connected
    }
    // Placed after the URL cases so that they still run under Wine. GTEST_SKIP leaves the test
    // body here, and only the refused connection below is passed over.
    if (orvane::testcloud::runningUnderWine()) {
        GTEST_SKIP() << "under Wine a loopback refusal is already known when connect() returns, so the library "
                        "reports it through its connect call, not the connection-error callback; Windows, like "
                        "Linux, learns of it later";
    }
    testing::TestLogCapture log;
    Http http(nullptr, "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/x", Http::METHOD_GET, 5,
              nullptr, nullptr, false);
    EXPECT_FALSE(http.start());
    EXPECT_EQ(http.getResponseCode(), YelmErrorCode::CONNECT_FAILED);
    EXPECT_TRUE(log.contains("httpCallback: CLIENT_CONNECTION_ERROR: ")) << log.all();
}

// Restores the cloud's own settings when a test has put others in place.
struct SettingsRestorer {
    // Being a destructor, it runs on every return from the test body, so later tests do not
    // inherit foreign trust roots.
    ~SettingsRestorer() { testing::NetTestCloud::installCloudSettings(); }
};

// A certificate has to pass two checks, its name and its chain, and the cases break one at a time.
// A failure must look like any other connection error to the caller, and no HTTP request may have
// left the client.
TEST(HttpTest, TlsVerificationIsNeverRelaxed) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    SettingsRestorer restorer;
    const std::string path = "/gslb/?protocol=ws&list=h&did=d";
    struct Case {
        const char* name;
        std::string url;
        Json::Value trustRoots;  // null: the cloud's CA
    };
    // An array with one foreign CA replaces the cloud's own, while the empty array in the last
    // case adds no root at all. Null is kept apart from the empty array because it selects the
    // cloud's CA.
    Json::Value otherCa(Json::arrayValue);
    otherCa.append(cloud->otherCaPem());
    const Case cases[] = {
        // The server's certificate names localhost only.
        {"address instead of name", "https://127.0.0.1:" + std::to_string(cloud->httpPort()) + path,
         Json::Value()},
        {"CA that signed nothing here", serviceUrl(cloud, true, path), otherCa},
        {"built-in roots only", serviceUrl(cloud, true, path), Json::Value(Json::arrayValue)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeploymentSettings settings = c.trustRoots.isNull()
                                          ? testing::NetTestCloud::settingsWith(nullptr)
                                          : testing::NetTestCloud::settingsWith(&c.trustRoots);
        // Must precede the request, which works with the settings installed at that time.
        DeploymentSettings::install(std::make_shared<DeploymentSettings>(settings));
        testing::TestLogCapture log;
        int64_t since = cloud->lastSeq();
        Http http(nullptr, c.url, Http::METHOD_GET, 10, nullptr, nullptr, false);
        EXPECT_FALSE(http.start());
        EXPECT_EQ(http.getResponseCode(), YelmErrorCode::CONNECT_FAILED);
        EXPECT_TRUE(log.contains("httpCallback: CLIENT_CONNECTION_ERROR: ")) << log.all();
        Json::Value match;
        match["type"] = "tls_error";
        // The cloud's own record of a failed handshake shows that the client did reach the server.
        // Without it, a wrong address or a closed port would pass as a rejected certificate.
        EXPECT_FALSE(cloud->waitFor(match, since, kEventWait).isNull());
        EXPECT_EQ(requestsSeen(cloud, "/gslb/", since), 0);
    }
    // With the cloud's CA in force the same request goes through.
    testing::NetTestCloud::installCloudSettings();
    // The counterpart to the failures above: same path, same server, right CA and name. Its
    // success shows that the cases failed over trust and not over the request.
    Http http(nullptr, serviceUrl(cloud, true, path), Http::METHOD_GET, 10, nullptr, nullptr, false);
    EXPECT_TRUE(http.start());
}

TEST(HttpTest, UrlLogLineCarriesNoQuery) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    testing::TestLogCapture log;
    Http http(nullptr, serviceUrl(cloud, false, "/oauth2/auth/token?client_secret=s3cr3t&code=c0de"),
              Http::METHOD_GET, 10, nullptr, nullptr, false);
    // The outcome is not checked, as the log line is written whatever the service answers.
    http.start();
    // Scheme, host and path stay readable for diagnosis; everything after the question mark is
    // replaced as a whole, so no list of secret parameter names has to be kept up to date.
    EXPECT_TRUE(log.contains("url:http://" + cloud->httpHost() + "/oauth2/auth/token?<redacted>"))
        << log.all();
    EXPECT_FALSE(log.contains("s3cr3t"));
    EXPECT_FALSE(log.contains("c0de"));
}

TEST(HttpTest, HeaderWithLineBreakFailsTheRequest) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    testing::TestLogCapture log;
    int64_t since = cloud->lastSeq();
    // Written out unchecked, the CR LF would end the header line and turn the rest of the value
    // into a second header of its own.
    const Headers headers = {{"X-Injected", "a\r\nX-Evil: 1"}};
    Http http(nullptr, serviceUrl(cloud, false, "/inject"), Http::METHOD_GET, 10, &headers, nullptr, false);
    EXPECT_FALSE(http.start());
    // The refusal happens while the request head is being built, so the whole request is dropped
    // rather than sent without the one header.
    EXPECT_TRUE(log.contains("httpCallback: lws_add_http_header_by_name fail, ret=-1")) << log.all();
    EXPECT_EQ(requestsSeen(cloud, "/inject", since), 0);
}

TEST(HttpTest, GzipFallsBackToThePlainBody) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    testing::TestLogCapture log;
    int64_t since = cloud->lastSeq();
    const std::string body = R"({"data":[]})";
    const Headers headers = {{"Content-Type", "application/json"}};
    Http http(nullptr, serviceUrl(cloud, false, "/track/perf"), Http::METHOD_POST, 10, &headers, &body,
              false);
    // Has to be set before start(). The two log lines below show that compression was attempted
    // and gave up, so the plain body is the result of the fallback and not of an ignored option.
    http.setGzip(true);
    EXPECT_TRUE(http.start());
    EXPECT_TRUE(log.contains("set txt for gzip start")) << log.all();
    EXPECT_TRUE(log.contains("set txt for gzip failed")) << log.all();
    Json::Value event = waitForRequest(cloud, "/track/perf", since);
    EXPECT_EQ(event["body"].asString(), body);
    // The length and the missing Content-Encoding must describe the body really sent; a leftover
    // of the attempt in either would make the server misread it.
    EXPECT_EQ(header(event, "Content-Length").asString(), std::to_string(body.size()));
    EXPECT_TRUE(header(event, "Content-Encoding").isNull());
}

// Encodes as "e" + hex and decodes by marking the text, so the wire forms are easy to check.
class FakeInterceptor : public HttpInterceptor {
  public:
    // Adds the headers first and then reports whether the request may go out. A false return makes
    // Http give up before anything is sent.
    bool setRequestHeader(Headers& headers) override {
        headers["Content-Type"] = "application/json";
        headers["YELM-Encryption-Token"] = "t0k";
        return acceptHeaders;
    }
    void encodeText(const char* data, int length, std::string& out) override {
        // The text "12" has the bytes 0x31 and 0x32 and becomes "e3132". The leading "e" tells an
        // encoded text from one that was merely hex-encoded.
        CodecUtils::hexEncode(reinterpret_cast<const uint8_t*>(data), length, out);
        out = "e" + out;
    }
    void decodeText(const char* data, int length, std::string& out) override {
        out = "decoded:" + std::string(data, static_cast<size_t>(length));
    }
    void handleError(const std::string& body) override { errors.push_back(body); }
    void setCookie(const Headers& responseHeaders) override { cookieHeaders = responseHeaders; }
    bool isEncryptedBody(const Headers& responseHeaders) override {
        // Response header names reach the interceptor in lower case with the colon still attached,
        // so the lookup key must have that exact form: the cloud's Yelm-Encryption-Body is found
        // as "yelm-encryption-body:".
        auto it = responseHeaders.find("yelm-encryption-body:");
        return it != responseHeaders.end() && it->second == "true";
    }

    // Read by setRequestHeader(); a test clears it to act out an interceptor that cannot prepare a
    // request.
    bool acceptHeaders = true;
    std::vector<std::string> errors;
    Headers cookieHeaders;
};

// Builds the expected wire text without going through the interceptor, so the test compares
// against a value that Http had no part in. It must stay in step with
// FakeInterceptor::encodeText().
std::string encodedForm(const std::string& text) {
    std::string hex;
    CodecUtils::hexEncode(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), hex);
    return "e" + hex;
}

TEST(HttpTest, EncryptedModeWrapsBodyAndReadsTheAnswerHeaders) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    auto fake = std::make_shared<FakeInterceptor>();
    int made = 0;
    // Counts how often Http asks for an interceptor but hands out the same object each time, so
    // its recorded errors and cookies add up over the requests of this test.
    HttpInterceptorFactory factory = [&] {
        ++made;
        return fake;
    };
    const std::string body = "k=v";

    // POST: the body travels as {"data": encoded}; a marked answer is decoded; the cookie reaches the
    // interceptor.
    Json::Value answer = TestCloud::httpAnswer(200, "cipher");
    answer["headers"]["Yelm-Encryption-Body"] = "true";
    answer["headers"]["Set-Cookie"] = "YELM-Encryption-Token=abc; Max-Age=3600";
    ASSERT_TRUE(cloud->queueHttp("/enc", answer));
    int64_t since = cloud->lastSeq();
    // The last argument turns encrypted mode on. The factory is consulted only when it is true and
    // the URL is plain http, as the count of `made` shows further down.
    Http post(factory, serviceUrl(cloud, false, "/enc"), Http::METHOD_POST, 10, nullptr, &body, true);
    EXPECT_TRUE(post.start());
    EXPECT_EQ(post.getResponse(), "decoded:cipher");
    EXPECT_EQ(fake->cookieHeaders["set-cookie:"], "YELM-Encryption-Token=abc; Max-Age=3600");
    EXPECT_EQ(fake->cookieHeaders["yelm-encryption-body:"], "true");
    Json::Value event = waitForRequest(cloud, "/enc", since);
    // For a body "12" this would be {"data":"e3132"}. Content-Length must count this wrapped text
    // and not the caller's original body.
    const std::string wire = R"({"data":")" + encodedForm(body) + R"("})";
    EXPECT_EQ(event["body"].asString(), wire);
    EXPECT_EQ(header(event, "Content-Length").asString(), std::to_string(wire.size()));
    EXPECT_EQ(header(event, "Content-Type").asString(), "application/json");
    EXPECT_EQ(header(event, "YELM-Encryption-Token").asString(), "t0k");

    // GET: the body becomes one more query pair; a 401 body goes to the interceptor.
    ASSERT_TRUE(cloud->queueHttp("/enc", TestCloud::httpAnswer(401, "refused")));
    since = cloud->lastSeq();
    Http get(factory, serviceUrl(cloud, false, "/enc?x=1"), Http::METHOD_GET, 10, nullptr, &body, true);
    EXPECT_FALSE(get.start());
    EXPECT_EQ(get.getResponseCode(), 401);
    // Comparing the whole list also shows that the 200 answer before did not reach handleError().
    EXPECT_EQ(fake->errors, std::vector<std::string>{"refused"});
    event = waitForRequest(cloud, "/enc", since);
    // The URL already has a query, so the pair is joined with an ampersand; the payload itself
    // stays empty.
    EXPECT_EQ(event["query"].asString(), "x=1&data=" + encodedForm(body));
    EXPECT_EQ(event["body"].asString(), "");
    EXPECT_EQ(made, 2);

    // Never over TLS, and never without the option.
    since = cloud->lastSeq();
    Http secure(factory, serviceUrl(cloud, true, "/enc"), Http::METHOD_POST, 10, nullptr, &body, true);
    secure.start();
    Http plain(factory, serviceUrl(cloud, false, "/enc"), Http::METHOD_POST, 10, nullptr, &body, false);
    plain.start();
    // Still 2 after two more requests, so neither of them asked the factory for an interceptor.
    EXPECT_EQ(made, 2);
    Json::Value match;
    match["type"] = "http";
    // Looks for the body as the caller gave it, which can only match a request that was not
    // encoded.
    match["body"] = body;
    EXPECT_FALSE(cloud->waitFor(match, since, kEventWait).isNull());

    // A request that cannot be encrypted is not sent at all.
    fake->acceptHeaders = false;
    // The flag belongs to the shared interceptor and stays cleared from here on, so this case has
    // to come last.
    since = cloud->lastSeq();
    Http refused(factory, serviceUrl(cloud, false, "/enc"), Http::METHOD_POST, 10, nullptr, &body, true);
    EXPECT_FALSE(refused.start());
    EXPECT_EQ(refused.getResponseCode(), YelmErrorCode::CONNECT_FAILED);
    EXPECT_EQ(requestsSeen(cloud, "/enc", since), 0);
}

// Parallel HTTPS requests: each makes its own library context while others are in their TLS handshakes.
TEST(HttpTest, ParallelTlsRequestsFromManyThreadsAllSucceed) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    const std::string url = serviceUrl(cloud, true, "/gslb/?protocol=ws&list=h&did=d");
    const std::string plainUrl = serviceUrl(cloud, false, "/gslb/?protocol=ws&list=h&did=d");
    constexpr int kThreads = 8;
    constexpr int kRequestsPerThread = 8;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop goes on changing it while the threads run; the
        // rest is shared by reference and outlives them thanks to the joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRequestsPerThread; ++i) {
                // Plain requests mixed in: their contexts take no part in the TLS state.
                Http http(nullptr, (t + i) % 4 == 0 ? plainUrl : url, Http::METHOD_GET, 20, nullptr, nullptr,
                          false);
                // With (t + i) % 4, two of the eight requests in each thread are plain, which
                // makes 16 plain and 48 TLS requests in all. The body is searched as well, so an
                // answer that was mixed up or cut counts as a failure.
                if (!http.start() || http.getResponse().find("\"S\":\"Ok\"") == std::string::npos) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

// Plain requests from many threads at once, at the library log level the engine runs with: every context
// creation and destruction logs, and the library formats each line in one shared buffer (a race under
// ThreadSanitizer unless they are serialised).
TEST(HttpTest, ParallelPlainRequestsAtTheEnginesLogLevel) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    struct LevelRestorer {
        ~LevelRestorer() { testing::setTestLwsLogLevel(); }
    } restorer;
    // The level is process-wide, so it is set before the first thread starts and restored by the
    // local struct when the test ends.
    LwsGuard::setLogLevel(LLL_ERR | LLL_WARN | LLL_NOTICE, Logger::lwsLogEmit);
    const std::string url = serviceUrl(cloud, false, "/gslb/?protocol=ws&list=h&did=d");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 4; ++i) {
                Http http(nullptr, url, Http::METHOD_GET, 20, nullptr, nullptr, false);
                // Counted in an atomic and checked once after the joins, so the worker threads
                // make no assertions of their own.
                failures += http.start() ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

#ifndef _WIN32  // the flood is measured by the resident size in /proc, which only Linux has
// A peer on loopback that answers with `head` and then sends zeros until the client leaves.
class ZeroFlood {
  public:
    // Binds to port 0, the value left by the zeroed address, so the system picks a free port and
    // getsockname() reads it back. Listening starts before the thread does, so a client may
    // connect as soon as the constructor returns, even if accept() has not been reached.
    explicit ZeroFlood(std::string head) : mHead(std::move(head)) {
        mListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(mListen, 1), 0);
        getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    // The order matters: the stop flag first, then both shutdowns to wake a thread blocked in
    // accept(), recv() or send(), then the join. The listening socket is closed only after the
    // join, so its number cannot be reused while the thread may still pass it to accept().
    ~ZeroFlood() {
        mStop = true;
        shutdown(mListen, SHUT_RDWR);  // ends a waiting accept
        const int connection = mConnection.load();
        if (connection >= 0) {
            shutdown(connection, SHUT_RDWR);
        }
        mThread.join();
        close(mListen);
    }
    int port() const { return mPort; }
    int64_t sent() const { return mSent.load(); }

  private:
    void serve() {
        const int fd = accept(mListen, nullptr, nullptr);
        if (fd < 0) {
            return;
        }
        mConnection = fd;
        // The request head, then the answer; the request itself does not matter.
        std::string request;
        char buffer[4096];
        // Reads up to the blank line that ends a request head. The 65536-byte bound and the break
        // on a closed connection keep this loop finite.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        // MSG_NOSIGNAL makes a send to a client that has left return an error. Without it SIGPIPE
        // would by default end the whole test process.
        send(fd, mHead.data(), mHead.size(), MSG_NOSIGNAL);
        const std::vector<char> zeros(64 * 1024, '\0');
        while (!mStop) {
            // Blocks while the client is not reading. The shutdown in the destructor makes it
            // return, and the result then ends the loop.
            const ssize_t n = send(fd, zeros.data(), zeros.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                break;  // the client left
            }
            mSent += n;
        }
        // Cleared before the close, so a destructor that loads it afterwards finds -1 and does not
        // touch a number that may already belong to another socket.
        mConnection = -1;
        close(fd);
    }

    const std::string mHead;
    int mListen = -1;
    int mPort = 0;
    std::atomic<int> mConnection{-1};
    std::atomic<bool> mStop{false};
    std::atomic<int64_t> mSent{0};
    std::thread mThread;
};

// The process's peak resident set since the last reset, in kB (VmHWM).
int64_t peakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind with position 0 tests for a prefix. The name is 6 characters long, and std::stoll
        // skips the blanks after it and stops at the unit, so "VmHWM:    5120 kB" gives 5120.
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoll(line.substr(6));
        }
    }
    return -1;
}
void resetPeakRss() {
    // Writing 5 makes Linux lower the recorded peak to the present resident size. The temporary
    // stream is flushed and closed at the end of the statement, so the reset is done when the
    // function returns.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A peer that streams without end, announced or not, fails the request once the body passes the limit,
// and the process never holds much more than the limit.
TEST(HttpTest, AFloodingPeerFailsTheRequestWithBoundedMemory) {
    struct Case {
        const char* name;
        const char* head;
    };
    // The first head announces 10^12 bytes, which could be refused from the header alone or by
    // counting; the second gives no hint, so only counting the received bytes can stop it.
    const Case cases[] = {
        {"huge length", "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n"},
        {"no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZeroFlood peer(c.head);
        testing::TestLogCapture log;
        // Reset before the first reading, or a peak left by an earlier test would hide the growth.
        // The peer runs in this same process, so its buffer is part of what is measured.
        resetPeakRss();
        const int64_t before = peakRssKb();
        const int64_t begin = TimeUtils::currentTimeMillis();
        Http http(nullptr, "http://127.0.0.1:" + std::to_string(peer.port()) + "/flood", Http::METHOD_GET, 5,
                  nullptr, nullptr, false);
        EXPECT_FALSE(http.start());
        const int64_t elapsed = TimeUtils::currentTimeMillis() - begin;
        const int64_t grown = peakRssKb() - before;
        std::printf("flood (%s): %lld ms, peak RSS +%lld kB, %lld bytes sent\n", c.name,
                    static_cast<long long>(elapsed), static_cast<long long>(grown),
                    static_cast<long long>(peer.sent()));
        EXPECT_TRUE(log.contains("response body over 4194304 bytes, request failed")) << log.all();
        // Shows that the size limit ended the request, not the 5 s time-out that would otherwise
        // have stopped the stream.
        EXPECT_FALSE(log.contains("start: timeout"));
        // Unlike a truncated answer, an oversized one leaves nothing for the caller to read.
        EXPECT_EQ(http.getResponse(), "");
        // In kB, so 32 MiB against a body limit of 4 MiB. The room covers buffer growth, the
        // library context and the peer, yet a client that kept the whole stream would soon exceed
        // it.
        EXPECT_LT(grown, 32 * 1024);
    }
}
#endif  // _WIN32

// A cancel ends a request in flight at once, and a request made after it never connects.
TEST(HttpTest, ACancelEndsTheRequestInFlightAndRefusesLaterOnes) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    testing::TestLogCapture log;
    auto cancel = std::make_shared<HttpCancel>();
    ASSERT_TRUE(cloud->queueHttp("/slow", TestCloud::action("hang")));
    Http hanging(nullptr, serviceUrl(cloud, false, "/slow"), Http::METHOD_GET, 30, nullptr, nullptr, false);
    hanging.setCancel(cancel);
    // A plain integer is enough: the request thread writes it, and this thread reads it only after
    // join(), which orders the two.
    int64_t ended = 0;
    const int64_t since = cloud->lastSeq();
    std::thread request([&] {
        EXPECT_FALSE(hanging.start());
        ended = TimeUtils::currentTimeMillis();
    });
    // Waits until the cloud has the request, so the cancel meets an exchange in flight and not one
    // that has yet to connect.
    EXPECT_FALSE(waitForRequest(cloud, "/slow", since).isNull());
    const int64_t cancelled = TimeUtils::currentTimeMillis();
    cancel->cancel();
    request.join();
    EXPECT_LT(ended - cancelled, 5000) << "ended by the cancel, not by its own 30 s time-out";
    EXPECT_EQ(hanging.getResponseCode(), YelmErrorCode::CONNECT_FAILED);
    EXPECT_TRUE(log.contains("start: cancelled"));
    EXPECT_FALSE(log.contains("start: timeout"));

    const int64_t later = cloud->lastSeq();
    Http refused(nullptr, serviceUrl(cloud, false, "/late"), Http::METHOD_GET, 10, nullptr, nullptr, false);
    // The cancel object stays cancelled, so any request that shares it is refused from then on.
    // New work needs a new HttpCancel.
    refused.setCancel(cancel);
    EXPECT_FALSE(refused.start());
    EXPECT_EQ(requestsSeen(cloud, "/late", later), 0);
}

}  // namespace
}  // namespace yelm
