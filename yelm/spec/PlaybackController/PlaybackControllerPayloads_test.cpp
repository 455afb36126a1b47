#include "yelm/spec/PlaybackController/PlaybackControllerPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::PlaybackController {
namespace {

using testing::expectCases;

TEST(PlaybackControllerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE,
                        {
                            {"CancelStopAfter", 'i', "{}"},
                            {"ContinuePlaying", 'i', "{}"},
                            {"DeletePlayingHistory", 'i', "{}"},
                            {"FastForward", 'I', R"({"speed":1.5})"},
                            {"Next", 'i', "{}"},
                            {"Pause", 'i', "{}"},
                            {"Play", 'i', "{}"},
                            {"Prev", 'i', "{}"},
                            {"Rewind", 'I', R"({"speed":-0.25})"},
                            {"Seek", 'I', R"({"delta_in_ms":7,"reference":"CURRENT"})"},
                            {"SetAudioSource", 'I', R"({"type":"BLUETOOTH"})"},
                            {"SetProperty", 'I', R"({"name":"quality","value":"hd"})"},
                            {"SkipEnd", 'i', "{}"},
                            {"SkipStart", 'i', "{}"},
                            {"StartOver", 'i', "{}"},
                            {"Stop", 'i', "{}"},
                            {"StopAfter", 'I', R"({"count":7,"count_type":"EPISODE","timeout_in_ms":7})"},
                        });
}

TEST(PlaybackControllerPayloadsTest, SpeedIsANarrowedFloat) {
    expectCases(NAMESPACE, {
                               {"FastForward", R"({"speed":2})", true, R"({"speed":2.0})"},
                               {"Rewind", R"({"speed":0.1})", true, R"({"speed":0.10000000149011612})"},
                               {"FastForward", R"({"speed":"2"})", false, R"({"speed":0.0})"},
                               {"FastForward", R"({"speed":true})", false, R"({"speed":0.0})"},
                               {"FastForward", R"({"speed":1e39})", false, R"({"speed":0.0})"},
                               {"Rewind", "{}", false, R"({"speed":0.0})"},
                           });
}

TEST(PlaybackControllerPayloadsTest, Fields) {
    expectCases(NAMESPACE,
                {
                    // A text outside the table reads as UNKNOWN; the offset is still read.
                    {"Seek", R"({"reference":"start","delta_in_ms":300})", true,
                     R"({"delta_in_ms":300,"reference":"UNKNOWN"})"},
                    {"Seek", R"({"reference":"END"})", false, R"({"delta_in_ms":0,"reference":"END"})"},
                    {"Seek", R"({"reference":"END","delta_in_ms":1.5})", false,
                     R"({"delta_in_ms":0,"reference":"END"})"},
                    {"Seek", R"({"reference":3,"delta_in_ms":1})", false,
                     R"({"delta_in_ms":0,"reference":"UNKNOWN"})"},
                    {"SetAudioSource", "{}", false, R"({"type":"UNKNOWN"})"},
                    {"SetProperty", R"({"name":"n"})", false, R"({"name":"n","value":""})"},
                    {"StopAfter", "{}", true, "{}"},
                    {"StopAfter", R"({"count_type":"LIST","count":null})", true, R"({"count_type":"LIST"})"},
                    {"StopAfter", R"({"count_type":"x","timeout_in_ms":"1"})", false,
                     R"({"count_type":"UNKNOWN","timeout_in_ms":0})"},
                    {"StopAfter", R"({"count":2147483648})", false, R"({"count":0})"},
                });
}

TEST(PlaybackControllerPayloadsTest, Converters) {
    testing::expectLiterals<AudioSourceType>({"UNKNOWN", "LOCAL", "NETWORK", "BLUETOOTH"});
    testing::expectLiterals<CountType>({"UNKNOWN", "EPISODE", "LIST"});
    testing::expectLiterals<SeekReference>({"UNKNOWN", "START", "CURRENT", "END"});
    EXPECT_EQ(SeekReference{3}, seekReferenceFromString("END"));
    EXPECT_EQ("NETWORK", audioSourceTypeToString(AudioSourceType{2}));
    EXPECT_EQ(CountType{0}, countTypeFromString("Episode"));
    EXPECT_EQ("PlaybackController.StopAfter", StopAfter::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(PlaybackControllerWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"FastForward", testing::make<FastForward>, R"({"speed":0.5})"},
        {"Rewind", testing::make<Rewind>, R"({"speed":0.5})"},
    });
}

}  // namespace
}  // namespace yelm::PlaybackController
