#include "yelm/net/WebSocket.h"

#include <libwebsockets.h>

#include <cstdlib>
#include <cstring>

#include "yelm/base/Logger.h"
#include "yelm/core/Redaction.h"
#include "yelm/net/LwsGuard.h"
#include "yelm/net/LwsSupport.h"
#include "yelm/net/TrustStore.h"
#include "yelm/net/UrlUtils.h"
#include "yelm/net/WsUpgradeRequest.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "WebSocket";

// One protocol; its name stays local (no sub-protocol is offered on the wire). The reasons listed are the
// ones that carry a connection of ours.
const lws_protocols kProtocols[] = {
    {"yelm-websocket",
     LwsClientCallback::route<
         WebSocket, LWS_CALLBACK_CLIENT_CONNECTION_ERROR, LWS_CALLBACK_CLIENT_FILTER_PRE_ESTABLISH,
         LWS_CALLBACK_CLIENT_ESTABLISHED, LWS_CALLBACK_CLIENT_RECEIVE, LWS_CALLBACK_CLIENT_WRITEABLE,
         LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER, LWS_CALLBACK_WS_PEER_INITIATED_CLOSE,
         LWS_CALLBACK_CLIENT_CLOSED, LWS_CALLBACK_WSI_DESTROY>,
     0, 0, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

// The library pings after this many seconds without a PONG and hangs up after the phase time-out more.
const lws_retry_bo_t kIdlePolicy = {
    nullptr,
    0,
    0,
    static_cast<uint16_t>(WebSocket::kPingIntervalSeconds),
    static_cast<uint16_t>(WebSocket::kPingIntervalSeconds + WebSocket::kConnectPhaseTimeoutSeconds),
    0,
};

}  // namespace

WebSocket::WebSocket(WebSocketListener* listener, std::string url,
                     const std::map<std::string, std::string>* headers)
    : mUrl(std::move(url)), mHeaders(headers), mListener(listener) {}

WebSocket::~WebSocket() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~WebSocket:%p\n", static_cast<void*>(this));
    mRunning = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Wakes a connecting loop as well, so the join does not wait for the slice to end.
        if (mContext) {
            lws_cancel_service(mContext);
        }
        mClientWsi = nullptr;
    }
    if (mThread.joinable()) {
        if (mThread.get_id() == std::this_thread::get_id()) {
            // Destroyed inside a listener call: joining would deadlock and leaving would free what the loop
            // still uses.
            Logger::log(Logger::ERROR_LEVEL, kTag, "~WebSocket: destroyed on its own service thread\n");
            std::abort();
        }
        mThread.join();
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~WebSocket end:%p\n", static_cast<void*>(this));
}

void WebSocket::connect() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "connect\n");
    if (mThread.joinable()) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "connect: already started\n");
        return;
    }
    mThread = std::thread(&WebSocket::wsLoop, this);
}

void WebSocket::sendText(const std::string& text) {
    enqueue(WsData::fromText(std::make_shared<const std::string>(text)));
}

void WebSocket::sendBinary(const std::vector<uint8_t>& bytes) {
    enqueue(WsData::fromBinary(std::make_shared<const std::vector<uint8_t>>(bytes)));
}

void WebSocket::enqueue(std::shared_ptr<WsData> item) {
    std::lock_guard<std::mutex> lock(mMutex);
    mSendQueue.push_back(std::move(item));
    // Under the mutex: the loop clears mContext under it before destroying the context.
    if (mClientWsi && mContext) {
        lws_cancel_service(mContext);
    }
}

void WebSocket::close() {
    mRunning = false;
    Logger::log(Logger::DEBUG_LEVEL, kTag, "close end\n");
}

void WebSocket::wsLoop() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "wsLoop start:%p\n", static_cast<void*>(this));
    lws_context* context = initWsContext();
    if (!context) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "wsLoop end:%p\n", static_cast<void*>(this));
        return;
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "wsLoop: mCallbackLoop start:%p\n", static_cast<void*>(this));
    {
        LwsServiceTick tick(context, kServiceSliceMs);
        while (mRunning) {
            if (lws_service(context, 0) < 0) {
                break;
            }
            if (!mRunning) {
                break;
            }
            std::lock_guard<std::mutex> lock(mMutex);
            if (mClientWsi) {
                lws_callback_on_writable(mClientWsi);
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mContext = nullptr;
    }
    // Closes a connection that is still open; its closed callback runs in here.
    LwsGuard::destroyContext(context);
    mAssembler.clear();
    Logger::log(Logger::INFO_LEVEL, kTag, "wsLoop: mCallbackLoop break:%p\n", static_cast<void*>(this));
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSendQueue.clear();
        mClientWsi = nullptr;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "wsLoop end:%p\n", static_cast<void*>(this));
}

lws_context* WebSocket::initWsContext() {
    Logger::log(Logger::INFO_LEVEL, kTag, "initWsContext: url=%s\n", Redaction::url(mUrl).c_str());
    std::string scheme;
    std::string host;
    int port = 0;
    std::string path;
    bool secure = false;
    if (!UrlUtils::parse(mUrl, scheme, host, port, path, secure)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "initWsContext: failed to parse url=%s\n",
                    Redaction::url(mUrl).c_str());
        return nullptr;
    }

    // Outside text must not add lines of its own to the request.
    if (mHeaders) {
        for (const auto& header : *mHeaders) {
            if (!LwsSupport::isHeaderLineSafe(header.first) || !LwsSupport::isHeaderLineSafe(header.second)) {
                Logger::log(Logger::ERROR_LEVEL, kTag, "initWsContext: header %s holds a line break\n",
                            LwsSupport::isHeaderLineSafe(header.first) ? header.first.c_str() : "name");
                return nullptr;
            }
        }
    }

    lws_context_creation_info info =
        LwsSupport::webSocketContextInfo(kProtocols, kConnectPhaseTimeoutSeconds);
    lws_context* context = LwsSupport::createClientContext(info, secure, kTag);
    if (!context) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "initWsContext: failed to lws_create_context\n");
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mContext = context;
    }

    Logger::log(Logger::DEBUG_LEVEL, kTag, "start lws_client_connect_via_info\n");
    mTlsHandshake = std::make_unique<TrustStore::Handshake>(secure);
    if (!LwsSupport::connectUpgrade(context, host, port, path, secure, &kIdlePolicy, this)) {
        mTlsHandshake.reset();
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mContext = nullptr;
        }
        LwsGuard::destroyContext(context);
        Logger::log(Logger::ERROR_LEVEL, kTag, "initWsContext: failed to lws_client_connect_via_info\n");
        return nullptr;
    }
    return context;
}

int WebSocket::onCallback(lws* wsi, int reason, void* in, size_t len) {
    switch (reason) {
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            mOutcomeReported = true;
            onConnectionError(wsi, in);
            return 0;
        case LWS_CALLBACK_WSI_DESTROY:
            // The library drops an upgrade that times out without reporting it; it is an attempt that failed.
            if (!mOutcomeReported && mRunning) {
                mOutcomeReported = true;
                onConnectionError(nullptr, const_cast<char*>("closed before established"));
            }
            return 0;
        case LWS_CALLBACK_CLIENT_FILTER_PRE_ESTABLISH:
            // The response headers are gone once the connection counts as established.
            mResponseHeaders.clear();
            copyResponseHeader(wsi, WSI_TOKEN_HTTP_WWW_AUTHENTICATE, mResponseHeaders);
            return 0;
        case LWS_CALLBACK_CLIENT_ESTABLISHED: {
            mOutcomeReported = true;
            auto headers = std::make_shared<std::map<std::string, std::string>>(mResponseHeaders);
            std::lock_guard<std::mutex> lock(mMutex);
            mClientWsi = wsi;
            mListener->onConnected(headers);
            return 0;
        }
        case LWS_CALLBACK_CLIENT_RECEIVE:
            Logger::log(Logger::DEBUG_LEVEL, kTag, "wsCallback: LWS_CALLBACK_CLIENT_RECEIVE\n");
            if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0
                    ? readFinal(wsi, in, len)
                    : readPartial(wsi, in, len)) {
                return 0;
            }
            mRunning = false;
            return -1;
        case LWS_CALLBACK_CLIENT_WRITEABLE:
            if (!write(wsi)) {
                mRunning = false;
            }
            return 0;
        case LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER:
            return appendHandshakeHeaders(in, len);
        case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: {
            Logger::log(Logger::WARN_LEVEL, kTag, "LWS_CALLBACK_WS_PEER_INITIATED_CLOSE");
            int code = 0;
            if (len == 2 && in) {
                const uint8_t* bytes = static_cast<const uint8_t*>(in);
                code = (bytes[0] << 8) | bytes[1];
            }
            Logger::log(Logger::WARN_LEVEL, kTag,
                        "wsCallback: LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: code=%d\n", code);
            return 0;
        }
        case LWS_CALLBACK_CLIENT_CLOSED: {
            Logger::log(Logger::WARN_LEVEL, kTag, "LWS_CALLBACK_CLIENT_CLOSED");
            std::lock_guard<std::mutex> lock(mMutex);
            mListener->onClosed();
            mRunning = false;
            mClientWsi = nullptr;
            return 0;
        }
        default:
            return 0;
    }
}

void WebSocket::onConnectionError(lws* wsi, void* in) {
    int32_t status = wsi ? static_cast<int32_t>(lws_http_client_http_response(wsi)) : 0;
    Logger::log(Logger::ERROR_LEVEL, kTag,
                "wsCallback: LWS_CALLBACK_CLIENT_CONNECTION_ERROR: code=%d, msg=%s\n", status,
                in ? static_cast<const char*>(in) : "null");
    auto headers = std::make_shared<std::map<std::string, std::string>>();
    if (wsi) {
        copyResponseHeader(wsi, WSI_TOKEN_HTTP_WWW_AUTHENTICATE, *headers);
    }
    mListener->onConnectFailed(status, headers);
    mRunning = false;
}

int WebSocket::appendHandshakeHeaders(void* in, size_t len) {
    Logger::log(Logger::DEBUG_LEVEL, kTag,
                "wsCallback: LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER, len=%d\n", static_cast<int>(len));
    char** position = static_cast<char**>(in);
    size_t space = len;
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mHeaders || !position || !*position) {
        return 0;
    }
    const bool written = LwsSupport::appendHandshakeHeaders(
        *mHeaders, position, space, [](const std::string& name, const std::string& loggedValue) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "wsCallback: add header: %s:%s\n", name.c_str(),
                        loggedValue.c_str());
        });
    if (!written) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "wsCallback: header over size\n");
        return -1;
    }
    return 0;
}

void WebSocket::copyResponseHeader(lws* wsi, int header, std::map<std::string, std::string>& map) {
    lws_token_indexes token = static_cast<lws_token_indexes>(header);
    std::string value;
    const unsigned char* name = lws_token_to_string(token);
    if (!name || !LwsSupport::copyHeader(wsi, token, value)) {
        return;
    }
    map[reinterpret_cast<const char*>(name)] = value;
}

bool WebSocket::readPartial(lws* wsi, const void* data, size_t len) {
    mAssembler.readPartial(data, len, lws_frame_is_binary(wsi) != 0);
    // A message past the cap is no probe traffic: hang up rather than read it out.
    return !mAssembler.dropping();
}

bool WebSocket::readFinal(lws* wsi, const void* data, size_t len) {
    std::shared_ptr<WsData> message = mAssembler.readFinal(data, len, lws_frame_is_binary(wsi) != 0);
    if (!message) {
        return false;
    }
    if (message->type == WsDataType::BINARY) {
        mListener->onBinary(message->binary);
    } else {
        mListener->onMessage(message->text);
    }
    return true;
}

bool WebSocket::write(lws* wsi) {
    std::shared_ptr<WsData> item;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mSendQueue.empty()) {
            return true;
        }
        item = mSendQueue.front();
        mSendQueue.pop_front();
    }
    bool binary = item->type == WsDataType::BINARY;
    const uint8_t* payload = nullptr;
    size_t length = 0;
    if (binary && item->binary) {
        payload = item->binary->data();
        length = item->binary->size();
        Logger::log(Logger::DEBUG_LEVEL, kTag, "write: binary, length %d\n", static_cast<int>(length));
    } else if (!binary && item->text) {
        payload = reinterpret_cast<const uint8_t*>(item->text->data());
        length = item->text->size();
        Logger::log(Logger::DEBUG_LEVEL, kTag, "write text: writeLen=%d\n", static_cast<int>(length));
    } else {
        return true;  // nothing that can be sent
    }
    std::unique_ptr<unsigned char, decltype(&std::free)> buffer(
        static_cast<unsigned char*>(std::malloc(LWS_PRE + length)), &std::free);
    if (!buffer) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "write: failed to malloc buf\n");
        return false;
    }
    if (length > 0) {
        std::memcpy(buffer.get() + LWS_PRE, payload, length);
    }
    int written = lws_write(wsi, buffer.get() + LWS_PRE, length, binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT);
    if (written < static_cast<int>(length)) {
        Logger::log(Logger::ERROR_LEVEL, kTag,
                    binary ? "write: failed to lws_write LWS_WRITE_BINARY, length=%d, n=%d\n"
                           : "write: failed to lws_write LWS_WRITE_TEXT, length=%d, n=%d\n",
                    static_cast<int>(length), written);
        return false;
    }
    return true;
}

}  // namespace yelm
