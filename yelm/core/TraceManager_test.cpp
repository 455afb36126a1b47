#include "yelm/core/TraceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/base/TextUtils.h"
#include "yelm/core/ManualClock.h"
#include "yelm/core/TestLogCapture.h"

namespace yelm {
namespace {

std::string textOf(const Json::Value& value) {
    std::string text;
    TextUtils::json2text(value, text);
    return text;
}

class TraceManagerTest : public ::testing::Test {
  protected:
    std::shared_ptr<testing::ManualClock> mClock = std::make_shared<testing::ManualClock>(1000);
    TraceManager mTrace{mClock};
};

TEST_F(TraceManagerTest, FinishHandsOutTheTraceAndASecondFinishIsRefused) {
    testing::TestLogCapture log;
    mTrace.traceStart();
    mTrace.traceRequestId("abc");
    mTrace.traceResult("code", 0);
    mTrace.traceResult("msg", std::string("ok"));
    mTrace.traceTimeStamps("host.start");
    mClock->advance(5);
    mTrace.traceTimeStamps("host.start");  // the second stamp of a name wins
    mTrace.traceTimeStamps2("host.end", 1700000000000LL);
    Json::Value out;
    mTrace.finishTrace(out);
    EXPECT_EQ(textOf(out), R"({"eventId":"abc","result":{"code":0,"msg":"ok"},)"
                           R"("timestamps":{"host.end":1700000000000,"host.start":1005}})");
    EXPECT_FALSE(log.contains("not invoked"));

    Json::Value again(Json::objectValue);
    again["kept"] = 1;
    mTrace.finishTrace(again);
    EXPECT_EQ(textOf(again), R"({"kept":1})");
    EXPECT_TRUE(log.contains("finishTrace: traceStart not invoked!"));
}

TEST_F(TraceManagerTest, WritersOutsideATraceAreRefusedWithTheirLines) {
    testing::TestLogCapture log;
    mTrace.traceRequestId("abc");
    mTrace.traceResult("code", 1);
    mTrace.traceResult("code", std::string("x"));
    mTrace.traceTimeStamps("a");
    mTrace.traceTimeStamps2("b", 2);
    Json::Value out;
    mTrace.finishTrace(out);
    EXPECT_TRUE(out.isNull());
    for (const char* line :
         {"traceRequestId: traceStart not invoked!", "traceResult: traceStart not invoked!",
          "traceTimeStamps: traceStart not invoked!", "traceTimeStamps2: traceStart not invoked!",
          "finishTrace: traceStart not invoked!"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    // Nothing written outside the trace shows up in the next one.
    mTrace.traceStart();
    mTrace.finishTrace(out);
    EXPECT_TRUE(out.isNull());
}

TEST_F(TraceManagerTest, AStartDiscardsWhatTheTraceHeld) {
    mTrace.traceStart();
    mTrace.traceRequestId("first");
    mTrace.traceStart();  // before the finish: the first trace is gone
    mTrace.traceResult("code", 2);
    Json::Value out;
    mTrace.finishTrace(out);
    EXPECT_EQ(textOf(out), R"({"result":{"code":2}})");

    mTrace.traceStart();  // right after a finish: empty again
    mTrace.traceTimeStamps2("t", 3);
    mTrace.finishTrace(out);
    EXPECT_EQ(textOf(out), R"({"timestamps":{"t":3}})");
}

TEST_F(TraceManagerTest, AResultNameKeepsItsLastValueAndType) {
    mTrace.traceStart();
    mTrace.traceResult("code", 1);
    mTrace.traceResult("code", std::string("1"));
    Json::Value out;
    mTrace.finishTrace(out);
    EXPECT_EQ(textOf(out), R"({"result":{"code":"1"}})");
}

}  // namespace
}  // namespace yelm
