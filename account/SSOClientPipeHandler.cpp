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

template <class Response>
AuthInfo AuthInfoOf(const Response& r) {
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

// The table's entry for sid, called with the table locked; no entry, no call.
template <class F, class Record>
void CallTableEntry(SidTable<F>& table, const std::string& sid, const GetAccountInfoResult& result,
                    const Record& record) {
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.entries.find(sid);
    if (it == table.entries.end()) {
        return;
    }
    F copy = it->second;
    if (copy) {
        copy(result, std::u16string(), record);
    }
}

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
    const std::u16string detail;
    switch (command.command_case()) {
        case CommandOps::kAccountInfoResponse: {
            const auto& r = command.account_info_response();
            AccountInfo info;
            info.token = Utf8ToWide(r.token());
            info.user_id = Utf8ToWide(r.use_id());
            if (auto cb = owner->mAccountInfoCallback.Get()) {
                cb(ResultOf(r.base()), detail, info);
            }
            break;
        }
        case CommandOps::kLoginResponse: {
            const auto& r = command.login_response();
            const GetAccountInfoResult result = ResultOf(r.base());
            AccountInfo info;
            info.token = Utf8ToWide(r.token());
            if (auto cb = owner->mLoginCallback.Get()) {
                cb(result, detail, info);
            }
            if (auto notify = owner->mLoginNotification.Get()) {
                notify(r.base().error_code() == 0);
            }
            break;
        }
        case CommandOps::kUserInfoResponse: {
            const auto& r = command.user_info_response();
            UserInfo info;
            info.nick_name = r.nick_name();
            info.id = r.id();
            info.icon = r.icon();
            info.service_token = r.service_token();
            if (auto cb = owner->mUserInfoCallback.Get()) {
                cb(ResultOf(r.base()), detail, info);
            }
            break;
        }
        case CommandOps::kAuthInfoResponse: {
            const auto& r = command.auth_info_response();
            if (auto cb = owner->mAuthInfoCallback.Get()) {
                cb(ResultOf(r.base()), detail, AuthInfoOf(r));
            }
            break;
        }
        case CommandOps::kRefreshAuthInfoResponse: {
            const auto& r = command.refresh_auth_info_response();
            if (auto cb = owner->mRefreshAuthInfoCallback.Get()) {
                cb(ResultOf(r.base()), detail, AuthInfoOf(r));
            }
            break;
        }
        case CommandOps::kLogoutResponse: {
            const auto& r = command.logout_response();
            if (auto cb = owner->mLogoutCallback.Get()) {
                cb(ResultOf(r.base()), detail, AccountInfo());
            }
            if (auto notify = owner->mLogoutNotification.Get()) {
                notify(r.base().error_code() == 0);
            }
            break;
        }
        case CommandOps::kSetAccountInfoResponse: {
            if (auto cb = owner->mSetAccountInfoCallback.Get()) {
                cb(command.set_account_info_response().base().error_code() == 0);
            }
            break;
        }
        case CommandOps::kServicTokenResponse: {
            const auto& r = command.servic_token_response();
            CallTableEntry(owner->mServiceTokens, r.sid(), ResultOf(r.base()),
                           ServiceInfo{r.sid(), r.service_token()});
            break;
        }
        case CommandOps::kRefreshServicTokenResponse: {
            const auto& r = command.refresh_servic_token_response();
            CallTableEntry(owner->mRefreshServiceTokens, r.sid(), ResultOf(r.base()),
                           ServiceInfo{r.sid(), r.service_token()});
            break;
        }
        case CommandOps::kLogonInfoResponse: {
            const auto& r = command.logon_info_response();
            if (auto cb = owner->mLogonInfoCallback.Get()) {
                cb(ResultOf(r.base()), detail, r.logged_on());
            }
            break;
        }
        case CommandOps::kCuserIdInfoResponse: {
            const auto& r = command.cuser_id_info_response();
            const GetAccountInfoResult result = ResultOf(r.base());
            if (auto cb = owner->mCUserIdCallback.Get()) {
                cb(result, detail, Succeeded(result) ? r.cuserid() : std::string());
            }
            break;
        }
        case CommandOps::kSecurityInfoResponse: {
            const auto& r = command.security_info_response();
            const GetAccountInfoResult result = ResultOf(r.base());
            if (auto cb = owner->mSecurityInfoCallback.Get()) {
                cb(result, detail, Succeeded(result) ? ServiceInfo{r.sid(), r.security()} : ServiceInfo());
            }
            break;
        }
        case CommandOps::kRefreshServiceTokenByUrlResponse: {
            const auto& r = command.refresh_service_token_by_url_response();
            AccountInfo info;
            info.cuser_id = Utf8ToWide(r.cuser_id());
            info.service_token = Utf8ToWide(r.service_token());
            info.sid = Utf8ToWide(r.sid());
            info.ssecurity = Utf8ToWide(r.ssecurity());
            info.nonce = Utf8ToWide(r.nonce());
            for (const auto& item : r.items()) {
                info.items[Utf8ToWide(item.name())] = Utf8ToWide(item.value());
            }
            CallTableEntry(owner->mRefreshByUrl, r.sid(), ResultOf(r.base()), info);
            break;
        }
        default:
            break;  // no case, or a request case: not for us
    }
}

void SSOClientPipeHandler::OnConnected(IIPC* /*channel*/) {
    SSOClient* owner = mOwner.load();
    if (owner == nullptr) {
        return;
    }
    if (auto cb = owner->mConnectionCallback.Get()) {
        cb(true);
    }
}

void SSOClientPipeHandler::OnDisconnected(IIPC* /*channel*/) {
    SSOClient* owner = mOwner.load();
    if (owner != nullptr) {
        if (auto cb = owner->mConnectionCallback.Get()) {
            cb(false);
        }
    }
    // The connector already cleared the failed channel, so requests from here on get their local replies.
    if (ClientPipeConnector* connector = GetConnector()) {
        connector->StartConnectThread();
    }
}

}  // namespace sso
