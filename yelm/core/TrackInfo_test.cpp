/*
 * Checks how records are made, replaced, counted and collected, and what an upload carries around
 * them. Each test builds its own TrackInfo straight from a configuration, so no engine is needed.
 * Exact texts are compared where the layout matters; elsewhere the upload is parsed back and
 * single members are read. The last test runs writers and a collector at once and counts the
 * records that come out.
 */
#include "yelm/core/TrackInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/core/TestLogCapture.h"

namespace yelm {
namespace {

// Sets only the client id; whatever else the constructor reads comes from the YelmConfig itself or
// from the constructor's fallbacks.
std::shared_ptr<YelmConfig> makeConfig() {
    auto config = std::make_shared<YelmConfig>();
    config->setString(YelmConfig::Auth::CLIENT_ID, "client-1");
    return config;
}

// EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion cannot stand in a function that
// returns a value. The text is printed when parsing fails.
Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(TextUtils::parseJson(text, value)) << text;
    return value;
}

TEST(TrackInfoTest, UploadWithoutFinishedRecordsIsTheCommonDocumentAndKeepsOpenRecords) {
    TrackInfo info(makeConfig(), "device-1", 1);
    info.createTrackData("open");
    // The "sdk.vad.type" of 1 comes from the fresh YelmConfig: the constructor's own fallback
    // would give 0.
    EXPECT_EQ(info.collectFinished(false),
              R"({"app_id":"client-1","data":[],"did":"device-1","env":{"authmode":1,"cloud":"production",)"
              R"("log.version":"3.0","sdk.type":"cpp","sdk.vad.type":1,"sdk.version":"2.0.63"}})");
    EXPECT_NE(info.getTrackData("open"), nullptr);
    EXPECT_EQ(info.getFinishedCount(), 0);
}

TEST(TrackInfoTest, CollectMovesFinishedRecordsInIdOrderAndLeavesOpenOnes) {
    TrackInfo info(makeConfig(), "device-1", 1);
    info.createTrackData("b")->finish();
    info.createTrackData("open");
    info.createTrackData("a")->finish();
    info.createTrackData("B")->finish();  // byte order: "B" before "a"
    EXPECT_EQ(info.getFinishedCount(), 3);

    const std::string upload = info.collectFinished(false);
    EXPECT_EQ(upload,
              std::string(R"({"app_id":"client-1","data":[)") +
                  R"({"request.id":"B","type":"client.perf.log.keep-alive"},)" +
                  R"({"request.id":"a","type":"client.perf.log.keep-alive"},)" +
                  R"({"request.id":"b","type":"client.perf.log.keep-alive"}],)" +
                  R"("did":"device-1","env":{"authmode":1,"cloud":"production","log.version":"3.0",)" +
                  R"("sdk.type":"cpp","sdk.vad.type":1,"sdk.version":"2.0.63"}})");
    EXPECT_EQ(info.getTrackData("a"), nullptr);
    EXPECT_NE(info.getTrackData("open"), nullptr);
    EXPECT_EQ(info.getFinishedCount(), 0);

    // The next upload carries only what was finished since.
    EXPECT_EQ(parse(info.collectFinished(false))["data"].size(), 0u);
    // With `finishAll` the open record is sealed and collected too, so one document comes out and
    // the id is no longer held.
    const Json::Value all = parse(info.collectFinished(true));
    ASSERT_EQ(all["data"].size(), 1u);
    EXPECT_EQ(all["data"][0]["request.id"].asString(), "open");
    EXPECT_EQ(info.getTrackData("open"), nullptr);
}

TEST(TrackInfoTest, CreatingUnderAUsedIdReplacesTheRecord) {
    TrackInfo info(makeConfig(), "device-1", 1);
    std::shared_ptr<TrackData> old = info.createTrackData("id");
    std::shared_ptr<TrackData> fresh = info.createTrackData("id");
    EXPECT_NE(old, fresh);
    EXPECT_EQ(info.getTrackData("id"), fresh);
    old->set("lost", "value");  // a writer that kept the old record writes where nothing is uploaded
    old->finish();
    // Finishing the replaced record counts nothing, as the map now holds only the fresh one, which
    // is still open.
    EXPECT_EQ(info.getFinishedCount(), 0);
    const Json::Value upload = parse(info.collectFinished(true));
    ASSERT_EQ(upload["data"].size(), 1u);
    EXPECT_FALSE(upload["data"][0].isMember("lost"));
}

TEST(TrackInfoTest, TheRecordLimitOnlyLogs) {
    testing::TestLogCapture log;
    auto config = makeConfig();
    TrackInfo info(config, "device-1", 1);
    for (int i = 0; i < 8; ++i) {
        info.createTrackData("r" + std::to_string(i));
    }
    // The count includes the record just made: r0 to r6 log nothing, r7 logs 8/8.
    EXPECT_TRUE(log.contains("createTrackData: reach max track data num:8/8"));
    EXPECT_FALSE(log.contains("9/8"));
    info.createTrackData("r8");
    EXPECT_TRUE(log.contains("createTrackData: reach max track data num:9/8"));
    // All nine come out, so passing the limit dropped none; this also empties the map for the next
    // step.
    EXPECT_EQ(parse(info.collectFinished(true))["data"].size(), 9u);

    config->setInt(YelmConfig::Track::MAX_TRACK_DATA_NUM, 2);  // read at every creation
    // x gives a count of 1, below the new limit of 2, and stays silent; y brings 2/2.
    info.createTrackData("x");
    info.createTrackData("y");
    EXPECT_TRUE(log.contains("createTrackData: reach max track data num:2/2"));
}

TEST(TrackInfoTest, CommonDocumentFollowsTheConfiguration) {
    struct Case {
        int env;
        const char* clientVersion;  // null: key not set
        const char* expectedCloud;  // null: no member
        bool expectVersion;
    };
    // The values 0 to 3 have a cloud name, 5 and -1 have none. The empty version in the second
    // case must act like a missing one.
    const Case cases[] = {
        {0, nullptr, "production", false},   {1, "", "preview", false}, {2, "1.2.3", "staging", true},
        {3, nullptr, "preview4test", false}, {5, "9", nullptr, true},   {-1, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        // A new capture for each case, so a version line from an earlier case cannot satisfy the
        // check.
        testing::TestLogCapture log;
        auto config = std::make_shared<YelmConfig>();
        config->setInt(YelmConfig::Yelm::ENV, c.env);
        config->setInt(YelmConfig::Asr::VAD_TYPE, 2);
        if (c.clientVersion != nullptr) {
            config->setString(YelmConfig::Yelm::CLIENT_VERSION, c.clientVersion);
        }
        TrackInfo info(config, "d", 5);
        const Json::Value upload = parse(info.collectFinished(false));
        const Json::Value& env = upload["env"];
        EXPECT_EQ(upload["app_id"].asString(), "");  // no "auth.client_id"
        EXPECT_EQ(upload["did"].asString(), "d");
        EXPECT_EQ(env["authmode"].asInt(), 5);
        EXPECT_EQ(env["sdk.vad.type"].asInt(), 2);
        EXPECT_EQ(env.isMember("cloud"), c.expectedCloud != nullptr);
        if (c.expectedCloud != nullptr) {
            EXPECT_EQ(env["cloud"].asString(), c.expectedCloud);
        }
        EXPECT_EQ(env.isMember("android.app.version"), c.expectVersion);
        if (c.expectVersion) {
            EXPECT_EQ(env["android.app.version"].asString(), c.clientVersion);
            EXPECT_TRUE(log.contains(std::string("app version is ") + c.clientVersion));
        }
        EXPECT_EQ(upload.getMemberNames().size(), 4u);  // app_id, data, did, env
    }
}

// Records written from several threads while another collects: every finished record is uploaded exactly
// once.
TEST(TrackInfoTest, ConcurrentWritersAndCollectorLoseNothing) {
    TrackInfo info(makeConfig(), "device-1", 1);
    constexpr int kWriters = 4;
    constexpr int kRecordsPerWriter = 200;
    std::atomic<int> writersDone{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&info, &writersDone, w]() {
            for (int i = 0; i < kRecordsPerWriter; ++i) {
                // The writer number and the index make each id unique, so no record replaces
                // another and the total can be exact.
                std::shared_ptr<TrackData> record =
                    info.createTrackData(std::to_string(w) + "-" + std::to_string(i));
                record->setTimestamp("t", i + 1);
                record->set("w", w);
                // Last of the calls: from here the collector may take the record, and later writes
                // would be refused.
                record->finish();
            }
            writersDone.fetch_add(1);
        });
    }
    int collected = 0;
    while (writersDone.load() < kWriters) {
        collected += static_cast<int>(parse(info.collectFinished(false))["data"].size());
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Records finished after the loop's last collection, but before the writers were seen to be
    // done, are still in the map; this pass adds them to reach 4 * 200 = 800.
    collected += static_cast<int>(parse(info.collectFinished(false))["data"].size());
    EXPECT_EQ(collected, kWriters * kRecordsPerWriter);
}

}  // namespace
}  // namespace yelm
