#include "yelm/net/LwsSupport.h"

#include <cstring>

#include "yelm/core/Redaction.h"
#include "yelm/net/LwsGuard.h"
#include "yelm/net/TrustStore.h"

namespace yelm {

LwsServiceTick::LwsServiceTick(lws_context* context, int sliceMs)
    : mSul(), mContext(context), mSliceUs(static_cast<lws_usec_t>(sliceMs) * LWS_US_PER_MS) {
    fired(&mSul);
}

LwsServiceTick::~LwsServiceTick() {
    lws_sul_cancel(&mSul);
}

void LwsServiceTick::fired(lws_sorted_usec_list_t* sul) {
    LwsServiceTick* tick = reinterpret_cast<LwsServiceTick*>(sul);
    lws_sul_schedule(tick->mContext, 0, &tick->mSul, fired, tick->mSliceUs);
}

lws_context_creation_info LwsSupport::webSocketContextInfo(const lws_protocols* protocols,
                                                           int phaseTimeoutSeconds) {
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    // A secure URL trusts the engine's roots only. TLS is set up by the trust store for a secure URL alone; a
    // plain context gets none (4.1 never frees one it makes itself).
    info.options = LWS_SERVER_OPTION_DISABLE_OS_CA_CERTS;
    info.timeout_secs = static_cast<unsigned int>(phaseTimeoutSeconds);
    info.connect_timeout_secs = static_cast<unsigned int>(phaseTimeoutSeconds);
    return info;
}

lws_context* LwsSupport::createClientContext(lws_context_creation_info& info, bool secure, const char* tag) {
    TrustStore::ClientSetup tls(tag);
    if (secure && !tls.prepare(info)) {
        return nullptr;
    }
    TrustStore::ContextCreation creation(info);
    lws_context* context = LwsGuard::createContext(info);
    creation.done();
    if (context && secure && !tls.install(context)) {
        LwsGuard::destroyContext(context);
        context = nullptr;
    }
    return context;
}

bool LwsSupport::isHeaderLineSafe(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool LwsSupport::copyHeader(lws* wsi, lws_token_indexes token, std::string& value) {
    value.clear();
    const int total = lws_hdr_total_length(wsi, token);
    if (total <= 0) {
        return false;
    }
    value.assign(static_cast<size_t>(total) + 1, '\0');
    const int copied = lws_hdr_copy(wsi, &value[0], total + 1, token);
    if (copied < 0) {
        value.clear();
        return false;
    }
    value.resize(static_cast<size_t>(copied));
    return true;
}

bool LwsSupport::copyCustomHeader(lws* wsi, const char* nameWithColon, std::string& value) {
    value.clear();
    const int nameLength = static_cast<int>(std::strlen(nameWithColon));
    const int total = lws_hdr_custom_length(wsi, nameWithColon, nameLength);
    if (total < 0) {
        return false;
    }
    value.assign(static_cast<size_t>(total) + 1, '\0');
    const int copied = lws_hdr_custom_copy(wsi, &value[0], total + 1, nameWithColon, nameLength);
    if (copied < 0) {
        value.clear();
        return false;
    }
    value.resize(static_cast<size_t>(copied));
    return true;
}

bool LwsSupport::connectUpgrade(lws_context* context, const std::string& host, int port,
                                const std::string& path, bool secure, const lws_retry_bo_t* idlePolicy,
                                void* userdata) {
    const std::string hostHeader =
        (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
    const std::string requestPath = path.empty() ? "/" : path;
    lws_client_connect_info connectInfo;
    std::memset(&connectInfo, 0, sizeof connectInfo);
    connectInfo.context = context;
    connectInfo.address = host.c_str();
    connectInfo.port = port;
    connectInfo.path = requestPath.c_str();
    connectInfo.host = hostHeader.c_str();
    connectInfo.origin = nullptr;
    connectInfo.protocol = nullptr;
    connectInfo.ssl_connection = (secure ? LCCSCF_USE_SSL : 0) | LCCSCF_HTTP_NO_FOLLOW_REDIRECT;
    connectInfo.alpn = "http/1.1";
    connectInfo.retry_and_idle_policy = idlePolicy;
    connectInfo.userdata = userdata;
    return lws_client_connect_via_info(&connectInfo) != nullptr;
}

bool LwsSupport::appendHandshakeHeaders(const std::map<std::string, std::string>& headers, char** position,
                                        size_t space, const HeaderLogger& log) {
    for (const auto& [name, value] : headers) {
        if (log) {
            log(name, Redaction::headerValue(name, value));
        }
        const size_t lineSize = name.size() + 1 + value.size() + 2;
        if (!isHeaderLineSafe(name) || !isHeaderLineSafe(value) || lineSize >= space) {
            if (space > 0) {
                **position = '\0';
            }
            return false;
        }
        char* out = *position;
        std::memcpy(out, name.data(), name.size());
        out += name.size();
        *out++ = ':';
        std::memcpy(out, value.data(), value.size());
        out += value.size();
        *out++ = '\r';
        *out++ = '\n';
        *out = '\0';
        *position = out;
        space -= lineSize;
    }
    return true;
}

}  // namespace yelm
