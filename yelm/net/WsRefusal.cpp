/*
 * Turns a failed connection attempt into a set of actions for the caller; nothing is cleared or
 * switched here. decide first sets the actions that follow from the status alone, then refines
 * them with the sub-code getSubErrorCode reads from the header, and last asks WssMode about
 * switching. clearAuthCache maps status and sub-code to the two key flags.
 */
#include "yelm/net/WsRefusal.h"

#include <json/json.h>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/core/YelmError.h"
#include "yelm/net/UrlUtils.h"
#include "yelm/net/WssMode.h"

namespace yelm {
namespace {

constexpr char kTag[] = "WsClient";

}  // namespace

int WsRefusal::getSubErrorCode(const std::string& headerValue) {
    std::string decoded;
    UrlUtils::decode(headerValue, decoded);
    Logger::log(Logger::DEBUG_LEVEL, kTag, "getSubErrorCode:decodeUrl:%s\n", decoded.c_str());
    // Stays -1 unless each check below passes, which keeps an unreadable header distinct from the
    // 0 that decide leaves when there is no header.
    int subCode = -1;
    Json::Value value;
    // The object checks come before each find, since jsoncpp rejects a member lookup on values
    // such as arrays or strings.
    if (TextUtils::text2json(decoded, value) && value.isObject()) {
        const Json::Value* status = value.find("status", "status" + 6);
        if (status && status->isObject()) {
            const Json::Value* code = status->find("code", "code" + 4);
            // A code written as a JSON string, such as "40110018", is not an integer and leaves
            // -1.
            if (code && code->isInt()) {
                subCode = code->asInt();
            }
        }
    }
    Logger::log(Logger::DEBUG_LEVEL, kTag, "getSubErrorCode:%d\n", subCode);
    return subCode;
}

// Flags are only ever raised, never lowered, so the caller must initialise them, and repeated
// calls add up.
void WsRefusal::clearAuthCache(int status, int subCode, bool& clearAes, bool& clearRsa) {
    if (status == kStatusUnauthorized) {
        if (subCode == ConnectionSubCode::AES_KEY_REFUSED) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "clearAuthCache: clear aes info\n");
            clearAes = true;
        } else if (subCode == ConnectionSubCode::RSA_KEY_REFUSED ||
                   subCode == ConnectionSubCode::RSA_KEY_INVALID) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "clearAuthCache: clear rsa info\n");
            clearRsa = true;
        } else {
            // An unknown sub-code does not tell which key was refused, so both go; -1 from an
            // unreadable header lands here too.
            Logger::log(Logger::DEBUG_LEVEL, kTag, "clearAuthCache: clear both aes and rsa info\n");
            clearAes = true;
            clearRsa = true;
        }
    } else if (status == kStatusServerError) {
        Logger::log(Logger::WARN_LEVEL, kTag, "clearAuthCache: clear both aes and rsa info\n");
        clearAes = true;
        clearRsa = true;
    }
}

WsRefusalActions WsRefusal::decide(int status, const char* libraryText, const std::string* wwwAuthenticate,
                                   bool liteCrypt, bool wssMode) {
    WsRefusalActions actions;
    if (status == kStatusUnauthorized) {
        actions.forceRefreshToken = true;
    } else if (status == kStatusServerError) {
        if (liteCrypt) {
            // Done before the header is looked at, so a 500 without one still drops both records.
            // With a header the call below repeats this harmlessly. A 401 has no such step and
            // drops no keys without a header.
            clearAuthCache(status, 0, actions.clearAes, actions.clearRsa);
        }
    } else {
        actions.discardDns = true;
    }
    // Replaces a null pointer, from which a std::string must not be built. With no header and wss
    // mode off, the message becomes "null,wss mode:0".
    const std::string text = libraryText ? std::string(libraryText) : std::string("null");
    actions.message = text;
    if (wwwAuthenticate) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "LWS_CALLBACK_CLIENT_CONNECTION_ERROR: %s=%s\n",
                    WWW_AUTHENTICATE_TOKEN, wwwAuthenticate->c_str());
        actions.message += ",";
        actions.message += WWW_AUTHENTICATE_TOKEN;
        actions.message += ",";
        actions.message += *wwwAuthenticate;
        actions.subCode = getSubErrorCode(*wwwAuthenticate);
        if (liteCrypt) {
            clearAuthCache(status, actions.subCode, actions.clearAes, actions.clearRsa);
        }
    }
    actions.message += ",wss mode:";
    actions.message += wssMode ? "1" : "0";
    if (!wssMode) {
        // Must run after the header is parsed, because it needs the sub-code. It gets the bare
        // library text, not the message with the header and mode appended.
        actions.switchToWss = WssMode::shouldSwitchToWss(status, text, actions.subCode);
    }
    return actions;
}

}  // namespace yelm
