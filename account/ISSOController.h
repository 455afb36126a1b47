// The account controller: how the push host talks to the local account service.
//
// Every request returns as soon as it is queued on the account pipe or answered locally; none blocks waiting
// for the service. Answers reach the callbacks as SSOClient.h describes: on the account channel's dispatch
// task, or at once on the calling thread (failed 0, code 1) while the pipe is down. Any thread may call any
// operation.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "account/SSOTypes.h"

namespace sso {

class ISSOController {
  public:
    // Stops the connection (its threads joined) before anything of the controller goes. Must not run inside
    // one of the controller's callbacks.
    virtual ~ISSOController() = default;

    // Connects in the background, retrying about once a second, and keeps reconnecting after every loss; the
    // callback hears true on every connection (on the connect thread) and false on every loss.
    virtual void Start(FlagCallback onConnection) = 0;
    // Does nothing: a started controller stays connected or reconnecting until it is destroyed.
    virtual void Stop() = 0;
    virtual bool IsConnected() = 0;
    // The caller id that most requests send; 0 until set.
    virtual void SetCallerId(int32_t callerId) = 0;
    virtual int32_t GetCallerId() = 0;

    virtual bool GetAccountInfo(AccountInfoCallback callback) = 0;
    virtual bool Login(AccountInfoCallback callback) = 0;
    virtual bool Logout(AccountInfoCallback callback) = 0;
    virtual void GetUserInfoWithServiceToken(UserInfoCallback callback, const std::string& sid,
                                             const std::string& domain, const std::string& followup,
                                             const std::string& redirectUri) = 0;
    virtual bool GetUserInfo(UserInfoCallback callback, bool flag) = 0;
    // clientSecret is a credential: it goes onto the account pipe and nowhere else.
    virtual void GetAuthInfo(AuthInfoCallback callback, uint32_t callerId, const std::string& sid,
                             const std::string& clientId, const std::string& clientSecret, bool flag,
                             const std::string& scope, const std::string& pt) = 0;
    // Sends the single parameter "d" = value.
    virtual void GetBusinessAuthInfo(const std::string& business, const std::string& value,
                                     AuthInfoCallback callback) = 0;
    virtual void RefreshAuthInfo(AuthInfoCallback callback, const std::string& sid,
                                 const std::string& clientId, const std::string& clientSecret,
                                 const std::string& redirectUri, const std::string& pt) = 0;
    virtual void RefreshBusinessAuthInfo(const std::string& business, const std::string& refreshToken,
                                         AuthInfoCallback callback) = 0;
    virtual void SetAccountInfo(const AccountInfo& record, uint32_t callerId, FlagCallback callback) = 0;
    virtual void GetServiceToken(const std::string& sid, ServiceInfoCallback callback,
                                 const std::string& domain, const std::string& followup,
                                 const std::string& redirectUri) = 0;
    virtual void RefreshServiceToken(const std::string& sid, ServiceInfoCallback callback,
                                     const std::string& domain, const std::string& followup,
                                     const std::string& redirectUri) = 0;
    virtual void RefreshServiceTokenByUrl(AccountInfoCallback callback, const std::string& sid,
                                          const std::string& url) = 0;
    virtual void GetLogonInfo(LogonInfoCallback callback) = 0;
    virtual void GetCUserIdInfo(CUserIdCallback callback) = 0;
    virtual void GetSecurityInfo(const std::string& sid, ServiceInfoCallback callback) = 0;
    // Each replaces the previous notification; called for every login (logout) answer of the service,
    // solicited or not, with true when its error code is 0.
    virtual void RegisterLoginCallback(FlagCallback notification) = 0;
    virtual void RegisterLogoutCallback(FlagCallback notification) = 0;
    virtual bool LoginEx(AccountInfoCallback callback) = 0;
    virtual bool LogoutEx(AccountInfoCallback callback) = 0;
    // No answer; lost without notice while not connected.
    virtual void Elevation(const char16_t* text) = 0;
};

// A new controller, not yet connected (Start connects), owned by the caller.
ISSOController* CreateSSOController();

}  // namespace sso
