#include "yelm/spec/VideoPlayer/VideoPlayerPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/VideoPlayer/VideoStream.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::VideoPlayer {
namespace {

Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(TextUtils::parseJson(text, value)) << text;
    return value;
}

TEST(VideoPlayerPayloadsTest, VideoPlaybackStateAsAContext) {
    struct Case {
        const char* payload;
        bool built;           // buildContextFromJson's result
        const char* written;  // the context's text afterwards
    };
    const std::vector<Case> cases = {
        {R"({"status":"PLAYING"})", true, R"({"status":"PLAYING"})"},
        {R"({"status":"UNKNOWN"})", true, R"({"status":"UNKNOWN"})"},
        // The audio player's "PAUSE" is no literal here.
        {R"({"status":"PAUSE"})", true, R"({"status":"UNKNOWN"})"},
        {R"({"status":"playing","extra":1})", true, R"({"status":"UNKNOWN"})"},
        {R"({})", false, nullptr},
        {R"({"status":1})", false, nullptr},
        {R"({"status":null})", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        std::shared_ptr<Payload> created;
        ASSERT_TRUE(createPayload(NAMESPACE, "VideoPlaybackState", created));
        EXPECT_NE(nullptr, std::dynamic_pointer_cast<VideoPlaybackState>(created));
        const std::string head =
            R"({"header":{"name":"VideoPlaybackState","namespace":"VideoPlayer"},"payload":)";
        std::shared_ptr<Context> context;
        ASSERT_EQ(c.built, buildContextFromJson(parse(head + c.payload + "}"), context));
        if (c.built) {
            ASSERT_NE(nullptr, context->toJsonString());
            EXPECT_EQ(head + c.written + "}", *context->toJsonString());
        }
    }

    VideoPlaybackState state;
    state.status = PlaybackStatus{2};
    Json::Value out;
    EXPECT_TRUE(state.toJson(out));
    EXPECT_EQ("", out["status"].asString());
}

TEST(VideoPlayerPayloadsTest, ConvertersAndNames) {
    EXPECT_EQ(PlaybackStatus{1}, playbackStatusFromString("PLAYING"));
    EXPECT_EQ(PlaybackStatus{0}, playbackStatusFromString("PAUSE"));
    EXPECT_EQ("UNKNOWN", playbackStatusToString(PlaybackStatus{0}));
    EXPECT_EQ("", playbackStatusToString(PlaybackStatus{-1}));
    EXPECT_EQ(2u, enumLiterals(PlaybackStatus{}).size());
    EXPECT_EQ("VideoPlayer.VideoPlaybackState", VideoPlaybackState::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(VideoPlayerWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"VideoMeta", testing::make<VideoMeta>,
         R"({"duration_in_min":7,"episode":7,"rating":0.5,"season":7})"},
        {"VideoStream", testing::make<VideoStream>, R"({"authentication":false,"offset_in_ms":7,"url":""})"},
    });
}

}  // namespace
}  // namespace yelm::VideoPlayer
