#include "yelm/spec/Speaker/SpeakerPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Speaker {
namespace {

TEST(SpeakerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE, {
                       {"AdjustVolume", 'I', R"({"type":"MEDIA","unit":"PERCENT","volume_delta":7})"},
                       {"SetAIVolume", 'I', R"({"status":"louder"})"},
                       {"SetMute", 'I', R"({"mute":true})"},
                       {"SetVolume", 'I', R"({"once":false,"type":"ALARM","unit":"ABSOLUTE","volume":7})"},
                   });
}

TEST(SpeakerPayloadsTest, Fields) {
    testing::expectCases(NAMESPACE,
                         {
                             {"SetVolume", R"({"volume":30,"type":"ALARM","unit":"PERCENT"})", true,
                              R"({"type":"ALARM","unit":"PERCENT","volume":30})"},
                             {"SetVolume", R"({"volume":30.5,"type":"ALARM","unit":"PERCENT"})", false,
                              R"({"type":"UNKNOWN","unit":"UNKNOWN","volume":0})"},
                             {"SetVolume", R"({"volume":30,"type":"alarm","unit":"PERCENT","once":1})", false,
                              R"({"once":false,"type":"UNKNOWN","unit":"PERCENT","volume":30})"},
                             {"SetVolume", R"({"volume":30,"type":"RING"})", false,
                              R"({"type":"RING","unit":"UNKNOWN","volume":30})"},
                             {"AdjustVolume", R"({"volume_delta":"5"})", false,
                              R"({"type":"UNKNOWN","unit":"UNKNOWN","volume_delta":0})"},
                             {"SetMute", R"({"mute":"true"})", false, R"({"mute":false})"},
                             {"SetMute", R"({"mute":0})", false, R"({"mute":false})"},
                             {"SetAIVolume", "{}", false, R"({"status":""})"},
                         });

    SetVolume volume;
    ASSERT_TRUE(volume.fromJson(testing::parse(R"({"volume":3,"type":"ALARM","unit":"PERCENT"})")));
    EXPECT_EQ(StreamType{5}, volume.type);
    EXPECT_EQ(VolumeUnit{1}, volume.unit);
    EXPECT_FALSE(volume.once.hasValue());
}

TEST(SpeakerPayloadsTest, Converters) {
    testing::expectLiterals<StreamType>({"UNKNOWN", "MEDIA", "RING", "NOTIFICATION", "ORVANE_VOICE_ASSISTANT",
                                         "ALARM", "TV_KARAOKE_MICROPHONE"});
    testing::expectLiterals<VolumeUnit>({"UNKNOWN", "PERCENT", "ABSOLUTE"});
    EXPECT_EQ(StreamType{6}, streamTypeFromString("TV_KARAOKE_MICROPHONE"));
    EXPECT_EQ("ORVANE_VOICE_ASSISTANT", streamTypeToString(StreamType{4}));
    EXPECT_EQ("Speaker.SetAIVolume", SetAIVolume::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Speaker
