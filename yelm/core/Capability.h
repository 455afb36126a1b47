// The interfaces through which the engine reaches its host. The host implements them, makes them and
// registers each under its registry name before the first start; the engine finds them by that name every
// time it needs one.
//
// Thread safety: the engine calls capabilities from several of its threads at once (instruction manager, long
// connection, worker, tracking, and the thread that starts the engine); every implementation must be safe for
// that. The engine holds its own locks around two calls only: `ConnectionCapability::onDisconnected`
// (long-connection mutex) and the `onConnected` of a start's first connection (main and long-connection
// mutex). Implementations of these two must not call back into the engine's start, release, posting
// operations or long connection.
//
// The order of the virtual operations is part of the host contract: each interface adds its operations after
// the two of `Capability`, in the order declared here. Do not reorder.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/core/YelmError.h"

namespace yelm {

class Instruction;  // the message model's received instruction

class Capability {
  public:
    // The registry name; the text lives for the whole process.
    virtual const std::string& getName() const = 0;
    virtual ~Capability() = default;
};

// What `AuthCapability::onGetAuthorizationTokens` hands over in hybrid mode.
struct AuthorizationTokens {
    std::string accessToken;
    std::string refreshToken;
    int expiresIn = 0;  // seconds
};

class AuthCapability : public Capability {
  public:
    // The registry name keeps its historical spelling: hosts register under it.
    static constexpr const char NAME[] = "AuthCabability";
    const std::string& getName() const override;

    // After a newly obtained token was stored; the engine passes 0 and ignores the answer.
    virtual bool onAuthSuccess(int code) = 0;
    // An authorisation code for the OAuth provider; an empty one fails the token request.
    virtual std::string onGetAuthCode() = 0;
    // Host-managed tokens: writes the token; an empty token fails with 401.
    virtual bool onGetToken(int authType, bool forceRefresh, std::string& token) = 0;
    // Expiry of the host-managed token, seconds since the Unix epoch.
    virtual int64_t onGetExpireAt() = 0;
    // Hybrid mode, new tokens only; null or an empty access token fails with 401.
    virtual std::shared_ptr<AuthorizationTokens> onGetAuthorizationTokens() = 0;
};

class ConnectionCapability : public Capability {
  public:
    static constexpr const char NAME[] = "ConnectionCapability";
    const std::string& getName() const override;

    virtual void onConnected() = 0;
    // Called on the long-connection thread with its mutex held: must not call back into the long connection.
    virtual void onDisconnected() = 0;
    // 0 unknown, 1 Wi-Fi, 2 mobile data, 3 hotspot.
    virtual int getNetworkType() = 0;
    // Just before the frame of a `SpeechRecognizer.RecognizeStreamFinished` event is written.
    virtual void onLastPackageSend(const std::string& eventId) = 0;
    // The caller presets "unknown".
    virtual void getNetworkName(std::string& name) = 0;
    virtual int getWifiSignalLevel() = 0;
};

class ErrorCapability : public Capability {
  public:
    static constexpr const char NAME[] = "ErrorCapability";
    const std::string& getName() const override;

    // Once per error item, on the instruction-manager thread; the error is shared, not copied.
    virtual void onError(const std::shared_ptr<YelmError>& error) = 0;
};

class InstructionCapability : public Capability {
  public:
    static constexpr const char NAME[] = "InstructionCapability";
    const std::string& getName() const override;

    // Received audio while the speak dialog is active; the answer is not used.
    virtual bool processBinary(const uint8_t* data, int length) = 0;
    // Every instruction that passes the engine's permission rule; the answer is not used.
    virtual bool process(const std::shared_ptr<Instruction>& instruction) = 0;
};

// Texts under text keys that must outlive the process. The engine treats an empty value as nothing stored and
// does not rely on the answers of `read`; the host serialises concurrent calls.
class StorageCapability : public Capability {
  public:
    static constexpr const char NAME[] = "StorageCapability";
    const std::string& getName() const override;

    virtual bool save(const std::string& key, const std::string& value) = 0;
    virtual bool read(const std::string& key, std::string& value) = 0;
    virtual bool remove(const std::string& key) = 0;
    virtual bool clear() = 0;

    // Typed access under plain keys. A read decides by the emptiness of the stored text, never by `read`'s
    // answer: an empty or absent text answers false and leaves `out` as the caller preset it. Decimal value
    // of the leading digits (after optional blanks and sign, 0 when none); saturates on overflow.
    bool readInt(const std::string& key, int& out);
    bool readLong(const std::string& key, int64_t& out);
    // `out` is true exactly when the text is "true".
    bool readBool(const std::string& key, bool& out);
    // Answers whether the stored text parsed.
    bool readJson(const std::string& key, Json::Value& out);
    bool saveInt(const std::string& key, int value);
    bool saveLong(const std::string& key, int64_t value);
    bool saveBool(const std::string& key, bool value);
    // Compact JSON; answers true whatever `save` answered.
    bool saveJson(const std::string& key, const Json::Value& value);
};

class TrackCapability : public Capability {
  public:
    static constexpr const char NAME[] = "TrackCapability";
    const std::string& getName() const override;

    // Once per finished tracking record.
    virtual void onEventTrack(const std::string& jsonText) = 0;
    // After each established connection.
    virtual void loadTrackInfo() = 0;
};

}  // namespace yelm
