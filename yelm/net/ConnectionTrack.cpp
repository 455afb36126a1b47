#include "yelm/net/ConnectionTrack.h"

#include <utility>

#include "yelm/base/Logger.h"
#include "yelm/core/TrackNames.h"

namespace yelm {
namespace {

constexpr char kTag[] = "WsClient";
constexpr int32_t kDisconnectTypeByServer = 3;
constexpr int32_t kCloseCodeNormal = 1000;
constexpr char kRequestIdConnect[] = "ws_connect_";
constexpr char kRequestIdInitiatedClose[] = "ws_initiated_close_";
constexpr char kRequestIdClose[] = "ws_close_";

}  // namespace

ConnectionTrack::ConnectionTrack(bool enabled, std::function<int64_t()> nowMs)
    : mEnabled(enabled), mNowMs(std::move(nowMs)) {}

void ConnectionTrack::useTrackInfo(const std::shared_ptr<TrackInfo>& info) {
    if (!mInfo && mEnabled) {
        mInfo = info;
    }
}

void ConnectionTrack::newRecord(const std::string& requestId) {
    mRecord = mInfo ? mInfo->createTrackData(requestId) : nullptr;
}

void ConnectionTrack::attemptStarted(const std::function<std::string()>& uuid,
                                     const std::function<int32_t()>& wifiSignalLevel) {
    if (!mEnabled) {
        return;
    }
    newRecord(kRequestIdConnect + std::to_string(mNowMs()) + "_" + uuid());
    if (open()) {
        mRecord->setTimestamp(TrackNames::CONNECT_START, mNowMs());
        mRecord->set(TrackNames::NETWORK_WIFI_SIGNAL_LEVEL, wifiSignalLevel());
    }
}

void ConnectionTrack::tokenStep(const std::function<Json::Value()>& providerStep) {
    if (open()) {
        mRecord->addConnectProcess(providerStep());
    }
}

void ConnectionTrack::tokenFailed(const std::function<std::shared_ptr<YelmError>()>& lastError) {
    if (!open()) {
        return;
    }
    if (std::shared_ptr<YelmError> error = lastError()) {
        mRecord->set(TrackNames::CONNECT_ERROR_MSG, error->message);
        mRecord->set(TrackNames::CONNECT_ERROR_CODE, error->code);
    } else {
        mRecord->set(TrackNames::CONNECT_ERROR_MSG, "sdk get auth header failed");
    }
    mRecord->set(TrackNames::CONNECT_RESULT, TrackNames::RESULT_FAILED);
    mRecord->set(TrackNames::CONNECT_ERROR_STEP, TrackNames::STEP_GETTOKEN);
    mRecord->finish();
}

void ConnectionTrack::upgradeStarted() {
    if (open()) {
        mRecord->setTimestamp(TrackNames::CONNECT_WS_START, mNowMs());
    }
}

void ConnectionTrack::connectStepStarted(const std::string& url) {
    if (!mEnabled) {
        return;
    }
    mConnectStep = Json::Value(Json::objectValue);
    mConnectStep[TrackNames::TYPE] = TrackNames::STEP_CONNECT;
    mConnectStep[TrackNames::URL] = url;
}

void ConnectionTrack::setUpFailed(const std::string& message) {
    if (open()) {
        mRecord->set(TrackNames::CONNECT_ERROR_MSG, message);
    }
}

void ConnectionTrack::notStarted() {
    if (open()) {
        mRecord->set(TrackNames::CONNECT_ERROR_STEP, TrackNames::STEP_CONNECT);
        mRecord->set(TrackNames::CONNECT_RESULT, TrackNames::RESULT_FAILED);
    }
}

void ConnectionTrack::attemptEnded() {
    if (open()) {
        mRecord->finish();
    }
}

void ConnectionTrack::refused(int status, const std::string& message) {
    if (!open()) {
        return;
    }
    mRecord->set(TrackNames::CONNECT_RESULT, TrackNames::RESULT_FAILED);
    mRecord->set(TrackNames::CONNECT_ERROR_CODE, static_cast<int32_t>(status));
    mRecord->set(TrackNames::CONNECT_ERROR_MSG, message);
    mRecord->set(TrackNames::CONNECT_ERROR_STEP, TrackNames::STEP_CONNECT);
    mConnectStep[TrackNames::TIMESTAMP] = static_cast<Json::Int64>(mNowMs());
    mConnectStep[TrackNames::RESULT] = -1;
    mConnectStep[TrackNames::MSG] = message;
    mRecord->addConnectProcess(mConnectStep);
}

void ConnectionTrack::established(bool awaitsChallenge) {
    if (!open()) {
        return;
    }
    mConnectStep[TrackNames::TIMESTAMP] = static_cast<Json::Int64>(mNowMs());
    mConnectStep[TrackNames::RESULT] = 0;
    mRecord->addConnectProcess(mConnectStep);
    mRecord->set(TrackNames::CONNECT_RESULT, TrackNames::RESULT_SUCCESS);
    mRecord->setTimestamp(TrackNames::CONNECT_WS_FINISH, mNowMs());
    if (!awaitsChallenge) {
        mRecord->setTimestamp(TrackNames::CONNECT_FINISH, mNowMs());
        mRecord->finish();
    }
}

void ConnectionTrack::challengeReceived(const std::string& challengeId) {
    mConnectionInfo =
        "connectionChallengeId:" + challengeId + ", connect timestamp:" + std::to_string(mNowMs());
    if (open()) {
        mRecord->setTimestamp(TrackNames::CONNECT_WS_RECV_CHALLENGE, mNowMs());
    }
}

void ConnectionTrack::challengeAcked() {
    if (open()) {
        mRecord->setTimestamp(TrackNames::CONNECT_WS_SEND_CHALLENGE_ACK, mNowMs());
    }
}

void ConnectionTrack::handshakeFinished() {
    if (open()) {
        mRecord->setTimestamp(TrackNames::CONNECT_FINISH, mNowMs());
        mRecord->finish();
    }
}

void ConnectionTrack::connectionDestroyed() {
    if (!open() || mRecord->isFinished()) {
        return;
    }
    std::string message;
    mRecord->get(TrackNames::CONNECT_ERROR_MSG, message);
    if (message.empty()) {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "LWS_CALLBACK_WSI_DESTROY: error message is not set!");
        mRecord->set(TrackNames::CONNECT_ERROR_MSG, "LWS_CALLBACK_WSI_DESTROY");
    } else {
        Logger::log(Logger::DEBUG_LEVEL, kTag, "LWS_CALLBACK_WSI_DESTROY: error message is set: %s!",
                    message.c_str());
    }
}

void ConnectionTrack::closedByServer() {
    if (!mEnabled) {
        return;
    }
    newRecord(kRequestIdInitiatedClose + std::to_string(mNowMs()));
    if (open()) {
        mRecord->set(TrackNames::DISCONNECT_TYPE, kDisconnectTypeByServer);
        mRecord->set(TrackNames::CONNECT_ERROR_CODE, kCloseCodeNormal);
        mRecord->set(TrackNames::CONNECT_ERROR_MSG,
                     "disconnect by server, mConnectionInfo=" + mConnectionInfo);
        mRecord->setTimestamp(TrackNames::DISCONNECT, mNowMs());
    }
}

void ConnectionTrack::closed(int status, const std::string& text) {
    if (mEnabled) {
        if (!open() || mRecord->isFinished()) {
            Logger::log(Logger::DEBUG_LEVEL, kTag,
                        "wsCallback: not close by server, create new track data\n");
            newRecord(kRequestIdClose + std::to_string(mNowMs()));
        }
        if (open()) {
            mRecord->set(TrackNames::CONNECT_ERROR_CODE, static_cast<int32_t>(status));
            mRecord->setTimestamp(TrackNames::DISCONNECT, mNowMs());
            mRecord->set(TrackNames::CONNECT_ERROR_MSG, text + ", mConnectionInfo:" + mConnectionInfo);
        }
    }
    mConnectionInfo.clear();
}

}  // namespace yelm
