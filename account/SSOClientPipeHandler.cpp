#include "account/SSOClientPipeHandler.h"

#include <string>

#include "account/SSOClient.h"
#include "account/TextConversion.h"
#include "account/proto/kord.pb.h"

namespace sso {
namespace {

using kord::proto::CommandOps;

GetAccountInfoResult ResultOf(const kord::proto::BaseResponse& base) {
    GetAccountInfoResult result;
    if (base.error_code() != 0) {
        result.failed = 1;
        result.code = base.error_code();
    }
    return result;
}

bool Succeeded(const GetAccountInfoResult& result) {
    return result.failed == 0 && result.code == 0;
}

// The service sends 64 bits; callers get the low 32, read as signed.
int32_t Low32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

AccountInfo AccountInfoOf(const kord::proto::AccountInfoResponse& r, const GetAccountInfoResult& /*result*/) {
    AccountInfo info;
    info.token = Utf8ToWide(r.token());
    info.user_id = Utf8ToWide(r.use_id());
    return info;
}

AccountInfo LoginInfoOf(const kord::proto::LoginResponse& r, const GetAccountInfoResult& /*result*/) {
    AccountInfo info;
    info.token = Utf8ToWide(r.token());
    return info;
}

UserInfo UserInfoOf(const kord::proto::UserInfoResponse& r, const GetAccountInfoResult& /*result*/) {
    UserInfo info;
    info.nick_name = r.nick_name();
    info.id = r.id();
    info.icon = r.icon();
    info.service_token = r.service_token();
    return info;
}

template <class Response>
AuthInfo AuthInfoOf(const Response& r, const GetAccountInfoResult& /*result*/) {
    AuthInfo info;
    info.access_token = r.access_token();
    info.refresh_token = r.refresh_token();
    info.scope = r.scope();
    info.mac_key = r.mac_key();
    info.mac_algorithm = r.mac_algorithm();
    info.open_id = r.open_id();
    info.expires_in = Low32(r.expires_in());
    info.device_id = r.device_id();
    return info;
}

// An answer that carries nothing but its result.
template <class Record, class Response>
Record EmptyOf(const Response& /*r*/, const GetAccountInfoResult& /*result*/) {
    return Record();
}

template <class Response>
ServiceInfo ServiceTokenOf(const Response& r, const GetAccountInfoResult& /*result*/) {
    return ServiceInfo{r.sid(), r.service_token()};
}

bool LoggedOnOf(const kord::proto::LogonInfoResponse& r, const GetAccountInfoResult& /*result*/) {
    return r.logged_on();
}

std::string CUserIdOf(const kord::proto::CUserIdInfoResponse& r, const GetAccountInfoResult& result) {
    return Succeeded(result) ? r.cuserid() : std::string();
}

ServiceInfo SecurityOf(const kord::proto::SecurityInfoResponse& r, const GetAccountInfoResult& result) {
    return Succeeded(result) ? ServiceInfo{r.sid(), r.security()} : ServiceInfo();
}

AccountInfo RefreshByUrlOf(const kord::proto::RefreshServiceTokenByUrlResponse& r,
                           const GetAccountInfoResult& /*result*/) {
    AccountInfo info;
    info.cuser_id = Utf8ToWide(r.cuser_id());
    info.service_token = Utf8ToWide(r.service_token());
    info.sid = Utf8ToWide(r.sid());
    info.ssecurity = Utf8ToWide(r.ssecurity());
    info.nonce = Utf8ToWide(r.nonce());
    for (const auto& item : r.items()) {
        info.items[Utf8ToWide(item.name())] = Utf8ToWide(item.value());
    }
    return info;
}

// The call of each callback kind.
template <class F, class Record>
void Call(const F& callback, const GetAccountInfoResult& result, const Record& record) {
    callback(result, std::u16string(), record);
}
template <class Record>
void Call(const FlagCallback& callback, const GetAccountInfoResult& result, const Record& /*record*/) {
    callback(Succeeded(result));
}

// The latest callback of the kind, if any.
template <class F, class Response, class Record>
void Answer(CallbackSlot<F>& slot, const Response& /*r*/, const GetAccountInfoResult& result,
            const Record& record) {
    if (auto callback = slot.Get()) {
        Call(callback, result, record);
    }
}

// The table's entry for the answer's sid, called with the table locked; no entry, no call.
template <class F, class Response, class Record>
void Answer(SidTable<F>& table, const Response& r, const GetAccountInfoResult& result, const Record& record) {
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.entries.find(r.sid());
    if (it == table.entries.end()) {
        return;
    }
    F copy = it->second;
    if (copy) {
        Call(copy, result, record);
    }
}

// The one dispatch: the answer's record goes to the callback its request left, then to the notification the
// kind also raises (login and logout).
template <auto Field, auto Pending, auto RecordOf, auto Notification = nullptr>
void Deliver(PendingCallbacks& pending, const CommandOps& command) {
    const auto& r = (command.*Field)();
    const GetAccountInfoResult result = ResultOf(r.base());
    Answer(pending.*Pending, r, result, RecordOf(r, result));
    if constexpr (Notification != nullptr) {
        if (auto notify = (pending.*Notification).Get()) {
            notify(Succeeded(result));
        }
    }
}

using kord::proto::RefreshAuthInfoResponse;
using kord::proto::RefreshServicTokenResponse;
using kord::proto::ServicTokenResponse;

struct AnswerKind {
    CommandOps::CommandCase answer;
    void (*deliver)(PendingCallbacks&, const CommandOps&);
};

// One row per answer kind: its envelope case, the field it reads, where its callback waits and the record it
// becomes.
constexpr AnswerKind kAnswers[] = {
    {CommandOps::kAccountInfoResponse,
     Deliver<&CommandOps::account_info_response, &PendingCallbacks::accountInfo, AccountInfoOf>},
    {CommandOps::kLoginResponse, Deliver<&CommandOps::login_response, &PendingCallbacks::login, LoginInfoOf,
                                         &PendingCallbacks::loginNotification>},
    {CommandOps::kUserInfoResponse,
     Deliver<&CommandOps::user_info_response, &PendingCallbacks::userInfo, UserInfoOf>},
    {CommandOps::kAuthInfoResponse, Deliver<&CommandOps::auth_info_response, &PendingCallbacks::authInfo,
                                            AuthInfoOf<kord::proto::AuthInfoResponse>>},
    {CommandOps::kRefreshAuthInfoResponse,
     Deliver<&CommandOps::refresh_auth_info_response, &PendingCallbacks::refreshAuthInfo,
             AuthInfoOf<RefreshAuthInfoResponse>>},
    {CommandOps::kLogoutResponse,
     Deliver<&CommandOps::logout_response, &PendingCallbacks::logout,
             EmptyOf<AccountInfo, kord::proto::LogoutResponse>, &PendingCallbacks::logoutNotification>},
    {CommandOps::kSetAccountInfoResponse,
     Deliver<&CommandOps::set_account_info_response, &PendingCallbacks::setAccountInfo,
             EmptyOf<bool, kord::proto::SetAccountInfoResponse>>},
    {CommandOps::kServicTokenResponse,
     Deliver<&CommandOps::servic_token_response, &PendingCallbacks::serviceTokens,
             ServiceTokenOf<ServicTokenResponse>>},
    {CommandOps::kRefreshServicTokenResponse,
     Deliver<&CommandOps::refresh_servic_token_response, &PendingCallbacks::refreshServiceTokens,
             ServiceTokenOf<RefreshServicTokenResponse>>},
    {CommandOps::kLogonInfoResponse,
     Deliver<&CommandOps::logon_info_response, &PendingCallbacks::logonInfo, LoggedOnOf>},
    {CommandOps::kCuserIdInfoResponse,
     Deliver<&CommandOps::cuser_id_info_response, &PendingCallbacks::cuserIdInfo, CUserIdOf>},
    {CommandOps::kSecurityInfoResponse,
     Deliver<&CommandOps::security_info_response, &PendingCallbacks::securityInfo, SecurityOf>},
    {CommandOps::kRefreshServiceTokenByUrlResponse,
     Deliver<&CommandOps::refresh_service_token_by_url_response, &PendingCallbacks::refreshByUrl,
             RefreshByUrlOf>},
};

}  // namespace

void SSOClientPipeHandler::OnMessage(IIPC* /*channel*/, const uint8_t* data, uint32_t length) {
    SSOClient* owner = mOwner.load();
    if (owner == nullptr) {
        return;
    }
    CommandOps command;
    if (!command.ParseFromString(std::string(reinterpret_cast<const char*>(data), length))) {
        return;
    }
    for (const AnswerKind& kind : kAnswers) {
        if (kind.answer == command.command_case()) {
            kind.deliver(owner->mPending, command);
            return;
        }
    }
    // No case, or a request case: not for us.
}

void SSOClientPipeHandler::OnConnected(IIPC* /*channel*/) {
    SSOClient* owner = mOwner.load();
    if (owner == nullptr) {
        return;
    }
    if (auto cb = owner->mPending.connection.Get()) {
        cb(true);
    }
}

void SSOClientPipeHandler::OnDisconnected(IIPC* /*channel*/) {
    SSOClient* owner = mOwner.load();
    if (owner != nullptr) {
        if (auto cb = owner->mPending.connection.Get()) {
            cb(false);
        }
    }
    // The connector already cleared the failed channel, so requests from here on get their local replies.
    if (ClientPipeConnector* connector = GetConnector()) {
        connector->StartConnectThread();
    }
}

}  // namespace sso
