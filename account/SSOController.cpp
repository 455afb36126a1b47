#include "account/SSOController.h"

namespace sso {

ISSOController* CreateSSOController() {
    return new SSOController();
}

bool SSOController::GetAccountInfo(AccountInfoCallback callback) {
    mClient->GetAccountInfo(std::move(callback));
    return true;
}

bool SSOController::Login(AccountInfoCallback callback) {
    mClient->Login(std::move(callback));
    return true;
}

bool SSOController::Logout(AccountInfoCallback callback) {
    mClient->Logout(std::move(callback));
    return true;
}

bool SSOController::LoginEx(AccountInfoCallback callback) {
    mClient->LoginEx(std::move(callback));
    return true;
}

bool SSOController::LogoutEx(AccountInfoCallback callback) {
    mClient->LogoutEx(std::move(callback));
    return true;
}

void SSOController::GetUserInfoWithServiceToken(UserInfoCallback callback, const std::string& sid,
                                                const std::string& domain, const std::string& followup,
                                                const std::string& redirectUri) {
    mClient->GetUserInfoWithServiceToken(std::move(callback), sid, domain, followup, redirectUri);
}

bool SSOController::GetUserInfo(UserInfoCallback callback, bool flag) {
    mClient->GetUserInfo(flag, std::move(callback));
    return true;
}

void SSOController::GetAuthInfo(AuthInfoCallback callback, uint32_t callerId, const std::string& sid,
                                const std::string& clientId, const std::string& clientSecret, bool flag,
                                const std::string& scope, const std::string& pt) {
    mClient->GetAuthInfo(std::move(callback), callerId, sid, clientId, clientSecret, flag, scope, pt);
}

void SSOController::GetBusinessAuthInfo(const std::string& business, const std::string& value,
                                        AuthInfoCallback callback) {
    mClient->GetBusinessAuthInfo(business, {{"d", value}}, std::move(callback));
}

void SSOController::RefreshAuthInfo(AuthInfoCallback callback, const std::string& sid,
                                    const std::string& clientId, const std::string& clientSecret,
                                    const std::string& redirectUri, const std::string& pt) {
    mClient->RefreshAuthInfo(std::move(callback), sid, clientId, clientSecret, redirectUri, pt);
}

void SSOController::RefreshBusinessAuthInfo(const std::string& business, const std::string& refreshToken,
                                            AuthInfoCallback callback) {
    mClient->RefreshBusinessAuthInfo(business, refreshToken, std::move(callback));
}

void SSOController::SetAccountInfo(const AccountInfo& record, uint32_t callerId, FlagCallback callback) {
    mClient->SetAccountInfo(record, callerId, std::move(callback));
}

void SSOController::GetServiceToken(const std::string& sid, ServiceInfoCallback callback,
                                    const std::string& domain, const std::string& followup,
                                    const std::string& redirectUri) {
    mClient->GetServiceToken(sid, std::move(callback), domain, followup, redirectUri);
}

void SSOController::RefreshServiceToken(const std::string& sid, ServiceInfoCallback callback,
                                        const std::string& domain, const std::string& followup,
                                        const std::string& redirectUri) {
    mClient->RefreshServiceToken(sid, std::move(callback), domain, followup, redirectUri);
}

void SSOController::RefreshServiceTokenByUrl(AccountInfoCallback callback, const std::string& sid,
                                             const std::string& url) {
    mClient->RefreshServiceTokenByUrl(std::move(callback), sid, url);
}

void SSOController::GetSecurityInfo(const std::string& sid, ServiceInfoCallback callback) {
    mClient->GetSecurityInfo(sid, std::move(callback));
}

void SSOController::RegisterLoginCallback(FlagCallback notification) {
    mClient->RegisterLoginCallback(std::move(notification));
}

void SSOController::RegisterLogoutCallback(FlagCallback notification) {
    mClient->RegisterLogoutCallback(std::move(notification));
}

}  // namespace sso
