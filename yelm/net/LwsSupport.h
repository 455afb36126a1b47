// The engine's one layer over libwebsockets 4.1, shared by the long connection (WsClient), the probe
// WebSocket and the HTTP client: the making of a client context, the protocol callback of a WebSocket client,
// the tick that stands in for the service time-out the library ignores, the copies of response headers, and
// the writing of handshake headers under one line rule.
//
// Thread safety: everything here runs on the service thread of the context it makes or is given; the
// creation settings and the header checks are stateless and safe from any thread.
#pragma once

#include <libwebsockets.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "yelm/net/TrustStore.h"

namespace yelm {

// Ends every lws_service wait of one context within a slice: the library's service call ignores its
// time-out, so a timer that re-arms itself wakes it instead. Made and destroyed on the service thread,
// destroyed before the context.
class LwsServiceTick {
  public:
    LwsServiceTick(lws_context* context, int sliceMs);
    ~LwsServiceTick();
    LwsServiceTick(const LwsServiceTick&) = delete;
    LwsServiceTick& operator=(const LwsServiceTick&) = delete;

  private:
    static void fired(lws_sorted_usec_list_t* sul);

    lws_sorted_usec_list_t mSul;  // first member: the timer callback gets its address
    lws_context* mContext;
    lws_usec_t mSliceUs;
};

// The protocol callback of a WebSocket client class whose connections carry their client object as user
// data. The listed reasons reach the client's `onCallback(wsi, reason, in, len)`; the library's others carry
// no connection of ours (user is null, or a TLS context) and are answered 0. A listed reason that ends the
// TLS handshake first releases the client's hold on it (`mTlsHandshake`, TrustStore::Handshake), so the hold
// ends at the first such reason the client is given. A client makes its protocol with
//
//   {"name", LwsClientCallback::route<Client, LWS_CALLBACK_CLIENT_ESTABLISHED, ...>, 0, 0, 0, nullptr, 0}
//
// and declares `friend class LwsClientCallback;`.
class LwsClientCallback {
  public:
    template <class Client, lws_callback_reasons... Reasons>
    static int route(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
        static_assert(sizeof...(Reasons) > 0, "a client lists the reasons it handles");
        if (((reason != Reasons) && ...) || user == nullptr) {
            return 0;
        }
        Client* client = static_cast<Client*>(user);
        if (client->mTlsHandshake && TrustStore::Handshake::endsHandshake(reason)) {
            client->mTlsHandshake.reset();
        }
        return client->onCallback(wsi, static_cast<int>(reason), in, len);
    }
};

class LwsSupport {
  public:
    // Sees each handshake header as it is written: its name and the value as it may be logged.
    using HeaderLogger = std::function<void(const std::string& name, const std::string& loggedValue)>;

    // What a WebSocket client's context is made from: no listening port, the client's protocols, each
    // connection phase (TCP, TLS, upgrade) limited to `phaseTimeoutSeconds`, and the system's certificate
    // store never consulted.
    static lws_context_creation_info webSocketContextInfo(const lws_protocols* protocols,
                                                          int phaseTimeoutSeconds);

    // A client context made from `info`, or null (nothing left to destroy). A secure client's context trusts
    // the engine's roots only (TrustStore::ClientSetup, whose log lines carry `tag`); the creation keeps to
    // the process's rule for contexts with TLS (TrustStore::ContextCreation), released again on return.
    static lws_context* createClientContext(lws_context_creation_info& info, bool secure, const char* tag);

    // A text fit for one header line: no CR, LF or NUL, which would end the line or the request early and
    // let outside text write headers of its own.
    static bool isHeaderLineSafe(const std::string& text);

    // The response header `token` into `value`; false (value empty) when it is absent or cannot be copied.
    // Several headers of one name come joined with ",".
    static bool copyHeader(lws* wsi, lws_token_indexes token, std::string& value);
    // The same for a header the library has no token for; `nameWithColon` lower-case, ending in ':'.
    static bool copyCustomHeader(lws* wsi, const char* nameWithColon, std::string& value);

    // Starts a WebSocket upgrade on a client context: the Host value always names the port (an IPv6
    // address in brackets), an empty path asks for "/", TLS when `secure`, HTTP/1.1 only, and a redirect is
    // a refusal, never followed. No sub-protocol is offered. False when the library would not start it.
    static bool connectUpgrade(lws_context* context, const std::string& host, int port,
                               const std::string& path, bool secure, const lws_retry_bo_t* idlePolicy,
                               void* userdata);

    // Writes each header as "name:value\r\n" at *position, which advances, within `space` (what the
    // library offers in LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER). `log` sees each header first. False
    // when a name or value breaks the line rule or a header does not fit; nothing of that header is written
    // and the text ends before it.
    static bool appendHandshakeHeaders(const std::map<std::string, std::string>& headers, char** position,
                                       size_t space, const HeaderLogger& log);
};

}  // namespace yelm
