// The records and callback kinds of the account client: what every request's callback receives.
//
// Texts: AccountInfo holds wide texts (UTF-16), converted from the service's UTF-8; UserInfo, AuthInfo and
// ServiceInfo keep the service's UTF-8 texts as received. The detail text handed beside every result is
// always empty.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace sso {

// The result header of every request callback. Both numbers 0 is success. The service's error: failed 1 and
// code = its error code. The pipe not connected: failed 0 and code 1, so a caller must look at both.
struct GetAccountInfoResult {
    int32_t failed = 0;
    int32_t code = 0;
    std::string message;  // always empty
};

// Result code of the local reply made while the account pipe is not connected.
constexpr int32_t kNotConnectedCode = 1;

struct AccountInfo {
    std::u16string token;
    std::u16string user_id;
    std::u16string cuser_id;
    // Members 4 to 7 and 10 exist in the record but nothing in this module fills them; they travel empty.
    std::u16string reserved_text1;
    std::u16string reserved_text2;
    std::u16string reserved_text3;
    int64_t reserved_number = 0;
    std::u16string service_token;
    std::u16string sid;
    std::u16string reserved_text4;
    std::u16string ssecurity;
    std::u16string nonce;
    std::map<std::u16string, std::u16string> items;
};

struct UserInfo {
    std::string nick_name;
    std::string id;
    std::string icon;
    std::string reserved_text;  // filled by nothing
    std::string service_token;
    std::map<std::string, std::string> reserved_map;  // filled by nothing
};

struct AuthInfo {
    std::string access_token;  // a credential: never log it
    std::string refresh_token;
    std::string scope;
    std::string mac_key;
    std::string mac_algorithm;
    std::string open_id;
    int32_t expires_in = 0;  // seconds; the low 32 bits of the service's 64-bit value
    std::string device_id;
};

// Also the security-info answer, with the security value in service_token.
struct ServiceInfo {
    std::string sid;
    std::string service_token;
};

using AccountInfoCallback =
    std::function<void(const GetAccountInfoResult&, const std::u16string& detail, const AccountInfo&)>;
using UserInfoCallback =
    std::function<void(const GetAccountInfoResult&, const std::u16string& detail, const UserInfo&)>;
using AuthInfoCallback =
    std::function<void(const GetAccountInfoResult&, const std::u16string& detail, AuthInfo)>;
using ServiceInfoCallback =
    std::function<void(const GetAccountInfoResult&, const std::u16string& detail, ServiceInfo)>;
using LogonInfoCallback =
    std::function<void(const GetAccountInfoResult&, const std::u16string& detail, bool loggedOn)>;
using CUserIdCallback =
    std::function<void(const GetAccountInfoResult&, const std::u16string& detail, std::string cuserId)>;
using FlagCallback = std::function<void(bool)>;

}  // namespace sso
