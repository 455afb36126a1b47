// Every name the engine stores through the host's storage capability, with the component that owns the
// record. These texts are the persistent format: renaming one loses what installed engines have stored.
//
// Prefixed names go through `StorageManager` (client id, device id and scheme tag in front); plain names go
// to the capability as they are.
#pragma once

namespace yelm {

struct StorageKeys {
    // Prefixed, after the token-key prefix (empty except where the authentication provider sets one).
    // Owner: authentication provider. JSON object of the cached token.
    static constexpr const char TOKEN_INFO[] = "token_info";
    // Owner: authentication provider. Decimal seconds of the last token update.
    static constexpr const char UPDATED_AT[] = "updated_at";

    // Prefixed. Owner: transport encryption. JSON objects of the transport AES key and the cloud's RSA public
    // key.
    static constexpr const char AES_KEY_INFO[] = "aes_key_info";
    static constexpr const char RSA_KEY_INFO[] = "rsa_key_info";

    // Prefixed HTTP-DNS cache records are named by host and network (owner: HTTP-DNS), not by a constant.

    // Plain. Owner: long connection. JSON object {"interval", "expireAt"}.
    static constexpr const char AUTO_PING_INTERVAL[] = "auto_ping_interval";
    // Plain. Owner: long connection. Decimal seconds until which the connection stays in wss mode.
    static constexpr const char WSS_EXPIRE_AT[] = "wss_expire_at";

    // Plain. Owner: cloud control. "true" or "false", and decimal integers.
    static constexpr const char CLOUD_CONTROL_LINK_WSS[] = "cloud_control_link_wss";
    static constexpr const char CLOUD_CONTROL_VERSION[] = "cloud_control_version";
    static constexpr const char NEXT_CLOUD_CONTROL_TIME[] = "next_cloud_control_time";
    static constexpr const char NEXT_CLOUD_CONTROL_INTERVAL[] = "next_cloud_control_interval";

    // Plain. Owner: engine start. Decimal seconds after which the hijack probes run again.
    static constexpr const char NEXT_HIJACK_DETECT_AT[] = "next_hijack_detect_at";

    // Plain. Owner: tracking capability. JSON text of unsent tracking records.
    static constexpr const char TRACK_INFOS[] = "track_infos";
    // Plain. Written by nobody; cloud control removes it on request.
    static constexpr const char LOCAL_GENERAL_TRACK_DATA[] = "local_general_track_data";
};

}  // namespace yelm
