// One short HTTP(S) exchange: token requests, the transport-key request, HTTP-DNS look-ups, cloud-control
// polls and tracking uploads.
//
// One object performs exactly one request. `start` runs it synchronously on the calling thread with a library
// context of its own: connect, send, collect the response head and body, destroy the context. No connection
// reuse, no redirect following, no retry. Success is status 200 only (other 2xx codes are failures).
//
// Thread safety: an object is used by one thread at a time; concurrent requests from different threads use
// separate objects and do not interact. `start` blocks for at most the time-out plus one service slice (500
// ms). An `HttpCancel` ends it earlier.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct lws;
struct lws_context;

namespace yelm {

// What the plain-http encrypted mode needs of the transport encryption (LiteCryptInterceptor provides it).
// The response-header maps are keyed by the lower-case header name with its trailing colon ("set-cookie:").
class HttpInterceptor {
  public:
    virtual ~HttpInterceptor() = default;
    // Adds the encryption headers (Date, Content-Type, key or token, encrypted Authorization). False when the
    // request cannot be encrypted; the codecs below are then not to be used.
    virtual bool setRequestHeader(std::map<std::string, std::string>& headers) = 0;
    virtual void encodeText(const char* data, int length, std::string& out) = 0;
    virtual void decodeText(const char* data, int length, std::string& out) = 0;
    // The body of a 401 answer.
    virtual void handleError(const std::string& body) = 0;
    virtual void setCookie(const std::map<std::string, std::string>& responseHeaders) = 0;
    virtual bool isEncryptedBody(const std::map<std::string, std::string>& responseHeaders) = 0;
};

// Makes the interceptor of one request (LiteCryptInterceptor over the engine, key length 2048). The engine
// hands one out; an empty factory means the encrypted mode is never active.
using HttpInterceptorFactory = std::function<std::shared_ptr<HttpInterceptor>()>;

// Ends the requests of one owner early (an engine being released). Once `cancel` has run, a request made
// with it fails at once, and one in flight is woken and ends as failed after its current service pass.
//
// Thread safety: `cancel` and `isCancelled` may be called from any thread at any time.
class HttpCancel {
  public:
    void cancel();
    bool isCancelled() const;

  private:
    friend class Http;
    // A request's context, woken by `cancel` while attached; false (nothing attached) once cancelled.
    bool attach(lws_context* context);
    void detach(lws_context* context);

    mutable std::mutex mMutex;
    bool mCancelled = false;              // GUARDED_BY(mMutex)
    std::vector<lws_context*> mContexts;  // GUARDED_BY(mMutex)
};

class Http {
  public:
    static constexpr int32_t METHOD_GET = 0;
    static constexpr int32_t METHOD_POST = 1;
    // The largest response body kept; a longer answer fails the request.
    static constexpr size_t kMaxResponseBodyBytes = 4 * 1024 * 1024;

    // `headers` is copied (a caller's "Content-Type" or "Date" replaces the default). `body` is referenced,
    // not copied: it must stay alive until `start` returns; null means no body. The encrypted mode is active
    // when `encrypt` is set, the factory is given and the URL is plain http.
    Http(HttpInterceptorFactory interceptorFactory, std::string url, int32_t method, int32_t timeoutSeconds,
         const std::map<std::string, std::string>* headers, const std::string* body, bool encrypt);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Makes the request end early once `cancel` is cancelled; call before `start`. Null: never.
    void setCancel(std::shared_ptr<HttpCancel> cancel) { mCancel = std::move(cancel); }
    // Performs the request, once; true only for status 200.
    bool start();
    // The HTTP status once a response head arrived, else 40010006.
    int32_t getResponseCode() const { return mResponseCode; }
    // The body received so far (decoded in the encrypted mode when the answer says it is encoded).
    std::string getResponse();
    // Asks for a compressed body; call before `start`. This system compresses nothing, so it always falls
    // back to the plain body.
    void setGzip(bool enable);
    // The body and the URL as they go on the wire.
    std::string getBody();
    std::string getUrl();

    // The library's protocol callback; `user` is the Http object of the connection.
    static int httpCallback(lws* wsi, int reason, void* user, void* in, size_t len);

  private:
    int onCallback(lws* wsi, int reason, void* in, size_t len);
    int appendHeaders(lws* wsi, void* in, size_t len);
    int writeBody(lws* wsi);
    void captureResponseHeaders(lws* wsi);
    void endExchange(lws* wsi);
    // The answer announces a body over kMaxResponseBodyBytes.
    bool announcedTooLarge(lws* wsi);
    // Fails the request for its body size (logged once) and drops what was kept.
    int refuseTooLarge();

    bool mEncryptOption;
    bool mGzip = false;
    uint32_t mIoBufferSize = 0;
    std::string mUrl;
    int32_t mMethod;
    std::map<std::string, std::string> mRequestHeaders;
    std::map<std::string, std::string> mResponseHeaders;
    std::shared_ptr<HttpInterceptor> mInterceptor;
    const std::string* mBody;
    std::vector<uint8_t> mCompressedBody;
    std::string mWireBody;      // the body as sent, made once per request
    std::string mResponseBody;  // the received bytes, appended chunk by chunk
    int32_t mResponseCode;
    int32_t mTimeoutSeconds;
    lws* mWsi = nullptr;          // the connection in flight; the library writes it at connect time
    bool mCompleted = false;      // the library reported the whole answer received
    bool mHandshakeDone = false;  // the connection is past its TLS handshake (or ended)
    bool mInService = false;      // `start` is in its service loop
    bool mTooLarge = false;       // the answer outgrew kMaxResponseBodyBytes
    std::shared_ptr<HttpCancel> mCancel;
    HttpInterceptorFactory mInterceptorFactory;
};

}  // namespace yelm
