/*
 * Runs the channel payloads through registry rows, through reads of good and bad JSON, and through
 * the enum converters. Each case also compares the text written after the read, which shows what a
 * failed read leaves behind. One object is built by hand to reach a state of the stream field that
 * the cases do not cover.
 */
#include "yelm/spec/ChannelController/ChannelControllerPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::ChannelController {
namespace {

using testing::expectCases;

TEST(ChannelControllerPayloadsTest, RegisteredClassesRoundTrip) {
    // 8589934592 is 2^33, so atv_id has to travel as 64 bits. For ChangeTVChannel an empty
    // candidates list differs from a missing one: the first is written as [], the second not at
    // all.
    testing::expectRows(
        NAMESPACE,
        {
            {"ChangeRadioChannel", 'I',
             R"({"candidates":[{"frequency":"FM 97.4","name":"news"},{"frequency":"AM 639","name":"talk",)"
             R"("stream":{"authentication":false,"duration_in_ms":0,"offset_in_ms":0,"url":"http://r/1"}}],)"
             R"("keyword":"news"})"},
            {"ChangeRadioChannel", 'I', R"({"candidates":[]})"},
            {"ChangeTVChannel", 'I',
             R"({"atv_id":8589934592,"candidates":["CCTV-1","BTV"],"num":7,"operation":"RETURN",)"
             R"("standard_channel":"CCTV-1"})"},
            {"ChangeTVChannel", 'I', R"({"candidates":[]})"},
            {"ChangeTVChannel", 'I', "{}"},
            {"TVChannelState", 'C', R"({"mode":"ATV","status":"PLAYING"})"},
            {"TVChannelState", 'C', R"({"mode":"STB"})"},
        });
}

TEST(ChannelControllerPayloadsTest, Fields) {
    // A key that is present but bad leaves an Optional set to its default: num 2147483648 is one
    // above the int32_t limit and gives 0. A single bad element empties the whole list, so the
    // valid station "a" is lost together with "b", which has no frequency.
    expectCases(
        NAMESPACE,
        {
            // Any status text is the one literal, but it must be a text.
            {"TVChannelState", R"({"mode":"ATV","status":"PAUSED"})", true,
             R"({"mode":"ATV","status":"PLAYING"})"},
            {"TVChannelState", R"({"mode":"ATV","status":""})", true, R"({"mode":"ATV","status":"PLAYING"})"},
            {"TVChannelState", R"({"mode":"ATV","status":1})", false, R"({"mode":"ATV","status":"PLAYING"})"},
            {"TVChannelState", R"({"mode":"DVB"})", true, R"({"mode":"STB"})"},
            {"TVChannelState", R"({"status":"PLAYING"})", false, R"({"mode":"STB"})"},
            {"ChangeTVChannel", R"({"num":2147483648})", false, R"({"num":0})"},
            {"ChangeTVChannel", R"({"atv_id":2147483648})", true, R"({"atv_id":2147483648})"},
            {"ChangeTVChannel", R"({"candidates":["a",2]})", false, R"({"candidates":[]})"},
            {"ChangeTVChannel", R"({"operation":"next"})", true, R"({"operation":"UNKNOWN"})"},
            {"ChangeRadioChannel", R"({"candidates":[{"name":"a","frequency":"1"},{"name":"b"}]})", false,
             R"({"candidates":[]})"},
            {"ChangeRadioChannel", R"({"candidates":[{"name":"a","frequency":97.4}]})", false,
             R"({"candidates":[]})"},
            {"ChangeRadioChannel", R"({"candidates":[{"name":"a","frequency":"1","stream":{"url":"u"}}]})",
             false, R"({"candidates":[]})"},
            {"ChangeRadioChannel", R"({"keyword":"k"})", false, R"({"candidates":[]})"},
        });

    // A set stream without an object is written as null.
    ChangeRadioChannel order;
    order.candidates.push_back(std::make_shared<RadioItem>());
    // emplace sets the Optional around an empty pointer; had it stayed unset, the "stream" key
    // would be left out altogether.
    order.candidates[0]->stream.emplace(nullptr);
    EXPECT_EQ(R"({"candidates":[{"frequency":"","name":"","stream":null}]})", testing::render(order));
}

TEST(ChannelControllerPayloadsTest, Converters) {
    testing::expectLiterals<ChannelOperation>({"UNKNOWN", "PREV", "NEXT", "RETURN"});
    testing::expectLiterals<TVMode>({"STB", "ATV"});
    testing::expectLiterals<TVChannelStatus>({"PLAYING"});
    // TVMode has no UNKNOWN, so that text falls back to index 0, STB. In the other direction an
    // index past the last literal gives an empty text, as TVChannelStatus{1} does below.
    EXPECT_EQ(TVMode{0}, tvModeFromString("UNKNOWN"));
    EXPECT_EQ("ATV", tvModeToString(TVMode{1}));
    EXPECT_EQ("PLAYING", tvChannelStatusToString(TVChannelStatus{0}));
    EXPECT_EQ("", tvChannelStatusToString(TVChannelStatus{1}));
    EXPECT_EQ("ChannelController.TVChannelState", TVChannelState::FULL_NAME);
}

}  // namespace
}  // namespace yelm::ChannelController
