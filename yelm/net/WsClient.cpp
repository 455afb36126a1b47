/*
 * Keeps the engine's long connection to the cloud: one thread makes an attempt, serves the
 * connection until it breaks, waits and tries again. Other threads only queue frames, set flags
 * and wake the library. A plain connection carries encrypted payloads and becomes usable after a
 * challenge and its acknowledgement, while a TLS one is usable as soon as it is established. In
 * both cases the init event is queued before callers may send. mWsLoop keeps the thread alive,
 * mCallbackLoop only the current connection, and mMutex guards the queue and the handles shared
 * with callers.
 */
#include "yelm/net/WsClient.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "yelm/base/Logger.h"
#include "yelm/core/TrackData.h"
#include "yelm/core/TrackInfo.h"
#include "yelm/core/TrackNames.h"
#include "yelm/net/EndPoint.h"
#include "yelm/net/HttpDns.h"
#include "yelm/net/InitEventBuilder.h"
#include "yelm/net/LiteCryptInterceptor.h"
#include "yelm/net/LwsGuard.h"
#include "yelm/net/LwsSupport.h"
#include "yelm/net/ReconnectBackoff.h"
#include "yelm/net/TrustStore.h"
#include "yelm/net/UrlUtils.h"
#include "yelm/net/WsRefusal.h"
#include "yelm/net/WsUpgradeRequest.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/Settings/SettingsPayloads.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"

namespace yelm {
namespace {

constexpr char kTag[] = "WsClient";
constexpr int kCloseCodeNormal = 1000;

// One protocol; its name stays local (no sub-protocol is offered on the wire). The reasons listed are the
// ones that carry a connection of ours.
const lws_protocols kProtocols[] = {
    {"yelm-ws",
     LwsClientCallback::route<WsClient, LWS_CALLBACK_CLIENT_CONNECTION_ERROR, LWS_CALLBACK_CLIENT_ESTABLISHED,
                              LWS_CALLBACK_CLIENT_RECEIVE, LWS_CALLBACK_CLIENT_RECEIVE_PONG,
                              LWS_CALLBACK_CLIENT_WRITEABLE, LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER,
                              LWS_CALLBACK_WSI_DESTROY, LWS_CALLBACK_WS_PEER_INITIATED_CLOSE,
                              LWS_CALLBACK_CLIENT_CLOSED>,
     0, 0, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

// The library's texts end in a NUL within `len` or at it.
std::string libraryText(const void* in, size_t len, bool& present) {
    // Tells a missing text from an empty one, which the returned string alone cannot do. With a
    // length of 0 the text is read up to its NUL, so it must have one.
    present = in != nullptr;
    if (!in) {
        return std::string();
    }
    const char* text = static_cast<const char*>(in);
    return len > 0 ? std::string(text, strnlen(text, len)) : std::string(text);
}

// Tracking stays off when the configuration has no such setting.
bool trackEnabled(const YelmConfig& config) {
    bool enabled = false;
    config.getBool(YelmConfig::Track::ENABLE, enabled);
    return enabled;
}

}  // namespace

// The initialiser of mTrack reads the configuration through mEngine, so mEngine must be declared
// before mTrack in the class: declaration order decides, not the order written here. The
// keep-alive type is read once, so a later change of the setting does not reach this object. No
// thread starts before open.
WsClient::WsClient(std::shared_ptr<WsClientEngine> engine)
    : mEngine(std::move(engine)), mTrack(trackEnabled(*mEngine->config()), [this] { return nowMs(); }) {
    const std::shared_ptr<YelmConfig> config = mEngine->config();
    config->getInt(YelmConfig::Connection::KEEP_ALIVE_TYPE, mKeepAliveType);
    mPing.configure(*config, mKeepAliveType);
}

WsClient::~WsClient() {
    Logger::log(Logger::INFO_LEVEL, kTag, "~WsClient\n");
    Logger::log(Logger::DEBUG_LEVEL, kTag, "close\n");
    Lock lock(mMutex);
    release(lock);
    if (mWsThread.joinable()) {
        // Only when destroyed on its own thread, which `release` refused to join.
        mWsThread.detach();
    }
}

// ---- Public operations

bool WsClient::open() {
    Logger::log(Logger::INFO_LEVEL, kTag, "open\n");
    // Blocks the caller until the connection is usable, the thread has stopped, or the connect
    // time-out has passed.
    Lock lock(mMutex);
    return connect(lock);
}

void WsClient::close() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "close\n");
    Lock lock(mMutex);
    release(lock);
}

// Ends a connection that is up and cuts short the wait before the next attempt. When an attempt is
// still under way it is left alone, and the request is kept for the wait that follows it.
void WsClient::reconnect() {
    Lock lock(mMutex);
    Logger::log(Logger::INFO_LEVEL, kTag, "reconnect, mClientWsi=%p, mWsLoop=%d, mCallbackLoop=%d\n",
                static_cast<void*>(mClientWsi), mWsLoop.load(), mCallbackLoop.load());
    if (mClientWsi) {
        mCallbackLoop = false;
        if (mContext) {
            // Wakes the thread from the library's wait, so it sees the cleared flag at once. This
            // is the one library call made here from other threads.
            lws_cancel_service(mContext);
        }
    }
    mReconnectRequested = true;
    mCond.notify_all();
}

// Drops the connection but leaves the thread running and requests nothing. With keep-alive type 0
// it comes back after the usual wait. With another type it stays down until reconnect or a new
// open.
void WsClient::disconnect() {
    Lock lock(mMutex);
    Logger::log(Logger::INFO_LEVEL, kTag, "disconnect, mClientWsi=%p\n", static_cast<void*>(mClientWsi));
    if (mClientWsi) {
        mCallbackLoop = false;
        if (mContext) {
            lws_cancel_service(mContext);
        }
    }
}

// True from the upgrade on, so an encrypted connection counts here while its challenge is still
// outstanding. Callers that want to send need isUsable.
bool WsClient::isConnected() {
    Lock lock(mMutex);
    return mClientWsi != nullptr;
}

bool WsClient::isUsable() {
    Lock lock(mMutex);
    return usableLocked();
}

// True means there is nothing left for the caller to do: the frame was queued, or it was null or
// an empty binary and is skipped. False means the frame was not taken and the caller still has it.
// A queued frame can still be lost, since the queue is cleared when the connection ends.
bool WsClient::send(std::shared_ptr<WsData> data) {
    if (!data) {
        return true;
    }
    const bool binary = data->type == WsDataType::BINARY;
    Logger::log(Logger::INFO_LEVEL, kTag, "send: %s\n", binary ? "binary" : "text");
    if (binary && (!data->binary || data->binary->empty())) {
        Logger::log(Logger::INFO_LEVEL, kTag, "send:skip empty pack\n");
        return true;
    }
    Lock lock(mMutex);
    if (!mClientWsi) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "send: drop data when disconnected\n");
        return false;
    }
    if (!usableLocked()) {
        // The handshake's frames go first; the caller keeps the frame for the usable connection.
        Logger::log(Logger::WARN_LEVEL, kTag, "send: handshake not done, not taken\n");
        return false;
    }
    mSendQueue.push_back(std::move(data));
    // Under the mutex: the loop clears mContext under it before destroying the context.
    if (mContext) {
        lws_cancel_service(mContext);
    }
    return true;
}

void WsClient::switchToWssMode() {
    mWssMode.switchToWssMode(storage(), nowMs());
}

// ---- Thread control

bool WsClient::connect(Lock& held) {
    // Called with mMutex held and returns with it held, but gives it up while waiting, joining and
    // posting the error, so callers must not rely on state read before the call. Replaces any
    // running thread, then waits for the new one to reach a usable connection.
    Logger::log(Logger::INFO_LEVEL, kTag, "connect\n");
    if (mTrack.needsTrackInfo()) {
        if (ITrackManager* tracking = mEngine->trackManager()) {
            mTrack.useTrackInfo(tracking->getTrackInfo());
        }
    }
    // Must come before the flags are set. The old thread ends because it sees them cleared, so
    // setting mWsLoop first would keep it running and the join would never return.
    release(held);
    mHandshakeDone = false;
    mWsLoop = true;
    mCallbackLoop = true;
    mReconnectRequested = false;
    mForceRefreshToken = false;
    mConnectCount = 0;
    mConnectedOnce = false;
    // Marks that this call will report the first usable connection itself. Until it is cleared,
    // becameUsableLocked tells the service thread to stay silent, so the host hears onConnected
    // once.
    mOpenWaiting = true;
    mWsThread = std::thread([this] { mEngine->runAsEngineThread([this] { wsLoop(); }); });

    Clock& clock = mEngine->clock();
    // The seconds are widened before the multiplication, so a large setting cannot overflow an
    // int. With a time-out of 0 the deadline is the present moment, and the wait ends at the first
    // check after it.
    const int64_t deadline = clock.nowMs() + static_cast<int64_t>(connectTimeoutSeconds()) * 1000;
    // Usable; or the thread has stopped by itself.
    auto ready = [this] { return !mWsLoop || usableLocked(); };
    bool timedOut = false;
    // The wait has to give up the mutex, because the service thread needs it to publish the
    // connection. It runs in slices so that the deadline is looked at even when nobody notifies.
    // The condition is tested again before the clock, so a connection that became usable in the
    // last slice still counts.
    while (!ready()) {
        clock.waitFor(held, mCond, kConnectWaitSliceMs, ready);
        if (!ready() && clock.nowMs() > deadline) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "connect: timeout\n");
            timedOut = true;
            break;
        }
    }
    // Decided under mMutex: a connection usable from here on is the thread's to report.
    mOpenWaiting = false;
    // The wait also ends when the thread has stopped by itself, so a finished wait alone does not
    // mean success.
    if (!timedOut && mWsLoop && usableLocked()) {
        Logger::log(Logger::INFO_LEVEL, kTag, "connect: ok\n");
        // Runs with mMutex held, so the host's handler must not wait for another thread that needs
        // this mutex.
        if (auto connection = mEngine->find<ConnectionCapability>()) {
            connection->onConnected();
        }
        return true;
    }
    if (!mWsLoop) {
        // Stopped for good (headers that never fit): nothing more is tried until the next open.
        release(held);
    } else {
        // The service would otherwise stay off until something unrelated reopened it.
        Logger::log(Logger::WARN_LEVEL, kTag, "connect: keeps reconnecting in the background\n");
    }
    Logger::log(Logger::ERROR_LEVEL, kTag, "connect: failed\n");
    // A failed token request is the more exact reason, so the provider's last error comes first
    // and the general connect error is used only without one.
    std::shared_ptr<YelmError> error;
    if (auto provider = mEngine->authProvider()) {
        error = provider->getLastError();
    }
    if (!error) {
        error =
            std::make_shared<YelmError>(YelmErrorCode::CONNECT_FAILED, YelmErrorMessage::SDK_CONNECT_FAILED);
    }
    // Outside mMutex: the instruction manager takes its own lock, and it calls `reconnect` from its thread.
    held.unlock();
    mEngine->postError(error);
    held.lock();
    return false;
}

// Ends the thread and drops whatever is queued. Expects mMutex held and returns with it held, but
// releases it for the join. Harmless without a thread: then it only clears the flags and the
// queue.
void WsClient::release(Lock& held) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release\n");
    mWsLoop = false;
    mHandshakeDone = false;
    mCallbackLoop = false;
    mSendQueue.clear();
    mCond.notify_all();
    if (mWsThread.joinable()) {
        if (mWsThread.get_id() == std::this_thread::get_id()) {
            // The loop ends by itself once it sees the cleared flags; it cannot join itself.
            Logger::log(Logger::ERROR_LEVEL, kTag, "release: called on the long-connection thread\n");
            return;
        }
        // Moved out while the mutex is still held, so a second caller that comes in during the
        // join finds no joinable thread and does not join it again.
        std::thread thread = std::move(mWsThread);
        if (mContext) {
            lws_cancel_service(mContext);
        }
        // Cleared before the mutex is given up, so from here on send refuses frames and
        // isConnected is false even though the thread is still closing down.
        mClientWsi = nullptr;
        // The loop takes mMutex on its way out, to withdraw the context and in the closed
        // callback. Joining with the mutex held would leave both threads waiting for each other.
        held.unlock();
        thread.join();
        held.lock();
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release done\n");
}

// The count is raised after the wait, so attempts that fail in a row wait with counts 0, 1, 2 and
// so on. A connection that becomes usable sets it back to 0, and the first wait after it breaks is
// the shortest again.
void WsClient::wsLoop() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "wsLoop: begin\n");
    while (mWsLoop) {
        runAttempt();
        waitBeforeReconnect();
        ++mConnectCount;
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "wsLoop: end\n");
}

// One attempt from token to broken connection, on the service thread. Returning early is the
// normal way to fail: the caller's loop then waits and tries again.
void WsClient::runAttempt() {
    mTrack.attemptStarted([this] { return mEngine->genUUID(); },
                          [this] {
                              auto connection = mEngine->find<ConnectionCapability>();
                              return static_cast<int32_t>(connection ? connection->getWifiSignalLevel() : -1);
                          });
    if (mTrack.enabled()) {
        Logger::log(Logger::INFO_LEVEL, kTag, "wsLoop: %s\n", mEngine->versionLine().c_str());
    }
    mPing.setPingInterval(storage(), nowMs());
    // The force flag was set by an earlier refusal. It stays set until a connection is established
    // or open starts over, so repeated failures each ask for a new token.
    if (!prepareHeader(mForceRefreshToken)) {
        mTrack.tokenFailed([this] {
            auto provider = mEngine->authProvider();
            return provider ? provider->getLastError() : nullptr;
        });
        Logger::log(Logger::DEBUG_LEVEL, kTag, "prepareHeader=false\n");
        return;
    }
    mTrack.upgradeStarted();
    // Set again only by becameUsableLocked, so a connection that was established but never got
    // through its challenge counts as a failure when the ping interval is adapted below.
    mConnectSuccess = false;
    // A time-out of none would drop every plain-ws connection before its challenge could come.
    const int handshakeSeconds =
        connectTimeoutSeconds() > 0 ? connectTimeoutSeconds() : kDefaultConnectTimeoutSeconds;
    mHandshakeDeadlineMs = nowMs() + static_cast<int64_t>(handshakeSeconds) * 1000;
    // Set before the connection starts: a refusal the library reports at once clears it.
    mCallbackLoop = true;
    lws_context* context = initWsContext();
    // Taken after the set-up, so the time counted is that of the connection and not of the token
    // request or address lookup. It still includes the upgrade itself. Whole seconds count: 59900
    // ms gives 59.
    const int64_t t0 = nowMs();
    if (context) {
        serviceLoop(context);
    } else {
        mTrack.notStarted();
        Logger::log(Logger::WARN_LEVEL, kTag, "wsLoop: connect failed\n");
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "wsLoop: finish failed track\n");
    mTrack.attemptEnded();
    const int aliveSeconds = static_cast<int>((nowMs() - t0) / 1000);
    mPing.adjustPingInterval(aliveSeconds, mConnectSuccess, storage(), *mEngine->config(), nowMs());
}

// Runs the library until a flag is cleared or it reports an error, then takes everything down. It
// owns the context from here on and destroys it on every path.
void WsClient::serviceLoop(lws_context* context) {
    {
        // Lives in the inner block so that it is gone before the context it refers to is
        // destroyed.
        LwsServiceTick tick(context, kServiceSliceMs);
        while (mWsLoop && mCallbackLoop) {
            if (lws_service(context, 0) < 0) {
                break;
            }
            checkHandshakeDeadline();
            lws* wsi = nullptr;
            {
                // The handle is copied under the mutex and used outside it. That is sound because
                // the connection ends only in callbacks, which run on this same thread.
                Lock lock(mMutex);
                if (mWsLoop && mCallbackLoop && mClientWsi && !mSendQueue.empty()) {
                    wsi = mClientWsi;
                }
            }
            if (wsi) {
                // Only this thread asks for the writable callback; senders just queue and wake.
                // One callback writes one frame, so with three frames queued the request is
                // repeated on later passes until the queue is empty.
                lws_callback_on_writable(wsi);
            }
        }
        Logger::log(Logger::WARN_LEVEL, kTag, "connection break, mWsLoop=%d, mCallbackLoop=%d\n",
                    mWsLoop.load(), mCallbackLoop.load());
    }
    {
        Lock lock(mMutex);
        mContext = nullptr;
    }
    // Closes a connection that is still open; its closed callback runs in here.
    LwsGuard::destroyContext(context);
    // Cleared after the context is gone, when no callback can add to it. Otherwise half a message
    // of this connection would be joined to the first one of the next.
    mFragments.clear();
    Lock lock(mMutex);
    mClientWsi = nullptr;
    // Frames that were accepted but not yet written end with the connection. On the next one they
    // would stand in front of its handshake frames.
    mSendQueue.clear();
}

// Runs after each service pass. With a time-out of 10 s, a connection that is up but not usable 10
// s after the attempt began is dropped.
void WsClient::checkHandshakeDeadline() {
    Lock lock(mMutex);
    if (mClientWsi && !usableLocked() && nowMs() > mHandshakeDeadlineMs) {
        // Up but useless (no challenge, or none that builds): kept alive by pongs, it would never carry a
        // push.
        Logger::log(Logger::ERROR_LEVEL, kTag, "handshake: timeout, drop the connection\n");
        // Only the connection's flag is cleared, so the thread goes on to a new attempt.
        mCallbackLoop = false;
    }
}

// Type 0 reconnects by itself after a wait that depends on the number of failed attempts. Any
// other type stays down until someone asks. Both waits end early on reconnect and on release.
void WsClient::waitBeforeReconnect() {
    Lock lock(mMutex);
    auto woken = [this] { return !mWsLoop || mReconnectRequested; };
    if (mWsLoop) {
        Clock& clock = mEngine->clock();
        if (mKeepAliveType == 0) {
            int maxWait = ReconnectBackoff::kDefaultMaxWaitSeconds;
            mEngine->config()->getInt(YelmConfig::Connection::MAX_RECONNECT_INTERVAL, maxWait);
            const int wait = ReconnectBackoff::waitSeconds(mConnectCount, maxWait);
            Logger::log(Logger::INFO_LEVEL, kTag,
                        "wsLoop: wait time=%ds before reconnection, mConnectCount=%d\n", wait,
                        static_cast<int>(mConnectCount));
            // A computed wait of 0 goes straight to the next attempt.
            if (wait > 0) {
                clock.waitFor(lock, mCond, static_cast<int64_t>(wait) * 1000, woken);
            }
        } else {
            Logger::log(Logger::INFO_LEVEL, kTag, "wsLoop: will not reconnect until notify\n");
            // One wait is limited in length, so the condition is tested again after each and an
            // expired one simply starts the next.
            while (!woken()) {
                clock.waitFor(lock, mCond, Clock::kMaxWaitMs, woken);
            }
        }
        Logger::log(Logger::DEBUG_LEVEL, kTag, "wsLoop: ready to reconnect, mKeepAliveType=%d\n",
                    mKeepAliveType);
    }
    // Cleared at the end and under the mutex. Requests made during the attempt or the wait
    // together cause one new attempt, and none is left over to skip the following wait.
    mReconnectRequested = false;
}

// ---- One attempt

std::string WsClient::getUrl() {
    // Picks the address for this attempt. The plain, payload-encrypted one is used only when that
    // encryption is enabled and the client is not in wss mode; either condition failing leads to
    // the other address. The mode is asked for on each attempt, so a switch made after a refusal
    // takes effect on the next one.
    const std::shared_ptr<YelmConfig> config = mEngine->config();
    bool liteCrypt = true;
    config->getBool(YelmConfig::Connection::ENABLE_LITE_CRYPT, liteCrypt);
    const bool wss = mWssMode.checkWssMode(storage(), nowMs());
    EndPoint endPoint(config);
    const std::string url = (!liteCrypt || wss) ? endPoint.getWsUrl() : endPoint.getLiteWsUrl();
    // Kept in a member because a connection error arriving later has to discard this very lookup.
    mHttpDns = std::make_shared<HttpDns>(mEngine->services(), url);
    std::string out;
    mHttpDns->getUrl(out);
    Logger::log(Logger::INFO_LEVEL, kTag, "getUrl:%s\n", out.c_str());
    return out;
}

bool WsClient::prepareHeader(bool forceRefreshToken) {
    // The map is filled anew for each attempt, so neither an old token nor headers that the
    // encryption added last time are sent again.
    mHeaders.clear();
    std::string authorization;
    if (auto provider = mEngine->authProvider()) {
        authorization = provider->getAuthHeader(forceRefreshToken, true);
        mTrack.tokenStep([&provider] { return provider->getTrackData(); });
    }
    std::string userAgent;
    const bool hasUserAgent = mEngine->config()->getString(YelmConfig::Connection::USER_AGENT, userAgent);
    // A null pointer says that no user agent is configured, which differs from one configured as
    // empty.
    return WsUpgradeRequest::fill(mHeaders, authorization, hasUserAgent ? &userAgent : nullptr,
                                  mPing.interval(), mEngine->genUUID());
}

// Returns a context with its connection already started, or null with nothing left behind: each
// failure path undoes what was set up before it. Established or refused is reported later through
// onCallback.
lws_context* WsClient::initWsContext() {
    const std::string url = getUrl();
    Logger::log(Logger::DEBUG_LEVEL, kTag, "initWsContext: url=%s\n", url.c_str());
    mTrack.connectStepStarted(url);
    std::string scheme;
    std::string host;
    int port = 0;
    std::string path;
    bool secure = false;
    if (!UrlUtils::parse(url, scheme, host, port, path, secure)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "initWsContext: failed to parse url=%s\n", url.c_str());
        mTrack.setUpFailed("parseUrl failed! " + url);
        return nullptr;
    }

    lws_context_creation_info info =
        LwsSupport::webSocketContextInfo(kProtocols, kConnectPhaseTimeoutSeconds);
    // The library builds the upgrade request in this buffer, so its size limits how many header
    // bytes can be appended in the callback.
    info.pt_serv_buf_size = kServiceBufferBytes;
    const int interval = mPing.interval() > 0 ? mPing.interval() : 1;
    // A member and not a local, because the library keeps a pointer to the policy for as long as
    // the connection lives.
    mIdlePolicy = lws_retry_bo_t{};
    // The fields have 16 bits. An interval of 70000 would wrap to 4464, so it is capped low enough
    // that the hang-up time, which adds the grace, is at most 65535. An interval of 0 or less was
    // raised to 1 above.
    mIdlePolicy.secs_since_valid_ping = static_cast<uint16_t>(std::min(interval, 65535 - kPongGraceSeconds));
    mIdlePolicy.secs_since_valid_hangup =
        static_cast<uint16_t>(mIdlePolicy.secs_since_valid_ping + kPongGraceSeconds);

    if (secure) {
        // A null mLiteCrypt means that TLS protects the connection. The read, write and handshake
        // code all choose their path by this pointer, so one left over from an earlier attempt
        // would encrypt twice.
        mLiteCrypt.reset();
    } else {
        mLiteCrypt = std::make_shared<LiteCryptInterceptor>(mEngine->services(), kRsaKeyLengthBits);
        // Adds the encryption's own headers to the map, so the check below has to come after it.
        bool ok = mLiteCrypt->setRequestHeader(mHeaders);
        // A token the cloud handed out must not add lines of its own to the request: drop the record, so the
        // next attempt exchanges a new key.
        for (const auto& header : mHeaders) {
            if (ok && !LwsSupport::isHeaderLineSafe(header.second)) {
                Logger::log(Logger::ERROR_LEVEL, kTag, "initWsContext: header %s holds a line break\n",
                            header.first.c_str());
                mLiteCrypt->clearAes();
                ok = false;
            }
        }
        if (!ok) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "setRequestHeader failed!\n");
            mTrack.setUpFailed("setRequestHeader failed!");
            return nullptr;
        }
    }

    lws_context* context = LwsSupport::createClientContext(info, secure, kTag);
    if (!context) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "initWsContext: failed to lws_create_context\n");
        mTrack.setUpFailed("lws_create_context failed!");
        return nullptr;
    }
    {
        Lock lock(mMutex);
        mContext = context;
    }

    // Taken before the connection starts, because the TLS handshake can begin inside that call.
    // The failure path gives it back at once.
    mTlsHandshake = std::make_unique<TrustStore::Handshake>(secure);
    if (!LwsSupport::connectUpgrade(context, host, port, path, secure, &mIdlePolicy, this)) {
        mTlsHandshake.reset();
        Logger::log(Logger::ERROR_LEVEL, kTag, "initWsContext: failed to lws_client_connect_via_info\n");
        mTrack.setUpFailed("lws_client_connect_via_info failed!");
        {
            // The context is withdrawn under the mutex before it is destroyed, so a caller in
            // reconnect or release cannot wake one that is already gone.
            Lock lock(mMutex);
            mContext = nullptr;
        }
        LwsGuard::destroyContext(context);
        mHttpDns->discardDns();
        return nullptr;
    }
    return context;
}

// ---- Library callbacks

int WsClient::onCallback(lws* wsi, int reason, void* in, size_t len) {
    // Entered by the library on the service thread, from within lws_service, the connect call or
    // the destruction of the context. Problems mostly clear mCallbackLoop and return 0, which lets
    // serviceLoop do the closing in one place.
    switch (reason) {
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            onConnectionError(wsi, in, len);
            return 0;
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            Logger::log(Logger::INFO_LEVEL, kTag, "wsCallback: LWS_CALLBACK_CLIENT_ESTABLISHED\n");
            onConnectionEstablished(wsi);
            return 0;
        case LWS_CALLBACK_CLIENT_RECEIVE:
            Logger::log(Logger::DEBUG_LEVEL, kTag, "wsCallback: LWS_CALLBACK_CLIENT_RECEIVE\n");
            onReceive(wsi, in, len);
            return 0;
        case LWS_CALLBACK_CLIENT_RECEIVE_PONG:
            Logger::log(Logger::INFO_LEVEL, kTag, "wsCallback: LWS_CALLBACK_CLIENT_RECEIVE_PONG\n");
            return 0;
        case LWS_CALLBACK_CLIENT_WRITEABLE:
            Logger::log(Logger::DEBUG_LEVEL, kTag, "wsCallback: LWS_CALLBACK_CLIENT_WRITEABLE\n");
            // A frame that could not be written ends the connection, since the library's stream
            // can no longer be relied on to be complete.
            if (!write(wsi)) {
                mCallbackLoop = false;
            }
            return 0;
        case LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER: {
            Logger::log(Logger::INFO_LEVEL, kTag,
                        "wsCallback: LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER\n");
            char** position = static_cast<char**>(in);
            // The argument points to the library's own write position, which append must move past
            // what it wrote. len is the room left in the request.
            if (!position || !*position || !WsUpgradeRequest::append(mHeaders, position, len)) {
                Logger::log(Logger::ERROR_LEVEL, kTag, "wsCallback: header over size\n");
                Lock lock(mMutex);
                // Stops the whole thread and not just this attempt, because the same headers would
                // be too long again. The notify wakes an open that is waiting, which then sees the
                // stopped loop. Returning -1 makes the library drop the connection.
                mWsLoop = false;
                mCond.notify_all();
                return -1;
            }
            return 0;
        }
        case LWS_CALLBACK_WSI_DESTROY:
            Logger::log(Logger::WARN_LEVEL, kTag, "LWS_CALLBACK_WSI_DESTROY\n");
            // Also ends the loop for a connection that goes away without an error or closed
            // callback, which serviceLoop would otherwise go on serving.
            mCallbackLoop = false;
            mTrack.connectionDestroyed();
            return 0;
        case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
            onPeerClose(in, len);
            return 0;
        case LWS_CALLBACK_CLIENT_CLOSED:
            onClosed(wsi, in, len);
            return 0;
        default:
            return 0;
    }
}

// Collects what the refusal tells, lets WsRefusal::decide turn it into a set of actions, and
// carries them out before the next attempt. The handle may be null, and then the status is 0 and
// there is no header.
void WsClient::onConnectionError(lws* wsi, void* in, size_t len) {
    const int status = wsi ? static_cast<int>(lws_http_client_http_response(wsi)) : 0;
    bool hasText = false;
    const std::string text = libraryText(in, len, hasText);
    std::string header;
    const bool hasHeader = wsi && LwsSupport::copyHeader(wsi, WSI_TOKEN_HTTP_WWW_AUTHENTICATE, header);

    const WsRefusalActions actions =
        WsRefusal::decide(status, hasText ? text.c_str() : nullptr, hasHeader ? &header : nullptr,
                          mLiteCrypt != nullptr, mWssMode.isWssMode());
    // Only ever sets the flag here. A later refusal that does not ask for a new token must not
    // cancel an earlier one that did.
    if (actions.forceRefreshToken) {
        mForceRefreshToken = true;
    }
    if (actions.discardDns && mHttpDns) {
        mHttpDns->discardDns();
    }
    // Over TLS there is no interceptor and so no key record to clear.
    if (mLiteCrypt) {
        if (actions.clearAes) {
            mLiteCrypt->clearAes();
        }
        if (actions.clearRsa) {
            mLiteCrypt->clearPubkey();
        }
    }
    mCallbackLoop = false;
    mPing.resetAbnormalCount();
    // Comes after decide, which was given the mode this attempt actually used. The next getUrl
    // sees the new mode.
    if (actions.switchToWss) {
        switchToWssMode();
    }
    Logger::log(Logger::ERROR_LEVEL, kTag,
                "wsCallback: LWS_CALLBACK_CLIENT_CONNECTION_ERROR: code=%d, msg=%s\n", status,
                actions.message.c_str());
    mTrack.refused(status, actions.message);
    Logger::log(Logger::DEBUG_LEVEL, kTag,
                "wsCallback: LWS_CALLBACK_CLIENT_CONNECTION_ERROR: record track data, wss mode=%d\n",
                mWssMode.isWssMode());
}

void WsClient::onConnectionEstablished(lws* wsi) {
    // Only from the second connection of an open on: recognition that was running when the
    // previous one broke cannot be finished on this one.
    if (mConnectedOnce) {
        mEngine->removeUnfinishedAsr();
    }
    Logger::log(Logger::INFO_LEVEL, kTag, "onConnectionEstablished\n");
    // Built before the lock: it reads the configuration and makes a message id.
    std::shared_ptr<Event> initEvent = mLiteCrypt ? nullptr : buildGlobalConfig();
    bool tellHost = false;
    {
        Lock lock(mMutex);
        mHandshakeDone = false;
        mForceRefreshToken = false;
        mClientWsi = wsi;
        // A copy made under the mutex for code that holds it. mLiteCrypt itself is replaced by the
        // service thread without the mutex.
        mEstablishedEncrypted = mLiteCrypt != nullptr;
        mCond.notify_all();
        // Clearing the queue, adding the init event and becoming usable happen under one lock, so
        // no caller's frame can get in front of the init event. An encrypted connection does the
        // same later, once its challenge has arrived.
        if (!mLiteCrypt) {
            mSendQueue.clear();
            if (initEvent && initEvent->toJsonString()) {
                mSendQueue.push_back(WsData::fromEvent(initEvent));
            }
            Logger::log(Logger::INFO_LEVEL, kTag, "onConnectionEstablished:send init event\n");
            tellHost = becameUsableLocked();
        }
    }
    // Called after the mutex is released, so what the host and the engine do there may call send.
    if (!mLiteCrypt) {
        onUsable(tellHost);
    }
    if (auto track = mEngine->find<TrackCapability>()) {
        track->loadTrackInfo();
    }
    // Set last, so that the test at the top sees the state before this connection.
    mConnectedOnce = true;

    mTrack.established(mLiteCrypt != nullptr);
}

// Expects mMutex held. Returns whether the service thread must tell the host; when open is still
// waiting, the result is false and open reports the connection.
bool WsClient::becameUsableLocked() {
    // The attempt counts as a success for the ping adaptation only once it was usable.
    mConnectSuccess = true;
    // The backoff starts over here and not at the upgrade, so a server that accepts connections
    // but never sends a challenge is still retried ever more slowly.
    mConnectCount = 0;
    mCond.notify_all();
    // Decided where the connection became usable: `open` sees it usable from here on and reports it itself
    // exactly when it still waits.
    return !mOpenWaiting;
}

// Must be called without mMutex. The host is told only when open does not do it, while the engine
// is informed each time a connection becomes usable.
void WsClient::onUsable(bool tellHost) {
    if (tellHost) {
        Logger::log(Logger::INFO_LEVEL, kTag, "reconnected success, notify client\n");
        if (auto connection = mEngine->find<ConnectionCapability>()) {
            connection->onConnected();
        }
    }
    mEngine->onConnectionUsable();
}

void WsClient::onPeerClose(void* in, size_t len) {
    Logger::log(Logger::WARN_LEVEL, kTag, "LWS_CALLBACK_WS_PEER_INITIATED_CLOSE");
    int code = 0;
    // Only a bare code is read, highest byte first: 03 e8 gives 3 * 256 + 232 = 1000. A close
    // frame with a reason is longer and is logged as 0.
    if (len == 2 && in) {
        const uint8_t* bytes = static_cast<const uint8_t*>(in);
        code = (bytes[0] << 8) | bytes[1];
    }
    if (code == kCloseCodeNormal) {
        Logger::log(Logger::WARN_LEVEL, kTag,
                    "LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: prepare close, add code to track data");
        mTrack.closedByServer();
    }
    Logger::log(Logger::WARN_LEVEL, kTag, "wsCallback: LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: code=%d\n",
                code);
}

// May also run while serviceLoop destroys the context, which is why that is done without the mutex
// this method takes.
void WsClient::onClosed(lws* wsi, void* in, size_t len) {
    const int status = wsi ? static_cast<int>(lws_http_client_http_response(wsi)) : 0;
    bool hasText = false;
    std::string text = libraryText(in, len, hasText);
    if (!hasText) {
        text = "null";
    }
    Logger::log(Logger::WARN_LEVEL, kTag, "wsCallback: LWS_CALLBACK_CLIENT_CLOSED: code=%d, msg=%s\n", status,
                text.c_str());
    {
        Lock lock(mMutex);
        mClientWsi = nullptr;
        mCallbackLoop = false;
        mHandshakeDone = false;
        // The handler runs with mMutex held, after the handle is cleared. It must not wait for a
        // thread that needs the mutex.
        if (auto connection = mEngine->find<ConnectionCapability>()) {
            connection->onDisconnected();
        }
    }
    mTrack.closed(status, text);
}

void WsClient::onReceive(lws* wsi, void* in, size_t len) {
    const bool binary = lws_frame_is_binary(wsi) != 0;
    // A message is complete only with its last fragment and with none of that fragment's payload
    // still to come. The library may hand over a large single frame in several pieces: all but the
    // last have bytes remaining and are gathered, although the frame is marked final.
    if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) {
        mFragments.readPartial(in, len, binary);
        return;
    }
    if (std::shared_ptr<WsData> message = mFragments.readFinal(in, len, binary)) {
        readFinal(message);
    }
}

// Passes on one complete message. Over TLS it goes to the engine as it came. On an encrypted
// connection it is decoded first, and text is taken as the challenge until the handshake is done.
void WsClient::readFinal(const std::shared_ptr<WsData>& message) {
    if (!mLiteCrypt) {
        mEngine->postInstruction(message);
        return;
    }
    if (message->type == WsDataType::BINARY) {
        auto decoded = std::make_shared<std::vector<uint8_t>>();
        mLiteCrypt->decodeBinary(message->binary->data(), static_cast<int>(message->binary->size()),
                                 *decoded);
        if (decoded->empty() && !message->binary->empty()) {
            // Bytes that do not decrypt under this connection's key are not audio of this connection.
            Logger::log(Logger::ERROR_LEVEL, kTag, "readFinal: binary does not decode, dropped\n");
            return;
        }
        if (ITrackManager* tracking = mEngine->trackManager()) {
            tracking->trackTtsData(mEngine->getSpeechEventId());
        }
        mEngine->postInstruction(WsData::fromBinary(std::move(decoded)));
        return;
    }
    auto decoded = std::make_shared<std::string>();
    mLiteCrypt->decodeText(message->text->data(), static_cast<int>(message->text->size()), *decoded);
    // A text that decodes to nothing is dropped here, before it could be mistaken for a challenge.
    if (decoded->empty()) {
        return;
    }
    // Text before the handshake is used up here and never posted to the engine. When it is not a
    // valid challenge the connection stays up and may still receive one, until the handshake
    // deadline drops it.
    if (!mHandshakeDone) {
        if (handshake(*decoded)) {
            bool tellHost = false;
            {
                // handshake has already queued its own frames. Only now does send accept others,
                // so these line up behind them.
                Lock lock(mMutex);
                mHandshakeDone = true;
                tellHost = becameUsableLocked();
            }
            onUsable(tellHost);
        } else {
            Logger::log(Logger::ERROR_LEVEL, kTag, "readFinal:handshake failed\n");
        }
        return;
    }
    std::shared_ptr<Instruction> instruction;
    if (buildInstructionFromString(*decoded, instruction)) {
        // The text carries user text and tokens: its name, ids and length only, at every level.
        const auto& header = instruction->getHeader();
        const std::string dialogId = header->getDialogId().hasValue() ? header->getDialogId().value() : "";
        Logger::log(Logger::INFO_LEVEL, kTag, "readFinal: %s, %s, id=%s, length=%d\n",
                    header->getFullName().c_str(), dialogId.c_str(), header->getId().c_str(),
                    static_cast<int>(decoded->size()));
        if (ITrackManager* tracking = mEngine->trackManager()) {
            tracking->trackInstruction0(instruction);
        }
    }
    // Also when it does not build: the instruction manager logs and drops it. One that built travels with
    // its text, so the instruction manager does not parse it again.
    mEngine->postInstruction(WsData::fromText(std::move(decoded), std::move(instruction)));
}

// Checks that the text is the challenge, stores the token it brings, and queues the
// acknowledgement followed by the init event. False leaves the queue untouched. The caller marks
// the handshake as done.
bool WsClient::handshake(const std::string& text) {
    std::shared_ptr<Instruction> instruction;
    if (!buildInstructionFromString(text, instruction) ||
        instruction->getHeader()->getFullName() != Settings::ConnectionChallenge::FULL_NAME) {
        return false;
    }
    // The name alone does not prove the type of the payload, so a failed cast is treated like any
    // other text that is not a challenge.
    auto challenge = std::dynamic_pointer_cast<Settings::ConnectionChallenge>(instruction->getPayload());
    if (!challenge) {
        return false;
    }
    const std::string& id = instruction->getHeader()->getId();
    Logger::log(Logger::INFO_LEVEL, kTag, "handshake: connectionChallengeId:%s\n", id.c_str());
    mTrack.challengeReceived(id);
    mLiteCrypt->updateAesToken(challenge->aes_token, challenge->token_expires_in);

    std::shared_ptr<Event> ack =
        InitEventBuilder::buildChallengeAck(challenge->challenge, mEngine->genUUID());
    if (!ack || !ack->toJsonString()) {
        std::fputs("ERROR: failed to build ackEvent\n", stdout);
        return false;
    }
    mTrack.challengeAcked();
    std::shared_ptr<Event> initEvent = buildGlobalConfig();
    {
        Lock lock(mMutex);
        // The acknowledgement has to be the first frame on the connection, so anything else is
        // removed. An init event that cannot be built is left out without failing the handshake.
        mSendQueue.clear();
        mSendQueue.push_back(WsData::fromEvent(ack));
        if (initEvent && initEvent->toJsonString()) {
            mSendQueue.push_back(WsData::fromEvent(initEvent));
        }
    }
    mTrack.handshakeFinished();
    return true;
}

// Writes one frame, as the library expects one write for each writable callback. False asks the
// caller to end the connection; an empty queue is a success.
bool WsClient::write(lws* wsi) {
    std::shared_ptr<WsData> frame;
    {
        Lock lock(mMutex);
        if (mSendQueue.empty()) {
            return true;
        }
        // Taken out under the mutex and written without it, so senders are not held up by
        // encryption or the network. A frame whose write fails is not put back.
        frame = std::move(mSendQueue.front());
        mSendQueue.pop_front();
    }
    if (frame->type == WsDataType::BINARY) {
        const std::vector<uint8_t>* bytes = frame->binary.get();
        std::vector<uint8_t> encoded;
        Logger::log(Logger::INFO_LEVEL, kTag, "write: binary, length %d\n", static_cast<int>(bytes->size()));
        if (mLiteCrypt) {
            mLiteCrypt->encodeBinary(bytes->data(), static_cast<int>(bytes->size()), encoded);
            // From here on the pointer refers to the encoded bytes, so length and copy use the
            // encoded size, which can differ from the original.
            bytes = &encoded;
        }
        const size_t length = bytes->size();
        // The library writes the frame header into the LWS_PRE bytes in front of the payload. They
        // must belong to the buffer, and the payload starts right after them.
        std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[LWS_PRE + length]);
        if (!buffer) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "write: failed to malloc buf\n");
            return false;
        }
        std::memcpy(buffer.get() + LWS_PRE, bytes->data(), length);
        if (ITrackManager* tracking = mEngine->trackManager()) {
            tracking->trackData2();
        }
        const int n = lws_write(wsi, buffer.get() + LWS_PRE, length, LWS_WRITE_BINARY);
        // An error gives -1, which is below any length, so one comparison covers both a failed and
        // a short write.
        if (n < static_cast<int>(length)) {
            Logger::log(Logger::ERROR_LEVEL, kTag,
                        "write: failed to lws_write LWS_WRITE_BINARY, length=%d, n=%d\n",
                        static_cast<int>(length), n);
            return false;
        }
        return true;
    }
    if (!frame->text) {
        return true;
    }
    const std::string& text = *frame->text;
    std::string encoded;
    const std::string* toWrite = &text;
    if (mLiteCrypt) {
        mLiteCrypt->encodeText(text.data(), static_cast<int>(text.size()), encoded);
        toWrite = &encoded;
    }
    const size_t length = toWrite->size();
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[LWS_PRE + length]);
    if (!buffer) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "write: failed to malloc buf\n");
        return false;
    }
    // The buffer already holds what goes out, encrypted or not. The tracking below works on the
    // event or the readable text and does not change it.
    std::memcpy(buffer.get() + LWS_PRE, toWrite->data(), length);
    // Frames of the engine's own events carry the event they were rendered from.
    std::shared_ptr<Event> event = frame->event;
    // Other text is parsed only to learn its name and id for tracking. When it is not an event it
    // is sent all the same, just without being tracked or logged by name.
    if (event || buildEventFromString(text, event)) {
        if (ITrackManager* tracking = mEngine->trackManager()) {
            tracking->trackEvent2(event);
        }
        const std::string fullName = event->getHeader()->getFullName();
        Logger::log(Logger::INFO_LEVEL, kTag, "write: %s, %s\n", fullName.c_str(),
                    event->getHeader()->getId().c_str());
        // The host is told when the frame that ends a recognition stream has reached its turn in
        // the queue, just before it is handed to the library.
        if (fullName == SpeechRecognizer::RecognizeStreamFinished::FULL_NAME) {
            if (auto connection = mEngine->find<ConnectionCapability>()) {
                connection->onLastPackageSend(event->getHeader()->getId());
            }
        }
    }
    const int n = lws_write(wsi, buffer.get() + LWS_PRE, length, LWS_WRITE_TEXT);
    if (n < static_cast<int>(length)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "write: failed to lws_write LWS_WRITE_TEXT, length=%d, n=%d\n",
                    static_cast<int>(length), n);
        return false;
    }
    return true;
}

// Makes a new message id on each call, so every connection announces itself with an init event of
// its own.
std::shared_ptr<Event> WsClient::buildGlobalConfig() {
    return InitEventBuilder::buildGlobalConfig(*mEngine->config(), mEngine->clientInfo(),
                                               mEngine->versionCode(), mEngine->genUUID());
}

// ---- Helpers

int WsClient::connectTimeoutSeconds() {
    // Keeps the default when the setting is absent. A configured 0 is returned as it is, and
    // runAttempt replaces it for the handshake deadline.
    int seconds = kDefaultConnectTimeoutSeconds;
    mEngine->config()->getInt(YelmConfig::Connection::CONNECT_TIMEOUT, seconds);
    return seconds;
}

std::shared_ptr<StorageCapability> WsClient::storage() {
    return mEngine->find<StorageCapability>();
}

// The connect and handshake deadlines both come from the engine's clock, so times taken in
// different methods can be compared.
int64_t WsClient::nowMs() {
    return mEngine->clock().nowMs();
}

}  // namespace yelm
