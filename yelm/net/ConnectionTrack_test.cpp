#include "yelm/net/ConnectionTrack.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/base/YelmConfig.h"
#include "yelm/core/TrackNames.h"

namespace yelm {
namespace {

constexpr int64_t kNowMs = 1700000000123;

// The finished records a connection's life leaves, in the order the tracking store lists them.
struct Life {
    const char* name;
    std::function<void(ConnectionTrack&)> events;
    // Per finished record: request-id prefix, "sdk.connect.result" ("" when absent), error message.
    std::vector<std::vector<std::string>> records;
};

std::vector<std::vector<std::string>> finishedRecords(TrackInfo& info) {
    Json::Value upload;
    EXPECT_TRUE(TextUtils::text2json(info.collectFinished(true), upload));
    std::vector<std::vector<std::string>> out;
    for (const Json::Value& record : upload[TrackNames::DATA]) {
        const std::string id = record[TrackNames::REQUEST_ID].asString();
        out.push_back({id.substr(0, id.find_last_of('_') + 1), record[TrackNames::CONNECT_RESULT].asString(),
                       record[TrackNames::CONNECT_ERROR_MSG].asString()});
    }
    return out;
}

TEST(ConnectionTrackTest, EachLifeLeavesItsRecords) {
    const auto uuid = [] { return std::string("u"); };
    const auto wifi = [] { return 3; };
    const Life lives[] = {
        {"usable at once (wss)",
         [&](ConnectionTrack& t) {
             t.attemptStarted(uuid, wifi);
             t.upgradeStarted();
             t.connectStepStarted("wss://h/ws");
             t.established(false);
             t.attemptEnded();
         },
         {{"ws_connect_" + std::to_string(kNowMs) + "_", "success", ""}}},
        {"refused upgrade",
         [&](ConnectionTrack& t) {
             t.attemptStarted(uuid, wifi);
             t.connectStepStarted("ws://h/ws");
             t.refused(401, "HS: ws upgrade unauthorized");
             t.attemptEnded();
         },
         {{"ws_connect_" + std::to_string(kNowMs) + "_", "failed", "HS: ws upgrade unauthorized"}}},
        {"no token",
         [&](ConnectionTrack& t) {
             t.attemptStarted(uuid, wifi);
             t.tokenFailed([] { return std::shared_ptr<YelmError>(); });
         },
         {{"ws_connect_" + std::to_string(kNowMs) + "_", "failed", "sdk get auth header failed"}}},
        {"set-up failed before the library took it",
         [&](ConnectionTrack& t) {
             t.attemptStarted(uuid, wifi);
             t.setUpFailed("lws_create_context failed!");
             t.notStarted();
             t.attemptEnded();
         },
         {{"ws_connect_" + std::to_string(kNowMs) + "_", "failed", "lws_create_context failed!"}}},
        {"plain ws: the challenge finishes the record, a later close opens its own",
         [&](ConnectionTrack& t) {
             t.attemptStarted(uuid, wifi);
             t.established(true);
             t.challengeReceived("c1");
             t.challengeAcked();
             t.handshakeFinished();
             t.closed(0, "gone");
         },
         {{"ws_close_", "",
           "gone, mConnectionInfo:connectionChallengeId:c1, connect timestamp:" + std::to_string(kNowMs)},
          {"ws_connect_" + std::to_string(kNowMs) + "_", "success", ""}}},
        {"destroyed before any error was named",
         [&](ConnectionTrack& t) {
             t.attemptStarted(uuid, wifi);
             t.connectionDestroyed();
             t.attemptEnded();
         },
         {{"ws_connect_" + std::to_string(kNowMs) + "_", "", "LWS_CALLBACK_WSI_DESTROY"}}},
    };
    for (const Life& life : lives) {
        auto config = std::make_shared<YelmConfig>();
        auto info = std::make_shared<TrackInfo>(config, "did", 0);
        ConnectionTrack track(true, [] { return kNowMs; });
        track.useTrackInfo(info);
        life.events(track);
        EXPECT_EQ(finishedRecords(*info), life.records) << life.name;
    }
}

TEST(ConnectionTrackTest, OffWritesNothingAndAsksNothing) {
    auto info = std::make_shared<TrackInfo>(std::make_shared<YelmConfig>(), "did", 0);
    ConnectionTrack track(false, [] { return kNowMs; });
    track.useTrackInfo(info);
    EXPECT_FALSE(track.needsTrackInfo());
    const auto never = [] {
        ADD_FAILURE() << "asked while tracking is off";
        return std::string();
    };
    track.attemptStarted(never, [] { return 0; });
    track.refused(500, "x");
    track.closedByServer();
    track.closed(0, "y");
    EXPECT_TRUE(finishedRecords(*info).empty());
}

}  // namespace
}  // namespace yelm
