#include "account/SSOClient.h"

#include <type_traits>
#include <utility>

#include "Sources/IPCClient.h"
#include "account/SSOClientPipeHandler.h"
#include "account/TextConversion.h"
#include "account/proto/kord.pb.h"

namespace sso {
namespace {

using kord::proto::CommandOps;

GetAccountInfoResult NotConnected() {
    GetAccountInfoResult result;
    result.code = kNotConnectedCode;
    return result;
}

// The local reply of each callback kind: the not-connected result with an empty record, or false.
template <class Record>
void ReplyNotConnected(
    const std::function<void(const GetAccountInfoResult&, const std::u16string&, Record)>& callback) {
    callback(NotConnected(), std::u16string(), std::decay_t<Record>());
}
void ReplyNotConnected(const FlagCallback& callback) {
    callback(false);
}

// One callback per kind: the latest request's callback is kept, then the envelope is sent.
template <class F, class Request, class Send>
void Park(CallbackSlot<F>& slot, const Request& /*request*/, F callback, Send send) {
    slot.Set(callback);
    if (!send() && callback) {
        ReplyNotConnected(callback);
    }
}

// One callback per service id: registers a non-empty callback under the request's sid, then sends, or else
// answers locally through what the table holds for sid (which may be an older callback). The table stays
// locked throughout, as it does while the dispatcher looks an answer up and calls it.
template <class F, class Request, class Send>
void Park(SidTable<F>& table, const Request& request, F callback, Send send) {
    std::lock_guard<std::mutex> lock(table.mutex);
    if (callback) {
        table.entries[request.sid()] = std::move(callback);
    }
    if (send()) {
        return;
    }
    auto it = table.entries.find(request.sid());
    if (it != table.entries.end()) {
        F copy = it->second;
        ReplyNotConnected(copy);
    }
}

// A request kind: the envelope field it fills and where its callback waits.
template <class Request, class Pending>
struct RequestKind {
    Request* (CommandOps::*field)();
    Pending PendingCallbacks::*pending;
};
template <class Request, class Pending>
RequestKind(Request* (CommandOps::*)(), Pending PendingCallbacks::*) -> RequestKind<Request, Pending>;

// One row per request kind.
constexpr RequestKind kAccountInfo{&CommandOps::mutable_account_info_request, &PendingCallbacks::accountInfo};
constexpr RequestKind kLogin{&CommandOps::mutable_login_request, &PendingCallbacks::login};
constexpr RequestKind kLogout{&CommandOps::mutable_logout_request, &PendingCallbacks::logout};
constexpr RequestKind kUserInfo{&CommandOps::mutable_user_info_request, &PendingCallbacks::userInfo};
constexpr RequestKind kAuthInfo{&CommandOps::mutable_auth_info_request, &PendingCallbacks::authInfo};
constexpr RequestKind kRefreshAuthInfo{&CommandOps::mutable_refresh_auth_info_request,
                                       &PendingCallbacks::refreshAuthInfo};
constexpr RequestKind kSetAccountInfo{&CommandOps::mutable_set_account_info_request,
                                      &PendingCallbacks::setAccountInfo};
constexpr RequestKind kServiceToken{&CommandOps::mutable_servic_token_request,
                                    &PendingCallbacks::serviceTokens};
constexpr RequestKind kRefreshServiceToken{&CommandOps::mutable_refresh_servic_token_request,
                                           &PendingCallbacks::refreshServiceTokens};
constexpr RequestKind kRefreshByUrl{&CommandOps::mutable_refresh_service_token_by_url_req,
                                    &PendingCallbacks::refreshByUrl};
constexpr RequestKind kLogonInfo{&CommandOps::mutable_logon_info_request, &PendingCallbacks::logonInfo};
constexpr RequestKind kCUserIdInfo{&CommandOps::mutable_cuser_id_info_request,
                                   &PendingCallbacks::cuserIdInfo};
constexpr RequestKind kSecurityInfo{&CommandOps::mutable_security_info_request,
                                    &PendingCallbacks::securityInfo};

// Fills shared by several requests.
auto CallerAndExtended(int32_t callerId, bool extended) {
    return [=](auto& request) {
        request.set_caller_id(callerId);
        request.set_extended(extended);
    };
}

auto ServiceTokenFields(int32_t callerId, const std::string& sid, const std::string& domain,
                        const std::string& followup, const std::string& redirectUri) {
    return [=, &sid, &domain, &followup, &redirectUri](auto& request) {
        request.set_caller_id(callerId);
        request.set_sid(sid);
        request.set_domain(domain);
        request.set_followup(followup);
        request.set_redirect_uri(redirectUri);
    };
}

}  // namespace

template <class Kind, class Callback, class Fill>
void SSOClient::Request(const Kind& kind, Callback callback, Fill fill) {
    CommandOps command;
    auto& request = *(command.*kind.field)();
    fill(request);
    Park(mPending.*kind.pending, request, std::move(callback), [&] { return SendCommand(command); });
}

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
    mPending.connection.Set(std::move(onConnection));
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
    Request(kAccountInfo, std::move(callback), CallerAndExtended(GetCallerId(), true));
}

void SSOClient::Login(AccountInfoCallback callback) {
    Request(kLogin, std::move(callback), CallerAndExtended(GetCallerId(), false));
}

void SSOClient::LoginEx(AccountInfoCallback callback) {
    Request(kLogin, std::move(callback), CallerAndExtended(GetCallerId(), true));
}

void SSOClient::Logout(AccountInfoCallback callback) {
    Request(kLogout, std::move(callback), CallerAndExtended(GetCallerId(), false));
}

void SSOClient::LogoutEx(AccountInfoCallback callback) {
    Request(kLogout, std::move(callback), CallerAndExtended(GetCallerId(), true));
}

void SSOClient::GetUserInfo(bool flag, UserInfoCallback callback) {
    Request(kUserInfo, std::move(callback), [&](auto& request) {
        request.set_caller_id(static_cast<uint32_t>(GetCallerId()));
        request.set_user_flag(flag);
    });
}

void SSOClient::GetUserInfoWithServiceToken(UserInfoCallback callback, const std::string& sid,
                                            const std::string& domain, const std::string& followup,
                                            const std::string& redirectUri) {
    Request(kUserInfo, std::move(callback), [&](auto& request) {
        request.set_caller_id(static_cast<uint32_t>(GetCallerId()));
        request.set_with_service_token(true);
        request.set_sid(sid);
        request.set_domain(domain);
        request.set_followup(followup);
        request.set_redirect_uri(redirectUri);
    });
}

void SSOClient::GetAuthInfo(AuthInfoCallback callback, uint32_t callerId, const std::string& sid,
                            const std::string& clientId, const std::string& clientSecret, bool flag,
                            const std::string& scope, const std::string& pt) {
    Request(kAuthInfo, std::move(callback), [&](auto& request) {
        request.set_caller_id(callerId);
        request.set_by_sid(true);
        request.set_sid(sid);
        request.set_client_id(clientId);
        request.set_client_secret(clientSecret);
        request.set_scope(scope);
        request.set_pt(pt);
        request.set_auth_flag(flag);
    });
}

void SSOClient::GetBusinessAuthInfo(const std::string& business,
                                    const std::map<std::string, std::string>& params,
                                    AuthInfoCallback callback) {
    Request(kAuthInfo, std::move(callback), [&](auto& request) {
        request.set_caller_id(static_cast<uint32_t>(GetCallerId()));
        request.set_business(business);
        for (const auto& [key, value] : params) {
            auto* param = request.add_params();
            param->set_key(key);
            param->set_val(value);
        }
    });
}

void SSOClient::RefreshAuthInfo(AuthInfoCallback callback, const std::string& sid,
                                const std::string& clientId, const std::string& clientSecret,
                                const std::string& redirectUri, const std::string& pt) {
    Request(kRefreshAuthInfo, std::move(callback), [&](auto& request) {
        request.set_caller_id(static_cast<uint32_t>(GetCallerId()));
        request.set_by_sid(true);
        request.set_sid(sid);
        request.set_client_id(clientId);
        request.set_client_secret(clientSecret);
        request.set_redirect_uri(redirectUri);
        request.set_pt(pt);
    });
}

void SSOClient::RefreshBusinessAuthInfo(const std::string& business, const std::string& refreshToken,
                                        AuthInfoCallback callback) {
    Request(kRefreshAuthInfo, std::move(callback), [&](auto& request) {
        request.set_caller_id(static_cast<uint32_t>(GetCallerId()));
        request.set_business(business);
        request.set_refresh_token(refreshToken);
    });
}

void SSOClient::SetAccountInfo(const AccountInfo& record, uint32_t callerId, FlagCallback callback) {
    Request(kSetAccountInfo, std::move(callback), [&](auto& request) {
        request.set_caller_id(callerId);
        request.set_token(WideToUtf8(record.token));
        request.set_user_id(WideToUtf8(record.user_id));
        request.set_cuser_id(WideToUtf8(record.cuser_id));
    });
}

void SSOClient::Elevation(const char16_t* text) {
    // The one request without an answer, so without a callback to park.
    CommandOps command;
    command.mutable_elevation_request()->set_arg(WideToUtf8(text));
    SendCommand(command);
}

void SSOClient::GetServiceToken(const std::string& sid, ServiceInfoCallback callback,
                                const std::string& domain, const std::string& followup,
                                const std::string& redirectUri) {
    Request(kServiceToken, std::move(callback),
            ServiceTokenFields(GetCallerId(), sid, domain, followup, redirectUri));
}

void SSOClient::RefreshServiceToken(const std::string& sid, ServiceInfoCallback callback,
                                    const std::string& domain, const std::string& followup,
                                    const std::string& redirectUri) {
    Request(kRefreshServiceToken, std::move(callback),
            ServiceTokenFields(GetCallerId(), sid, domain, followup, redirectUri));
}

void SSOClient::RefreshServiceTokenByUrl(AccountInfoCallback callback, const std::string& sid,
                                         const std::string& url) {
    Request(kRefreshByUrl, std::move(callback), [&](auto& request) {
        request.set_caller_id(GetCallerId());
        request.set_sid(sid);
        request.set_url(url);
    });
}

void SSOClient::GetLogonInfo(LogonInfoCallback callback) {
    Request(kLogonInfo, std::move(callback), [&](auto& request) { request.set_caller_id(GetCallerId()); });
}

void SSOClient::GetCUserIdInfo(CUserIdCallback callback) {
    Request(kCUserIdInfo, std::move(callback), [&](auto& request) { request.set_caller_id(GetCallerId()); });
}

void SSOClient::GetSecurityInfo(const std::string& sid, ServiceInfoCallback callback) {
    Request(kSecurityInfo, std::move(callback), [&](auto& request) {
        request.set_caller_id(GetCallerId());
        request.set_sid(sid);
    });
}

}  // namespace sso
