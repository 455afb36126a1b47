#include <gtest/gtest.h>

#include <memory>

#include "yelm/spec/VideoPlayer/VideoPlayerPayloads.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::VideoPlayer {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(VideoPlayerOrdersTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"LaunchPlayApp", 'I',
             R"({"episode":7,"items":[{"cp_list":[],"name":"x"},{}],"load_type":"APPEND","loadmore_token":)"
             R"("t",)"
             R"("needs_loadmore":true})"},
            {"LaunchPlayApp", 'I', R"({"items":[]})"},
            {"Play", 'I',
             R"({"id":{"id":"vid"},"log":{"k":"v"},"meta":{"area":"cn","category":"tv","cp":{"name":"cp"},)"
             R"("cp_list":[{"name":"a","play_app":"YOUKU"},{"media_vip_type":"EDU","name":"b"}],)"
             R"("duration_in_min":45,"episode":5,"horizontal_poster":{"description":"h","sources":[{"url":)"
             R"("u"}]},)"
             R"("length_type":"SHORT","log":[1,2],"name":"Show","publish_time":"2019","rating":9.25,)"
             R"("season":2,)"
             R"("video_media_type":"OPEN_CLASS_VIDEO"},"stream":{"authentication":false,"offset_in_ms":1000,)"
             R"("token":"t","url":"http://v/1.m3u8"}})"},
            {"PlayList", 'I',
             R"({"items":[{"stream":{"authentication":true,"url":"a"}},{"id":{"id":"2"},"stream":{)"
             R"("authentication":false,"url":"b"}}],"loadmore_token":"lt","needs_loadmore":false})"},
            {"PlayList", 'I', R"({"items":[]})"},
            {"PlayMV", 'i', "{}"},
            {"VideoPlaybackState", 'C', R"({"status":"PLAYING"})"},
        });
}

TEST(VideoPlayerOrdersTest, Fields) {
    expectCases(
        NAMESPACE,
        {
            // An element without a stream fails the whole list.
            {"PlayList", R"({"items":[{"stream":{"url":"a","authentication":true}},{"id":{"id":"2"}}]})",
             false, R"({"items":[]})"},
            {"PlayList", R"({"items":[],"needs_loadmore":"yes"})", false,
             R"({"items":[],"needs_loadmore":false})"},
            {"LaunchPlayApp", R"({"items":[{"rating":9}]})", true, R"({"items":[{"rating":9.0}]})"},
            {"LaunchPlayApp", R"({"items":[{"rating":"9"}]})", false, R"({"items":[]})"},
            {"LaunchPlayApp", R"({"items":[{"length_type":"MEDIUM","video_media_type":"CARTOON"}]})", true,
             R"({"items":[{"length_type":"LONG","video_media_type":"LONG_VIDEO"}]})"},
            {"LaunchPlayApp", R"({"items":[{"cp":{}}]})", false, R"({"items":[]})"},
            {"LaunchPlayApp", R"({"items":[{"publish_time":2019}]})", false, R"({"items":[]})"},
            {"LaunchPlayApp", R"({"items":[],"load_type":"QUIT"})", true,
             R"({"items":[],"load_type":"REFRESH"})"},
            {"LaunchPlayApp", R"({"episode":1})", false, R"({"items":[]})"},
        });
}

TEST(VideoPlayerOrdersTest, PlayWithoutAStream) {
    testing::LogCapture logs;
    Play play;
    EXPECT_FALSE(play.fromJson(parse(R"({"id":{"id":"1"}})")));
    EXPECT_FALSE(play.id.hasValue());  // reading stopped at the stream
    EXPECT_EQ(R"({"stream":null})", render(play, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "VideoPlayer", "toJson: stream not set!"));

    // A play list writes each element whatever its result.
    PlayList list;
    list.items.push_back(std::make_shared<Play>());
    list.items[0]->stream = std::make_shared<VideoStream>();
    list.items.push_back(std::make_shared<Play>());
    list.items[1]->id.emplace(std::make_shared<VideoId>());
    EXPECT_EQ(R"({"items":[{"stream":{"authentication":false,"url":""}},{"stream":null}]})", render(list));
    EXPECT_EQ(2, logs.count(Logger::ERROR_LEVEL, "VideoPlayer", "toJson: stream not set!"));
    EXPECT_EQ(2u, logs.size());
}

}  // namespace
}  // namespace yelm::VideoPlayer
