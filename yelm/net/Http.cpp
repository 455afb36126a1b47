#include "yelm/net/Http.h"

#include <json/json.h>
#include <libwebsockets.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/base/TimeUtils.h"
#include "yelm/core/Redaction.h"
#include "yelm/core/YelmError.h"
#include "yelm/net/LwsGuard.h"
#include "yelm/net/LwsSupport.h"
#include "yelm/net/TrustStore.h"
#include "yelm/net/UrlUtils.h"
#include "yelm/net/ZipUtils.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "Http";
constexpr const char kProtocolName[] = "http";
constexpr const char kEncryptionBodyHeader[] = "yelm-encryption-body:";
constexpr const char kSetCookieHeader[] = "set-cookie:";

// The smallest body write buffer: every body up to this size goes out in one write.
constexpr uint32_t kMinIoBufferBytes = 65536;
// Room for the request line and the library's own headers, on top of the caller's.
constexpr uint32_t kIoBufferHeadroomBytes = 1024;
// Bytes read from the library per body chunk.
constexpr int kReadChunkBytes = 1024;
// One service pass waits at most this long, so the deadline is checked at least this often.
constexpr int kServiceSliceMs = 500;
// The library's connection-phase time-out; the request's own deadline bounds the exchange as a whole.
constexpr unsigned kConnectionPhaseTimeoutSeconds = 20;
// Space for the handshake headers the library writes, Authorization included.
constexpr unsigned kServiceBufferBytes = 16384;

int protocolCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
    return Http::httpCallback(wsi, static_cast<int>(reason), user, in, len);
}

}  // namespace

void HttpCancel::cancel() {
    std::lock_guard<std::mutex> lock(mMutex);
    mCancelled = true;
    for (lws_context* context : mContexts) {
        lws_cancel_service(context);
    }
}

bool HttpCancel::isCancelled() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCancelled;
}

bool HttpCancel::attach(lws_context* context) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mCancelled) {
        return false;
    }
    mContexts.push_back(context);
    return true;
}

void HttpCancel::detach(lws_context* context) {
    std::lock_guard<std::mutex> lock(mMutex);
    mContexts.erase(std::remove(mContexts.begin(), mContexts.end(), context), mContexts.end());
}

Http::Http(HttpInterceptorFactory interceptorFactory, std::string url, int32_t method, int32_t timeoutSeconds,
           const std::map<std::string, std::string>* headers, const std::string* body, bool encrypt)
    : mEncryptOption(encrypt),
      mUrl(std::move(url)),
      mMethod(method),
      mBody(body),
      mResponseCode(YelmErrorCode::CONNECT_FAILED),
      mTimeoutSeconds(timeoutSeconds),
      mInterceptorFactory(std::move(interceptorFactory)) {
    std::string date;
    TimeUtils::formatHttpDate(date);
    mRequestHeaders["Content-Type"] = "application/x-www-form-urlencoded";
    mRequestHeaders["Date"] = date;
    uint64_t size = kIoBufferHeadroomBytes;
    if (headers != nullptr) {
        for (const auto& [name, value] : *headers) {
            mRequestHeaders[name] = value;
            size += name.size() + value.size();
        }
    }
    if (mBody != nullptr) {
        size += mBody->size();
    }
    mIoBufferSize = size <= kMinIoBufferBytes ? kMinIoBufferBytes
                                              : static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
}

Http::~Http() = default;

std::string Http::getBody() {
    if (mBody == nullptr) {
        return std::string();
    }
    if (!mInterceptor || mMethod != METHOD_POST) {
        return *mBody;
    }
    std::string encoded;
    mInterceptor->encodeText(mBody->data(), static_cast<int>(mBody->size()), encoded);
    Json::Value wrapper(Json::objectValue);
    wrapper["data"] = encoded;
    std::string text;
    TextUtils::json2text(wrapper, text);
    return text;
}

std::string Http::getUrl() {
    if (!mInterceptor || mBody == nullptr || mMethod == METHOD_POST) {
        return mUrl;
    }
    std::string encoded;
    mInterceptor->encodeText(mBody->data(), static_cast<int>(mBody->size()), encoded);
    // A URL that already carries a query gets the data as one more pair.
    return mUrl + (mUrl.find('?') == std::string::npos ? "?data=" : "&data=") + encoded;
}

std::string Http::getResponse() {
    if (mInterceptor && mInterceptor->isEncryptedBody(mResponseHeaders)) {
        std::string decoded;
        mInterceptor->decodeText(mResponseBody.data(), static_cast<int>(mResponseBody.size()), decoded);
        return decoded;
    }
    return mResponseBody;
}

void Http::setGzip(bool enable) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "set txt for gzip start\n");
    if (enable) {
        std::string body = getBody();
        std::vector<uint8_t> compressed;
        if (ZipUtils::compress(reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()),
                               compressed)) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "set gzip true and compress success\n");
            mCompressedBody = std::move(compressed);
            if (!mCompressedBody.empty()) {
                Logger::log(Logger::DEBUG_LEVEL, kTag, "set txt for gzip success\n");
                mRequestHeaders.emplace("Content-Encoding", "gzip");
                mGzip = true;
            }
            return;
        }
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "set txt for gzip failed\n");
    mGzip = false;
}

bool Http::start() {
    const int64_t t0 = TimeUtils::currentTimeMillis();
    if (mCancel && mCancel->isCancelled()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "start: cancelled\n");
        return false;
    }

    std::string scheme;
    std::string host;
    std::string path;
    int port = 0;
    bool secure = false;
    // The encrypted mode needs its keys and Date before the wire URL and body can be made.
    if (mEncryptOption && mInterceptorFactory && UrlUtils::parse(mUrl, scheme, host, port, path, secure) &&
        !secure) {
        mInterceptor = mInterceptorFactory();
        if (!mInterceptor || !mInterceptor->setRequestHeader(mRequestHeaders)) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "start: setRequestHeader failed\n");
            mInterceptor.reset();
            return false;
        }
    }

    const std::string url = getUrl();
    Logger::log(Logger::DEBUG_LEVEL, kTag, "url:%s\n", Redaction::url(url).c_str());
    if (!UrlUtils::parse(url, scheme, host, port, path, secure)) {
        return false;
    }
    if (path.empty()) {
        path = "/";
    }
    mWireBody = getBody();

    const lws_protocols protocols[] = {
        {kProtocolName, protocolCallback, 0, 0, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    };
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    info.gid = -1;
    info.uid = -1;
    info.timeout_secs = kConnectionPhaseTimeoutSeconds;
    info.pt_serv_buf_size = kServiceBufferBytes;
    lws_context* context = LwsSupport::createClientContext(info, secure, kTag);
    if (context == nullptr) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "start: lws_create_context failed\n");
        return false;
    }
    if (mCancel && !mCancel->attach(context)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "start: cancelled\n");
        LwsGuard::destroyContext(context);
        return false;
    }

    lws_client_connect_info connectInfo;
    std::memset(&connectInfo, 0, sizeof connectInfo);
    connectInfo.context = context;
    connectInfo.address = host.c_str();
    connectInfo.port = port;
    connectInfo.path = path.c_str();
    connectInfo.host = host.c_str();
    connectInfo.origin = host.c_str();
    // Exactly one TLS flag, and never one that relaxes verification; redirects are answers, not detours.
    connectInfo.ssl_connection = (secure ? LCCSCF_USE_SSL : 0) | LCCSCF_HTTP_NO_FOLLOW_REDIRECT;
    connectInfo.protocol = kProtocolName;
    connectInfo.local_protocol_name = kProtocolName;
    connectInfo.method = mMethod == METHOD_POST ? "POST" : "GET";
    connectInfo.alpn = "http/1.1";
    connectInfo.userdata = this;
    connectInfo.pwsi = &mWsi;

    TrustStore::Handshake handshake(secure);
    mCompleted = false;
    mHandshakeDone = false;
    if (lws_client_connect_via_info(&connectInfo) == nullptr) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "start: lws_client_connect_via_info failed\n");
        mWsi = nullptr;
        handshake.done();
        if (mCancel) {
            mCancel->detach(context);
        }
        LwsGuard::destroyContext(context);
        return false;
    }

    const int64_t deadline = t0 + static_cast<int64_t>(mTimeoutSeconds) * 1000;
    auto tick = std::make_unique<LwsServiceTick>(context, kServiceSliceMs);
    mInService = true;
    while (mWsi != nullptr) {
        int result = lws_service(context, 0);
        if (mHandshakeDone) {
            handshake.done();
        }
        if (deadline < TimeUtils::currentTimeMillis()) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "start: timeout\n");
            break;
        }
        if (mCancel && mCancel->isCancelled()) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "start: cancelled\n");
            break;
        }
        if (result < 0) {
            break;
        }
    }
    mInService = false;
    tick.reset();
    handshake.done();
    if (mCancel) {
        mCancel->detach(context);
    }
    LwsGuard::destroyContext(context);
    mWsi = nullptr;

    if (mInterceptor) {
        if (mResponseCode == 401) {
            mInterceptor->handleError(getResponse());
        }
        mInterceptor->setCookie(mResponseHeaders);
    }
    // An answer cut short (by the deadline, a cancel, a connection that ended before its announced length, or
    // the body limit) is not a success, whatever its status.
    return mResponseCode == 200 && mCompleted && !mTooLarge;
}

int Http::httpCallback(lws* wsi, int reason, void* user, void* in, size_t len) {
    switch (reason) {
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        case LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER:
        case LWS_CALLBACK_ESTABLISHED_CLIENT_HTTP:
        case LWS_CALLBACK_RECEIVE_CLIENT_HTTP:
        case LWS_CALLBACK_RECEIVE_CLIENT_HTTP_READ:
        case LWS_CALLBACK_COMPLETED_CLIENT_HTTP:
        case LWS_CALLBACK_CLOSED_CLIENT_HTTP:
        case LWS_CALLBACK_CLIENT_HTTP_WRITEABLE:
            // Only the connection's own reasons carry the request as user data; context-wide reasons carry
            // nothing or a library object.
            if (user != nullptr) {
                return static_cast<Http*>(user)->onCallback(wsi, reason, in, len);
            }
            break;
        default:
            break;
    }
    return lws_callback_http_dummy(wsi, static_cast<lws_callback_reasons>(reason), user, in, len);
}

int Http::onCallback(lws* wsi, int reason, void* in, size_t len) {
    const auto defaultHandler = [&]() {
        return lws_callback_http_dummy(wsi, static_cast<lws_callback_reasons>(reason), this, in, len);
    };
    switch (reason) {
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            Logger::log(Logger::ERROR_LEVEL, kTag, "httpCallback: CLIENT_CONNECTION_ERROR: %s\n",
                        in != nullptr ? static_cast<const char*>(in) : "(null)");
            mHandshakeDone = true;
            mWsi = nullptr;
            return defaultHandler();
        case LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER:
            // The request is written only once the TLS handshake, verification included, is over.
            mHandshakeDone = true;
            return appendHeaders(wsi, in, len);
        case LWS_CALLBACK_ESTABLISHED_CLIENT_HTTP:
            mHandshakeDone = true;
            mResponseCode = static_cast<int32_t>(lws_http_client_http_response(wsi));
            Logger::log(Logger::DEBUG_LEVEL, kTag,
                        "httpCallback: LWS_CALLBACK_ESTABLISHED_CLIENT_HTTP: responseCode=%d\n",
                        mResponseCode);
            captureResponseHeaders(wsi);
            if (announcedTooLarge(wsi)) {
                return refuseTooLarge();
            }
            return defaultHandler();
        case LWS_CALLBACK_RECEIVE_CLIENT_HTTP: {
            char buffer[LWS_PRE + kReadChunkBytes];
            char* position = buffer + LWS_PRE;
            int available = kReadChunkBytes;
            return lws_http_client_read(wsi, &position, &available) < 0 ? -1 : 0;
        }
        case LWS_CALLBACK_RECEIVE_CLIENT_HTTP_READ: {
            const auto* chunk = static_cast<const char*>(in);
            if (chunk == nullptr) {
                return 0;
            }
            if (mTooLarge || len > kMaxResponseBodyBytes - mResponseBody.size()) {
                return refuseTooLarge();
            }
            mResponseBody.append(chunk, len);
            return 0;
        }
        case LWS_CALLBACK_COMPLETED_CLIENT_HTTP:
            Logger::log(Logger::DEBUG_LEVEL, kTag, "httpCallback: LWS_CALLBACK_COMPLETED_CLIENT_HTTP\n");
            mCompleted = true;
            endExchange(wsi);
            return defaultHandler();
        case LWS_CALLBACK_CLOSED_CLIENT_HTTP:
            mHandshakeDone = true;
            endExchange(wsi);
            return defaultHandler();
        case LWS_CALLBACK_CLIENT_HTTP_WRITEABLE:
            return writeBody(wsi);
        default:
            return defaultHandler();
    }
}

bool Http::announcedTooLarge(lws* wsi) {
    const int length = lws_hdr_total_length(wsi, WSI_TOKEN_HTTP_CONTENT_LENGTH);
    if (length <= 0 || length > 20) {
        return false;
    }
    char text[24] = {0};
    if (lws_hdr_copy(wsi, text, sizeof text, WSI_TOKEN_HTTP_CONTENT_LENGTH) < 0) {
        return false;
    }
    char* end = nullptr;
    const unsigned long long announced = std::strtoull(text, &end, 10);
    return end != text && announced > kMaxResponseBodyBytes;
}

int Http::refuseTooLarge() {
    if (!mTooLarge) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "httpCallback: response body over %zu bytes, request failed\n",
                    kMaxResponseBodyBytes);
    }
    mTooLarge = true;
    std::string().swap(mResponseBody);
    // Closing the connection ends the exchange through its close callback.
    return -1;
}

void Http::endExchange(lws* wsi) {
    mWsi = nullptr;
    // Ends the service pass at once; not while the context is being destroyed.
    if (mInService) {
        lws_cancel_service(lws_get_context(wsi));
    }
}

int Http::appendHeaders(lws* wsi, void* in, size_t len) {
    auto** position = static_cast<unsigned char**>(in);
    unsigned char* end = *position + len;
    for (const auto& [name, value] : mRequestHeaders) {
        const std::string key = name + ":";
        // A line break would end the header early and let a value write headers of its own.
        int ret = -1;
        if (LwsSupport::isHeaderLineSafe(name) && LwsSupport::isHeaderLineSafe(value)) {
            ret = lws_add_http_header_by_name(wsi, reinterpret_cast<const unsigned char*>(key.c_str()),
                                              reinterpret_cast<const unsigned char*>(value.data()),
                                              static_cast<int>(value.size()), position, end);
        }
        if (ret != 0) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "httpCallback: lws_add_http_header_by_name fail, ret=%d\n",
                        ret);
            return -1;
        }
    }
    if (mMethod == METHOD_POST && !mWireBody.empty()) {
        const size_t length = mGzip ? mCompressedBody.size() : mWireBody.size();
        const std::string text = std::to_string(length);
        int ret = lws_add_http_header_by_name(wsi, reinterpret_cast<const unsigned char*>("Content-Length:"),
                                              reinterpret_cast<const unsigned char*>(text.data()),
                                              static_cast<int>(text.size()), position, end);
        if (ret != 0) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "httpCallback: lws_add_http_header_by_name fail, ret=%d\n",
                        ret);
            return -1;
        }
        lws_client_http_body_pending(wsi, 1);
        lws_callback_on_writable(wsi);
    } else {
        lws_client_http_body_pending(wsi, 0);
    }
    return 0;
}

int Http::writeBody(lws* wsi) {
    if (mWireBody.empty()) {
        return 0;
    }
    if (!mGzip) {
        // The encrypted form can outgrow the size reckoned from the plain body.
        const size_t size = std::max<size_t>(mIoBufferSize, mWireBody.size());
        std::vector<unsigned char> buffer(LWS_PRE + size);
        std::memcpy(buffer.data() + LWS_PRE, mWireBody.data(), mWireBody.size());
        int written = lws_write(wsi, buffer.data() + LWS_PRE, mWireBody.size(), LWS_WRITE_HTTP_FINAL);
        if (written < 0 || static_cast<size_t>(written) != mWireBody.size()) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "httpCallback: write error!!!\n");
            return -1;
        }
        lws_client_http_body_pending(wsi, 0);
        return 0;
    }
    std::unique_ptr<unsigned char[]> buffer(
        new (std::nothrow) unsigned char[mCompressedBody.size() + LWS_PRE]);
    if (!buffer) {
        Logger::log(Logger::INFO_LEVEL, kTag, "LWS_CALLBACK_CLIENT_HTTP_WRITEABLE malloc failded");
        return -1;
    }
    std::memcpy(buffer.get() + LWS_PRE, mCompressedBody.data(), mCompressedBody.size());
    int written = lws_write(wsi, buffer.get() + LWS_PRE, mCompressedBody.size(), LWS_WRITE_HTTP_FINAL);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "origin len: %d, lws_write data %d, lws_write return %d\n",
                static_cast<int>(mWireBody.size()), static_cast<int>(mCompressedBody.size()), written);
    lws_client_http_body_pending(wsi, 0);
    return written < 0 ? -1 : 0;
}

void Http::captureResponseHeaders(lws* wsi) {
    std::string value;
    if (LwsSupport::copyCustomHeader(wsi, kEncryptionBodyHeader, value)) {
        mResponseHeaders[kEncryptionBodyHeader] = value;
    }
    if (LwsSupport::copyHeader(wsi, WSI_TOKEN_HTTP_SET_COOKIE, value)) {
        mResponseHeaders[kSetCookieHeader] = value;
    }
}

}  // namespace yelm
