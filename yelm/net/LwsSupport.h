// The engine's one layer over libwebsockets 4.1, shared by the long connection (WsClient), the probe
// WebSocket and the HTTP client: the tick that stands in for the service time-out the library ignores, the
// copies of response headers, and the writing of handshake headers under one line rule.
//
// Thread safety: everything here runs on the service thread of the context it is given; the header checks
// are stateless and safe from any thread.
#pragma once

#include <libwebsockets.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>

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

class LwsSupport {
  public:
    // Sees each handshake header as it is written: its name and the value as it may be logged.
    using HeaderLogger = std::function<void(const std::string& name, const std::string& loggedValue)>;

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
