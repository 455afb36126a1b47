// The account client: talks to the local account service over the account pipe.
//
// Every request becomes one CommandOps envelope sent as one data frame; its callback is kept until the answer
// of its kind arrives (for service tokens, per service id). There are no request ids, time-outs or retries:
// an answer that never comes leaves its callback stored, unanswered, until a later request of its kind
// replaces it. While the pipe is down, a request is answered at once, on the calling thread, with the
// not-connected result (failed 0, code 1) and an empty record. The client reconnects by itself after every
// loss, for as long as it exists.
//
// The account service must run as root or as this process's own user; any other server is treated as no
// server at all (it would receive the OAuth client secret).
//
// Thread safety: every operation may be called from any thread, also from inside a callback. Answers and the
// login and logout notifications run on the account channel's dispatch task, one at a time and in order; a
// slow callback holds back every later answer. A callback kept in a service-token table (GetServiceToken,
// RefreshServiceToken, RefreshServiceTokenByUrl) runs with its table locked and must not issue a request of
// that same table. The client writes no log lines (the requests carry secrets).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "account/CallbackSlot.h"
#include "account/SSOTypes.h"

class ClientPipeConnector;

namespace kord::proto {
class CommandOps;
}

namespace sso {

class SSOClientPipeHandler;

// The account service's pipe.
inline const wchar_t* const kAccountPipeName = L"\\\\.\\pipe\\B582BD8E-707D-4B6A-A7DF-15819DB2C13C";

// Where each request's callback waits for its answer, one member per answer kind, beside the connection
// callback and the two notifications. Held privately by SSOClient; the request and answer tables name
// members.
struct PendingCallbacks {
    CallbackSlot<AccountInfoCallback> accountInfo;
    CallbackSlot<AccountInfoCallback> login;
    CallbackSlot<FlagCallback> connection;
    CallbackSlot<UserInfoCallback> userInfo;
    CallbackSlot<AuthInfoCallback> authInfo;
    CallbackSlot<AuthInfoCallback> refreshAuthInfo;
    CallbackSlot<AccountInfoCallback> logout;
    CallbackSlot<FlagCallback> setAccountInfo;
    SidTable<ServiceInfoCallback> refreshServiceTokens;
    SidTable<ServiceInfoCallback> serviceTokens;
    SidTable<AccountInfoCallback> refreshByUrl;
    CallbackSlot<LogonInfoCallback> logonInfo;
    CallbackSlot<CUserIdCallback> cuserIdInfo;
    CallbackSlot<ServiceInfoCallback> securityInfo;
    CallbackSlot<FlagCallback> loginNotification;
    CallbackSlot<FlagCallback> logoutNotification;
};

class SSOClient {
  public:
    SSOClient();
    // Stops the connector first (its threads joined, its channel released), so no answer reaches a freed
    // callback. Must not run inside one of this client's callbacks.
    ~SSOClient();
    SSOClient(const SSOClient&) = delete;
    SSOClient& operator=(const SSOClient&) = delete;

    // Connects in the background and returns at once; onConnection hears true on every connection and false
    // on every loss. A second Start replaces the connector (not from inside a callback of this client).
    void Start(FlagCallback onConnection);
    bool IsConnected() const;

    void SetCallerId(int32_t callerId) { mCallerId.store(callerId); }
    int32_t GetCallerId() const { return mCallerId.load(); }
    void RegisterLoginCallback(FlagCallback notification) {
        mPending.loginNotification.Set(std::move(notification));
    }
    void RegisterLogoutCallback(FlagCallback notification) {
        mPending.logoutNotification.Set(std::move(notification));
    }

    void GetAccountInfo(AccountInfoCallback callback);
    void Login(AccountInfoCallback callback);
    void LoginEx(AccountInfoCallback callback);
    void Logout(AccountInfoCallback callback);
    void LogoutEx(AccountInfoCallback callback);
    void GetUserInfo(bool flag, UserInfoCallback callback);
    void GetUserInfoWithServiceToken(UserInfoCallback callback, const std::string& sid,
                                     const std::string& domain, const std::string& followup,
                                     const std::string& redirectUri);
    // Sends callerId, not the stored caller id. clientSecret goes only onto the pipe.
    void GetAuthInfo(AuthInfoCallback callback, uint32_t callerId, const std::string& sid,
                     const std::string& clientId, const std::string& clientSecret, bool flag,
                     const std::string& scope, const std::string& pt);
    // One Param per entry, in key order.
    void GetBusinessAuthInfo(const std::string& business, const std::map<std::string, std::string>& params,
                             AuthInfoCallback callback);
    void RefreshAuthInfo(AuthInfoCallback callback, const std::string& sid, const std::string& clientId,
                         const std::string& clientSecret, const std::string& redirectUri,
                         const std::string& pt);
    void RefreshBusinessAuthInfo(const std::string& business, const std::string& refreshToken,
                                 AuthInfoCallback callback);
    void SetAccountInfo(const AccountInfo& record, uint32_t callerId, FlagCallback callback);
    // No answer; lost without notice while not connected. A null text sends an empty argument.
    void Elevation(const char16_t* text);
    void GetServiceToken(const std::string& sid, ServiceInfoCallback callback, const std::string& domain,
                         const std::string& followup, const std::string& redirectUri);
    void RefreshServiceToken(const std::string& sid, ServiceInfoCallback callback, const std::string& domain,
                             const std::string& followup, const std::string& redirectUri);
    void RefreshServiceTokenByUrl(AccountInfoCallback callback, const std::string& sid,
                                  const std::string& url);
    void GetLogonInfo(LogonInfoCallback callback);
    void GetCUserIdInfo(CUserIdCallback callback);
    void GetSecurityInfo(const std::string& sid, ServiceInfoCallback callback);

  private:
    friend class SSOClientPipeHandler;

    // The one request path: fills the envelope field of kind, parks callback where kind's answer will find
    // it, and sends; while not connected the callback gets the local reply of its kind.
    template <class Kind, class Callback, class Fill>
    void Request(const Kind& kind, Callback callback, Fill fill);
    // Serialises the envelope and queues it on the current channel; false (nothing sent) while not connected.
    bool SendCommand(const kord::proto::CommandOps& command) const;

    // The connector and its handler; replaced only by Start.
    mutable std::mutex mConnectorMutex;
    std::unique_ptr<ClientPipeConnector> mConnector;  // GUARDED_BY(mConnectorMutex)

    PendingCallbacks mPending;
    std::atomic<int32_t> mCallerId{0};
};

}  // namespace sso
