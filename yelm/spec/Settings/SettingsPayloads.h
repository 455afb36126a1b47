// The registered classes of the Settings namespace: the init event, the challenge handshake, header and
// authorisation updates, and the settings-related contexts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Settings/SettingsEnums.h"
#include "yelm/spec/Settings/SettingsNamespace.h"
#include "yelm/spec/Settings/SettingsTypes.h"

namespace yelm::Settings {

// ---- Event payloads.

// The first event of every connection.
struct GlobalConfig : BoundPayload<GlobalConfig, EventPayload> {
    YELM_PAYLOAD_NAMES("Settings", "GlobalConfig");
    Optional<std::shared_ptr<AsrConfig>> asr;
    Optional<std::shared_ptr<TtsConfig>> tts;
    Optional<std::shared_ptr<ClientInfo>> client_info;
    Optional<std::shared_ptr<PreAsrConfig>> pre_asr;
    Optional<std::shared_ptr<PushConfig>> push;
    Optional<std::shared_ptr<SDKConfig>> sdk;
    Optional<std::shared_ptr<LocaleConfig>> locale;

    template <class V>
    void fields(V& v) {
        v.field("asr", asr);
        v.field("tts", tts);
        v.field("client_info", client_info);
        v.field("pre_asr", pre_asr);
        v.field("push", push);
        v.field("sdk", sdk);
        v.field("locale", locale);
    }
};

// The answer to the cloud's challenge in plain-ws mode.
struct ConnectionChallengeAck : BoundPayload<ConnectionChallengeAck, EventPayload> {
    YELM_PAYLOAD_NAMES("Settings", "ConnectionChallengeAck");
    std::string challenge_md5;

    template <class V>
    void fields(V& v) {
        v.field("challenge_md5", challenge_md5);
    }
};

// Fresh connection headers, sent when the authorisation is refreshed ahead of expiry.
struct HeadersUpdated : BoundPayload<HeadersUpdated, EventPayload> {
    YELM_PAYLOAD_NAMES("Settings", "HeadersUpdated");
    Optional<std::vector<std::string>> authorization;
    Optional<std::string> user_agent;

    // Sets the list even when values is empty, so the event carries "authorization":[].
    void setAuthorization(const std::vector<std::string>& values) {
        authorization.emplace(std::vector<std::string>(values));
    }

    template <class V>
    void fields(V& v) {
        v.field("authorization", authorization);
        v.field("user_agent", user_agent);
    }
};

struct AuthorizationUpdated : BoundPayload<AuthorizationUpdated, EventPayload> {
    YELM_PAYLOAD_NAMES("Settings", "AuthorizationUpdated");
    std::vector<std::string> authorization;

    template <class V>
    void fields(V& v) {
        v.field("authorization", authorization);
    }
};

// ---- Instruction payloads.

// The cloud's handshake challenge in plain-ws mode.
struct ConnectionChallenge : BoundPayload<ConnectionChallenge, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Settings", "ConnectionChallenge");
    std::string challenge;
    Optional<std::string> aes_token;
    Optional<int32_t> token_expires_in;

    template <class V>
    void fields(V& v) {
        v.field("challenge", challenge);
        v.field("aes_token", aes_token);
        v.field("token_expires_in", token_expires_in);
    }
};

struct SetPlayerProperty : BoundPayload<SetPlayerProperty, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Settings", "SetPlayerProperty");
    PlayerType player_type{};
    Optional<PlayerSource> source;

    template <class V>
    void fields(V& v) {
        v.field("player_type", player_type);
        v.field("source", source);
    }
};

// ---- Context payloads.

struct GlobalConfigState : BoundPayload<GlobalConfigState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Settings", "GlobalConfigState");
    Optional<std::shared_ptr<TtsConfig>> tts;

    template <class V>
    void fields(V& v) {
        v.field("tts", tts);
    }
};

struct PowerState : BoundPayload<PowerState, ContextPayload> {
    YELM_PAYLOAD_NAMES("Settings", "PowerState");
    bool scheduled_shutdown = false;

    template <class V>
    void fields(V& v) {
        v.field("scheduled_shutdown", scheduled_shutdown);
    }
};

struct TVClientInfo : BoundPayload<TVClientInfo, ContextPayload> {
    YELM_PAYLOAD_NAMES("Settings", "TVClientInfo");
    Optional<TVLicense> license;

    template <class V>
    void fields(V& v) {
        v.field("license", license);
    }
};

// A context without fields.
struct SetAIShortcut : BoundPayload<SetAIShortcut, ContextPayload> {
    YELM_PAYLOAD_NAMES("Settings", "SetAIShortcut");
};

}  // namespace yelm::Settings
