#include "yelm/net/NetworkDetector.h"

#include <ctime>
#include <random>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/base/TimeUtils.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/net/CodecUtils.h"

namespace yelm {
namespace {

constexpr const char kTag[] = "NetworkD";
constexpr int kConfirmedCode = 200;

std::string jsonText(const Json::Value& value) {
    std::string text;
    TextUtils::json2text(value, text);
    return text;
}

// A member as text; anything but a string (or no member at all) reads as empty.
std::string stringMember(const Json::Value& root, const char* name) {
    if (!root.isObject()) {
        return std::string();
    }
    const Json::Value& value = root[name];
    return value.isString() ? value.asString() : std::string();
}

void crc32HexOf(const std::string& text, std::string& out) {
    CodecUtils::crc32Hex(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), out);
}

}  // namespace

std::map<std::string, std::string> NetworkDetector::probeHeaders() {
    std::map<std::string, std::string> headers;
    std::string date;
    TimeUtils::formatHttpDate(date);
    headers["Date"] = date;
    std::shared_ptr<const DeploymentSettings> settings = DeploymentSettings::current();
    if (settings) {
        for (const auto& credential : settings->probeHeaders()) {
            headers[credential.first] = credential.second;
        }
    }
    headers["Heartbeat-Client"] = std::to_string(kHeartbeatSeconds);
    return headers;
}

std::string NetworkDetector::ackText(int64_t id, const std::string& msg, const std::string& crc32) {
    // The cloud reads the members in this order, so the object is written by hand; each value is jsoncpp's.
    return "{\"type\":" + jsonText(Json::Value("ack")) + ",\"id\":" + jsonText(Json::Value(Json::Int64(id))) +
           ",\"msg\":" + jsonText(Json::Value(msg)) + ",\"crc32\":" + jsonText(Json::Value(crc32)) + "}";
}

NetworkDetector::NetworkDetector(const std::string& url) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "NetworkDetector\n");
    mHeaders = probeHeaders();
    mSocket = std::make_shared<WebSocket>(this, url, &mHeaders);
    mSocketForListener = mSocket.get();
    mSocket->connect();
}

NetworkDetector::~NetworkDetector() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "~NetworkDetector\n");
    mSocket.reset();
}

void NetworkDetector::release() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "release\n");
    mSocket->close();
}

void NetworkDetector::onMessage(std::shared_ptr<const std::string> message) {
    const std::string text = message ? *message : std::string();
    Logger::log(Logger::DEBUG_LEVEL, kTag, "onMessage: length=%d\n", static_cast<int>(text.size()));
    if (!mAckSent) {
        answerChallenge(text);
    } else {
        readConfirmation(text);
    }
}

void NetworkDetector::answerChallenge(const std::string& text) {
    Json::Value root;
    if (!TextUtils::parseJson(text, root)) {
        mSocketForListener->close();
        mFinished = true;
        return;
    }
    std::string expected;
    crc32HexOf(stringMember(root, "msg"), expected);
    if (expected != stringMember(root, "crc32")) {
        mSocketForListener->close();
        mFinished = true;
        Logger::log(Logger::ERROR_LEVEL, kTag, "onMessage: crc32 check failed\n");
        return;
    }
    std::string msg;
    CodecUtils::randomText(kAckMessageLength, msg);
    std::string crc;
    crc32HexOf(msg, crc);
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    int64_t id = static_cast<int64_t>(generator());
    mSocketForListener->sendText(ackText(id, msg, crc));
    mAckSent = true;
}

void NetworkDetector::readConfirmation(const std::string& text) {
    Json::Value root;
    if (TextUtils::parseJson(text, root)) {
        int code = 0;
        if (root.isObject()) {
            const Json::Value& status = root["status"];
            if (status.isObject() && status["code"].isInt()) {
                code = status["code"].asInt();
            }
        }
        Logger::log(Logger::INFO_LEVEL, kTag, "onMessage:code:%d\n", code);
        if (code == kConfirmedCode) {
            Logger::log(Logger::DEBUG_LEVEL, kTag, "onMessage: ack check ok\n");
            mSuccess = true;
        }
    } else {
        mFinished = true;
    }
    mSocketForListener->close();
}

void NetworkDetector::onBinary(std::shared_ptr<const std::vector<uint8_t>> /*message*/) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "onBinary");
    mSocketForListener->close();
    mFinished = true;
}

void NetworkDetector::onConnected(std::shared_ptr<std::map<std::string, std::string>> headers) {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "onConnected");
    mResponseCode = 101;
    if (headers) {
        for (const auto& header : *headers) {
            Logger::log(Logger::INFO_LEVEL, kTag, "onConnected:%s:%s\r\n", header.first.c_str(),
                        header.second.c_str());
        }
    }
}

void NetworkDetector::onConnectFailed(int32_t status,
                                      std::shared_ptr<std::map<std::string, std::string>> headers) {
    Logger::log(Logger::ERROR_LEVEL, kTag, "onConnectFailed, code=%d\n", status);
    mResponseCode = status;
    if (headers) {
        for (const auto& header : *headers) {
            Logger::log(Logger::ERROR_LEVEL, kTag, "onConnectFailed:%s:%s\r\n", header.first.c_str(),
                        header.second.c_str());
        }
    }
    mSocketForListener->close();
    mFinished = true;
}

void NetworkDetector::onClosed() {
    Logger::log(Logger::DEBUG_LEVEL, kTag, "onClosed\n");
    mFinished = true;
    mSocketForListener->close();
}

}  // namespace yelm
