// The only account controller: a facade that owns one SSOClient and forwards every operation to it.
#pragma once

#include <memory>

#include "account/ISSOController.h"
#include "account/SSOClient.h"

namespace sso {

class SSOController : public ISSOController {
  public:
    SSOController() : mClient(std::make_unique<SSOClient>()) {}
    ~SSOController() override = default;

    void Start(FlagCallback onConnection) override { mClient->Start(std::move(onConnection)); }
    void Stop() override {}
    bool IsConnected() override { return mClient->IsConnected(); }
    void SetCallerId(int32_t callerId) override { mClient->SetCallerId(callerId); }
    int32_t GetCallerId() override { return mClient->GetCallerId(); }
    bool GetAccountInfo(AccountInfoCallback callback) override;
    bool Login(AccountInfoCallback callback) override;
    bool Logout(AccountInfoCallback callback) override;
    void GetUserInfoWithServiceToken(UserInfoCallback callback, const std::string& sid,
                                     const std::string& domain, const std::string& followup,
                                     const std::string& redirectUri) override;
    bool GetUserInfo(UserInfoCallback callback, bool flag) override;
    void GetAuthInfo(AuthInfoCallback callback, uint32_t callerId, const std::string& sid,
                     const std::string& clientId, const std::string& clientSecret, bool flag,
                     const std::string& scope, const std::string& pt) override;
    void GetBusinessAuthInfo(const std::string& business, const std::string& value,
                             AuthInfoCallback callback) override;
    void RefreshAuthInfo(AuthInfoCallback callback, const std::string& sid, const std::string& clientId,
                         const std::string& clientSecret, const std::string& redirectUri,
                         const std::string& pt) override;
    void RefreshBusinessAuthInfo(const std::string& business, const std::string& refreshToken,
                                 AuthInfoCallback callback) override;
    void SetAccountInfo(const AccountInfo& record, uint32_t callerId, FlagCallback callback) override;
    void GetServiceToken(const std::string& sid, ServiceInfoCallback callback, const std::string& domain,
                         const std::string& followup, const std::string& redirectUri) override;
    void RefreshServiceToken(const std::string& sid, ServiceInfoCallback callback, const std::string& domain,
                             const std::string& followup, const std::string& redirectUri) override;
    void RefreshServiceTokenByUrl(AccountInfoCallback callback, const std::string& sid,
                                  const std::string& url) override;
    void GetLogonInfo(LogonInfoCallback callback) override { mClient->GetLogonInfo(std::move(callback)); }
    void GetCUserIdInfo(CUserIdCallback callback) override { mClient->GetCUserIdInfo(std::move(callback)); }
    void GetSecurityInfo(const std::string& sid, ServiceInfoCallback callback) override;
    void RegisterLoginCallback(FlagCallback notification) override;
    void RegisterLogoutCallback(FlagCallback notification) override;
    bool LoginEx(AccountInfoCallback callback) override;
    bool LogoutEx(AccountInfoCallback callback) override;
    void Elevation(const char16_t* text) override { mClient->Elevation(text); }

  private:
    const std::unique_ptr<SSOClient> mClient;
};

}  // namespace sso
