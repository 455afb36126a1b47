// The engine's one error record and the codes it carries.
//
// Immutable once made and shared between threads by shared pointer; the reference count is the only shared
// state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace yelm {

// Every code the engine hands to the error capability, with the texts it raises them with.
struct YelmErrorCode {
    // Engine code: a connection or a token request got no answer. Also the status of a one-shot HTTP request
    // that received no response.
    static constexpr int32_t CONNECT_FAILED = 40010006;
    // The HTTP status word for an authentication failure.
    static constexpr int32_t AUTH_FAILED = 401;
    static constexpr int32_t ASR_TIMEOUT = 50010004;
    static constexpr int32_t TTS_TIMEOUT = 50010005;
    static constexpr int32_t NLP_TIMEOUT = 50010007;
};

struct YelmErrorMessage {
    static constexpr const char SDK_CONNECT_FAILED[] = "sdk connect failed";
    static constexpr const char OAUTH_CONNECT_FAILED[] = "connect fail in OAuthProvider::requestToken";
    static constexpr const char DEVICE_TOKEN_CONNECT_FAILED[] =
        "connect fail in DeviceTokenProvider::requestToken";
    static constexpr const char ANONYMOUS_CONNECT_FAILED[] =
        "connect fail in AppAnonymousProvider::requestToken";
    static constexpr const char EMPTY_TOKEN[] = "client provide empty token!!!";
    static constexpr const char EMPTY_ACCESS_TOKEN[] = "client provide empty accessToken!!!";
    static constexpr const char EMPTY_AUTHORIZATION_TOKENS[] = "client provide empty authorizationTokens!!!";
    static constexpr const char EMPTY_AUTH_CODE[] = "client provide empty auth code!!!";
    static constexpr const char ASR_TIMEOUT[] = "ASR timeout";
    static constexpr const char TTS_TIMEOUT[] = "TTS timeout";
    static constexpr const char NLP_TIMEOUT[] = "NLP timeout";
};

// Sub-codes of a refused WebSocket upgrade ("status"."code" in the WWW-Authenticate object). They select
// which cached keys are dropped or whether the connection switches to wss; they are logged, never delivered
// to the host.
struct ConnectionSubCode {
    static constexpr int32_t AES_KEY_REFUSED = 40110018;
    static constexpr int32_t RSA_KEY_REFUSED = 40110020;
    static constexpr int32_t RSA_KEY_INVALID = 40110021;
    static constexpr int32_t SWITCH_TO_WSS = 40110022;
};

struct YelmError {
    // Errors that concern no event (connection and token errors) leave `eventId` empty.
    YelmError(int32_t code, std::string message, std::optional<std::string> eventId = std::nullopt)
        : code(code), message(std::move(message)), eventId(std::move(eventId)) {}

    // The factory: `eventId` is always set, also to an empty text.
    static std::shared_ptr<YelmError> create(int32_t code, const char* message, const std::string& eventId);

    const int32_t code;
    const std::string message;  // UTF-8
    const std::optional<std::string> eventId;
};

}  // namespace yelm
