/*
 * Checks a record's life from its first two members through writes and reads to the refusal of
 * writes after `finish`. The document tests finish the record first and then compare JSON text,
 * since `getData` is for finished records. JsonCpp keeps object members sorted by key, so the
 * expected texts list them in that order and not in the order of the calls.
 */
#include "yelm/core/TrackData.h"

#include <gtest/gtest.h>

#include <string>

#include "yelm/base/TextUtils.h"
#include "yelm/core/TestLogCapture.h"

namespace yelm {
namespace {

std::string textOf(const Json::Value& value) {
    std::string text;
    TextUtils::json2text(value, text);
    return text;
}

Json::Value step(const char* type, int status) {
    Json::Value value;
    value["type"] = type;
    value["status"] = status;
    return value;
}

TEST(TrackDataTest, NewRecordHoldsOnlyItsTypeAndRequestId) {
    TrackData record("req-1");
    record.finish();
    EXPECT_EQ(textOf(record.getData()), R"({"request.id":"req-1","type":"client.perf.log.keep-alive"})");
}

TEST(TrackDataTest, WritesBuildTheDocument) {
    TrackData record("r");
    record.set("request.cmd", "ASR");
    record.set("network.wifi.signal.level", 3);
    Json::Value result;
    result["code"] = 0;
    record.set("result", result);
    record.setTimestamp("a", 1700000000001LL);
    record.setTimestamp("b", 5);
    record.setTimestamp("a", 1700000000002LL);  // the later stamp wins
    record.addConnectProcess(Json::Value());    // ignored
    // Array elements keep the order of the calls, unlike object members, so "connect" stays before
    // "gettoken" in the expected text.
    record.addConnectProcess(step("connect", 101));
    record.addConnectProcess(step("gettoken", 200));
    record.finish();
    EXPECT_EQ(textOf(record.getData()),
              R"({"network.wifi.signal.level":3,"request.cmd":"ASR","request.id":"r","result":{"code":0},)"
              R"("sdk.connect.process":[{"status":101,"type":"connect"},{"status":200,"type":"gettoken"}],)"
              R"("timestamps":{"a":1700000000002,"b":5},"type":"client.perf.log.keep-alive"})");
}

TEST(TrackDataTest, ReadsAnswerZeroOrEmptyForWhatIsMissing) {
    TrackData record("r");
    EXPECT_EQ(record.getTimestamp("a"), 0);  // no "timestamps" at all
    record.setTimestamp("a", 7);
    EXPECT_EQ(record.getTimestamp("a"), 7);
    EXPECT_EQ(record.getTimestamp("b"), 0);

    // Filled beforehand, so that an `out` left untouched for a missing key would fail the test.
    std::string out = "preset";
    record.get("missing", out);
    EXPECT_EQ(out, "");
    record.get("request.id", out);
    EXPECT_EQ(out, "r");
    record.set("level", 42);
    record.get("level", out);
    EXPECT_EQ(out, "42");
    record.get("timestamps", out);  // an object has no text form; never throws
    EXPECT_EQ(out, "");
}

TEST(TrackDataTest, TimestampsOverwrittenByAnotherTypeAreRebuilt) {
    TrackData record("r");
    record.set("timestamps", "not an object");
    // The text under "timestamps" makes the read answer 0 without throwing; the stamp after it
    // swaps the text for an object that holds only a = 9.
    EXPECT_EQ(record.getTimestamp("a"), 0);
    record.setTimestamp("a", 9);
    EXPECT_EQ(record.getTimestamp("a"), 9);
    // The number 1 gives way to a new array in the same manner, so the one step is all that is
    // left.
    record.set("sdk.connect.process", 1);
    record.addConnectProcess(step("connect", 1));
    record.finish();
    EXPECT_EQ(textOf(record.getData()["sdk.connect.process"]), R"([{"status":1,"type":"connect"}])");
}

TEST(TrackDataTest, FinishedRecordRefusesEveryWriteAndLogsIt) {
    testing::TestLogCapture log;
    TrackData record("r");
    record.setTimestamp("a", 1);
    EXPECT_FALSE(record.isFinished());
    record.finish();
    EXPECT_TRUE(record.isFinished());
    const std::string before = textOf(record.getData());

    // One call for each of three argument types. The text and integer forms end in the Json::Value
    // form, which alone logs, so the count below is 3 and not 5.
    record.set("k", "v");
    record.set("k", 1);
    record.set("k", Json::Value(true));
    record.setTimestamp("a", 2);
    record.addConnectProcess(step("connect", 1));

    EXPECT_EQ(textOf(record.getData()), before);
    EXPECT_EQ(record.getTimestamp("a"), 1);
    int setLines = 0;
    for (const std::string& line : log.lines()) {
        setLines += line.find("set: already finished") != std::string::npos &&
                            line.find("setTimestamp") == std::string::npos
                        ? 1
                        : 0;
    }
    EXPECT_EQ(setLines, 3);
    EXPECT_TRUE(log.contains("setTimestamp: already finished"));
    EXPECT_TRUE(log.contains("addConnectProcess: already finished"));
}

}  // namespace
}  // namespace yelm
