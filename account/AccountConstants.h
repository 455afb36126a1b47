// Names and paths of the account service, kept beside the client that talks to it. Nothing in this module
// reads them; they document what the service stores and serves. The web service's host is a deployment
// setting, so its base address is not built in here: each path below is relative to "https://<account
// host>/".
#pragma once

namespace sso {

// Record names of the account service (wide texts, as the service keeps them).
inline constexpr const char16_t* kPassTokenName = u"pass_token";
inline constexpr const char16_t* kUserIdName = u"user_id";
inline constexpr const char16_t* kCUserIdName = u"cuser_id";
inline constexpr const char16_t* kCUserKeyName = u"cuser_key";
inline constexpr const char16_t* kWindowsUserName = u"windows_user_name";
inline constexpr const char16_t* kLocalTokenTimestampName = u"local_token_timestamp";
inline constexpr const char16_t* kServiceTokenName = u"service_token";
inline constexpr const char16_t* kNicknameName = u"nickname";
inline constexpr const char16_t* kIconName = u"icon";
inline constexpr const char16_t* kAuthTokenName = u"auth_token";
inline constexpr const char16_t* kAuthRefreshTokenName = u"auth_refresh_token";
inline constexpr const char16_t* kLocalTokenName = u"local_token";

// Where the service keeps its records.
inline constexpr const char16_t* kAccountRegistryPath = u"Software\\QO\\Account";

// Paths of the account web service.
inline constexpr const char* kTokenRefreshPath = "tk/refresh";
inline constexpr const char* kTokenSavePath = "tk/save";
inline constexpr const char* kTokenGetPath = "tk/get";
inline constexpr const char* kSsoProfilePath = "sso/profile";
inline constexpr const char* kSsoConventTokenPath = "sso/convent/token";
inline constexpr const char* kSsoCrPath = "sso/c/r";
inline constexpr const char* kSsoLogoutPath = "sso/logout";

}  // namespace sso
