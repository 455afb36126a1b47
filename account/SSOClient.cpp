#include "account/SSOClient.h"

#include <utility>

#include "Sources/IPCClient.h"
#include "account/SSOClientPipeHandler.h"
#include "account/TextConversion.h"
#include "account/proto/kord.pb.h"

namespace sso {
namespace {

GetAccountInfoResult NotConnected() {
    GetAccountInfoResult result;
    result.code = kNotConnectedCode;
    return result;
}

// A table request: registers a non-empty callback under sid, then sends, or else answers locally through what
// the table holds for sid (which may be an older callback). The table stays locked throughout, as it does
// while the dispatcher looks an answer up and calls it.
template <class F, class Send, class Record>
void TableRequest(SidTable<F>& table, const std::string& sid, F callback, Send send, const Record& empty) {
    std::lock_guard<std::mutex> lock(table.mutex);
    if (callback) {
        table.entries[sid] = std::move(callback);
    }
    if (send()) {
        return;
    }
    auto it = table.entries.find(sid);
    if (it != table.entries.end()) {
        F copy = it->second;
        copy(NotConnected(), std::u16string(), empty);
    }
}

}  // namespace

SSOClient::SSOClient() = default;

SSOClient::~SSOClient() {
    std::unique_ptr<ClientPipeConnector> connector;
    {
        std::lock_guard<std::mutex> lock(mConnectorMutex);
        connector.swap(mConnector);
    }
    connector.reset();  // before any callback member goes
}

void SSOClient::Start(FlagCallback onConnection) {
    mConnectionCallback.Set(std::move(onConnection));
    auto handler = std::make_shared<SSOClientPipeHandler>();
    handler->SetOwner(this);
    auto connector = std::make_unique<ClientPipeConnector>(kAccountPipeName, handler);
    std::unique_ptr<ClientPipeConnector> previous;
    {
        std::lock_guard<std::mutex> lock(mConnectorMutex);
        previous = std::move(mConnector);
        mConnector = std::move(connector);
        mConnector->StartConnectThread();  // returns at once; its reports wait for this lock only to send
    }
    previous.reset();  // stopped and joined outside the lock: its failure path may still make requests
}

bool SSOClient::IsConnected() const {
    std::lock_guard<std::mutex> lock(mConnectorMutex);
    return mConnector && mConnector->GetChannel() != nullptr;
}

bool SSOClient::SendCommand(const kord::proto::CommandOps& command) const {
    std::shared_ptr<IIPC> channel;
    {
        std::lock_guard<std::mutex> lock(mConnectorMutex);
        if (mConnector) {
            channel = mConnector->GetChannel();
        }
    }
    if (!channel) {
        return false;
    }
    // The reference keeps the channel alive for the whole Send, even if its failure path runs meanwhile.
    const std::string bytes = command.SerializeAsString();
    channel->Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return true;
}

void SSOClient::GetAccountInfo(AccountInfoCallback callback) {
    mAccountInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_account_info_request();
    request->set_caller_id(GetCallerId());
    request->set_extended(true);
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), AccountInfo());
    }
}

void SSOClient::SendLogin(AccountInfoCallback callback, bool extended) {
    mLoginCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_login_request();
    request->set_caller_id(GetCallerId());
    request->set_extended(extended);
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), AccountInfo());
    }
}

void SSOClient::SendLogout(AccountInfoCallback callback, bool extended) {
    mLogoutCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_logout_request();
    request->set_caller_id(GetCallerId());
    request->set_extended(extended);
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), AccountInfo());
    }
}

void SSOClient::GetUserInfo(bool flag, UserInfoCallback callback) {
    mUserInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_user_info_request();
    request->set_caller_id(static_cast<uint32_t>(GetCallerId()));
    request->set_user_flag(flag);
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), UserInfo());
    }
}

void SSOClient::GetUserInfoWithServiceToken(UserInfoCallback callback, const std::string& sid,
                                            const std::string& domain, const std::string& followup,
                                            const std::string& redirectUri) {
    mUserInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_user_info_request();
    request->set_caller_id(static_cast<uint32_t>(GetCallerId()));
    request->set_with_service_token(true);
    request->set_sid(sid);
    request->set_domain(domain);
    request->set_followup(followup);
    request->set_redirect_uri(redirectUri);
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), UserInfo());
    }
}

void SSOClient::GetAuthInfo(AuthInfoCallback callback, uint32_t callerId, const std::string& sid,
                            const std::string& clientId, const std::string& clientSecret, bool flag,
                            const std::string& scope, const std::string& pt) {
    mAuthInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_auth_info_request();
    request->set_caller_id(callerId);
    request->set_by_sid(true);
    request->set_sid(sid);
    request->set_client_id(clientId);
    request->set_client_secret(clientSecret);
    request->set_scope(scope);
    request->set_pt(pt);
    request->set_auth_flag(flag);
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), AuthInfo());
    }
}

void SSOClient::GetBusinessAuthInfo(const std::string& business,
                                    const std::map<std::string, std::string>& params,
                                    AuthInfoCallback callback) {
    mAuthInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_auth_info_request();
    request->set_caller_id(static_cast<uint32_t>(GetCallerId()));
    request->set_business(business);
    for (const auto& [key, value] : params) {
        auto* param = request->add_params();
        param->set_key(key);
        param->set_val(value);
    }
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), AuthInfo());
    }
}

void SSOClient::RefreshAuthInfo(AuthInfoCallback callback, const std::string& sid,
                                const std::string& clientId, const std::string& clientSecret,
                                const std::string& redirectUri, const std::string& pt) {
    mRefreshAuthInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_refresh_auth_info_request();
    request->set_caller_id(static_cast<uint32_t>(GetCallerId()));
    request->set_by_sid(true);
    request->set_sid(sid);
    request->set_client_id(clientId);
    request->set_client_secret(clientSecret);
    request->set_redirect_uri(redirectUri);
    request->set_pt(pt);
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), AuthInfo());
    }
}

void SSOClient::RefreshBusinessAuthInfo(const std::string& business, const std::string& refreshToken,
                                        AuthInfoCallback callback) {
    mRefreshAuthInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_refresh_auth_info_request();
    request->set_caller_id(static_cast<uint32_t>(GetCallerId()));
    request->set_business(business);
    request->set_refresh_token(refreshToken);
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), AuthInfo());
    }
}

void SSOClient::SetAccountInfo(const AccountInfo& record, uint32_t callerId, FlagCallback callback) {
    mSetAccountInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_set_account_info_request();
    request->set_caller_id(callerId);
    request->set_token(WideToUtf8(record.token));
    request->set_user_id(WideToUtf8(record.user_id));
    request->set_cuser_id(WideToUtf8(record.cuser_id));
    if (!SendCommand(command) && callback) {
        callback(false);
    }
}

void SSOClient::Elevation(const char16_t* text) {
    kord::proto::CommandOps command;
    command.mutable_elevation_request()->set_arg(WideToUtf8(text));
    SendCommand(command);
}

void SSOClient::GetServiceToken(const std::string& sid, ServiceInfoCallback callback,
                                const std::string& domain, const std::string& followup,
                                const std::string& redirectUri) {
    kord::proto::CommandOps command;
    auto* request = command.mutable_servic_token_request();
    request->set_caller_id(GetCallerId());
    request->set_sid(sid);
    request->set_domain(domain);
    request->set_followup(followup);
    request->set_redirect_uri(redirectUri);
    TableRequest(
        mServiceTokens, sid, std::move(callback), [&] { return SendCommand(command); }, ServiceInfo());
}

void SSOClient::RefreshServiceToken(const std::string& sid, ServiceInfoCallback callback,
                                    const std::string& domain, const std::string& followup,
                                    const std::string& redirectUri) {
    kord::proto::CommandOps command;
    auto* request = command.mutable_refresh_servic_token_request();
    request->set_caller_id(GetCallerId());
    request->set_sid(sid);
    request->set_domain(domain);
    request->set_followup(followup);
    request->set_redirect_uri(redirectUri);
    TableRequest(
        mRefreshServiceTokens, sid, std::move(callback), [&] { return SendCommand(command); }, ServiceInfo());
}

void SSOClient::RefreshServiceTokenByUrl(AccountInfoCallback callback, const std::string& sid,
                                         const std::string& url) {
    kord::proto::CommandOps command;
    auto* request = command.mutable_refresh_service_token_by_url_req();
    request->set_caller_id(GetCallerId());
    request->set_sid(sid);
    request->set_url(url);
    TableRequest(
        mRefreshByUrl, sid, std::move(callback), [&] { return SendCommand(command); }, AccountInfo());
}

void SSOClient::GetLogonInfo(LogonInfoCallback callback) {
    mLogonInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    command.mutable_logon_info_request()->set_caller_id(GetCallerId());
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), false);
    }
}

void SSOClient::GetCUserIdInfo(CUserIdCallback callback) {
    mCUserIdCallback.Set(callback);
    kord::proto::CommandOps command;
    command.mutable_cuser_id_info_request()->set_caller_id(GetCallerId());
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), std::string());
    }
}

void SSOClient::GetSecurityInfo(const std::string& sid, ServiceInfoCallback callback) {
    mSecurityInfoCallback.Set(callback);
    kord::proto::CommandOps command;
    auto* request = command.mutable_security_info_request();
    request->set_caller_id(GetCallerId());
    request->set_sid(sid);
    if (!SendCommand(command) && callback) {
        callback(NotConnected(), std::u16string(), ServiceInfo());
    }
}

}  // namespace sso
