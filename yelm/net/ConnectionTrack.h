// The long connection's usage-tracking records, written at named events of its life. Each attempt opens a
// record ("ws_connect_..."); a close by the server opens one of its own ("ws_initiated_close_..."), and a
// close that finds the current record already finished opens another ("ws_close_..."). Every event is a
// no-op while tracking is off or no record is open, so the connection code never asks.
//
// The record names and the values written are the upload format (TrackNames.h).
//
// Thread safety: the long-connection thread only (the library's callbacks run on it); `useTrackInfo` before
// that thread starts.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "yelm/core/TrackData.h"
#include "yelm/core/TrackInfo.h"
#include "yelm/core/YelmError.h"

namespace yelm {

class ConnectionTrack {
  public:
    // `nowMs`: milliseconds since the Unix epoch, for every time stamp.
    ConnectionTrack(bool enabled, std::function<int64_t()> nowMs);

    // "track.enable" as configured.
    bool enabled() const { return mEnabled; }
    // Where records are made; kept from the first call that gives one. Null: no records.
    void useTrackInfo(const std::shared_ptr<TrackInfo>& info);
    bool needsTrackInfo() const { return mEnabled && !mInfo; }

    // ---- An attempt, in order.
    // Opens the attempt's record, named with a new `uuid` (asked only while tracking is on);
    // `wifiSignalLevel` is asked only when a record was opened.
    void attemptStarted(const std::function<std::string()>& uuid,
                        const std::function<int32_t()>& wifiSignalLevel);
    // The token provider's own step; asked only when a record is open.
    void tokenStep(const std::function<Json::Value()>& providerStep);
    // No authorisation value: the provider's last error, when it has one.
    void tokenFailed(const std::function<std::shared_ptr<YelmError>()>& lastError);
    // The WebSocket step starts.
    void upgradeStarted();
    // The connect step towards `url` starts (its connect-process entry is written when it ends).
    void connectStepStarted(const std::string& url);
    // Setting up the connection failed before the library took it; `message` names what failed.
    void setUpFailed(const std::string& message);
    // No connection was started at all.
    void notStarted();
    // The attempt's service loop ended (or never began).
    void attemptEnded();

    // ---- The library's reports.
    void refused(int status, const std::string& message);
    // Upgraded; `awaitsChallenge` (plain ws) leaves the record open for the challenge.
    void established(bool awaitsChallenge);
    void challengeReceived(const std::string& challengeId);
    void challengeAcked();
    void handshakeFinished();
    // The connection object is gone; an unfinished record without an error message gets one.
    void connectionDestroyed();
    // The server closed with the normal code.
    void closedByServer();
    void closed(int status, const std::string& text);

  private:
    bool open() const { return mRecord != nullptr; }
    void newRecord(const std::string& requestId);

    const bool mEnabled;
    const std::function<int64_t()> mNowMs;
    std::shared_ptr<TrackInfo> mInfo;
    std::shared_ptr<TrackData> mRecord;
    Json::Value mConnectStep;
    // The challenge of the current connection, for the close records.
    std::string mConnectionInfo;
};

}  // namespace yelm
