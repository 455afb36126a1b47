#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/spec/AudioPlayer/AudioPlayerPayloads.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::AudioPlayer {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(AudioPlayerOrdersTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"AddToFavorites", 'I', R"({"type":"FAV_LIST"})"},
            {"CancelFromFavorites", 'I', R"({"type":"STATION"})"},
            {"Play", 'I',
             R"({"audio_items":[{"background_image":{"description":"bg","sources":[]},"is_playlist_hidden":)"
             R"(true,)"
             R"("item_id":{"album_id":"al","audio_id":"a1","cp":{"id":"c","name":"n"}},"log":{"trace":[1,)"
             R"("x"]},)"
             R"("play_times":2,"publish_time":"2020","skip_controls":["PREV","NEXT"],"stream":{)"
             R"("authentication":true,)"
             R"("duration_in_ms":180000,"offset_in_ms":0,"redirect":false,"token":"tk","url":"http:)"
             R"(//s/1.mp3"},)"
             R"("text":"t"}],"audio_type":"MUSIC","favorites_id":7000000000,"is_night_mode_play_audio":)"
             R"(false,)"
             R"("loadmore_delta":7,"loadmore_token":"lt","needs_loadmore":true,"origin_id":"o",)"
             R"("play_behavior":"REPLACE_ALL","play_duration":3600000})"},
            {"Play", 'I', R"({"audio_items":[],"play_behavior":"INSERT_FRONT"})"},
            {"PlayApp", 'I',
             R"({"app":{"apk_size":1024,"icon":{"description":"i","sources":[{"url":"u"}]},"name":"Music",)"
             R"("pkg_name":"com.x.music","rating_score":4.5,"slogan":"s","tag":"t","version":{"latest":9,)"
             R"("min":1}},)"
             R"("audio_items":[{"album_id":"ali","album_name":"al","artist_id":"ai","artist_name":"ar",)"
             R"("audio_id":"a","audio_name":"n"}],"play_length":7})"},
            {"PlayFavorites", 'I', R"({"app_name":"radio","type":"MUSIC"})"},
            {"PlaybackState", 'C', R"({"status":"PLAYING","third_party_meta":[]})"},
            {"PlaybackTrack", 'E',
             R"({"audio_item":{"item_id":{"audio_id":"a"},"stream":{"authentication":false,"duration_in_ms":)"
             R"(20,)"
             R"("offset_in_ms":10,"url":"u"}},"dialog_id":"d-1","on_error":{"code":-3,"msg":"timeout",)"
             R"("ts":1700000002000},"on_switch":{"end_ts":1700000001000,"loading_in_ms":120,)"
             R"("playback_switch":"MANUALLY_NEXT","position_in_ms":5000,"start_ts":1700000000000}})"},
        });
}

TEST(AudioPlayerOrdersTest, SkipControls) {
    const std::string head =
        R"({"play_behavior":"APPEND","audio_items":[{"item_id":{"audio_id":"a"},)"
        R"("stream":{"url":"u","authentication":false,"offset_in_ms":0,"duration_in_ms":1},)";
    struct Case {
        const char* skipControls;
        bool ok;
        size_t size;
        const char* written;  // skip_controls as written, nullptr when the key is not written
    };
    const Case cases[] = {
        {R"(["PREV","BACK"])", true, 2, R"(["PREV","NEXT"])"},
        {"[]", true, 0, "[]"},
        {"null", true, 0, nullptr},
        {R"(["PREV",1])", false, 0, "[]"},
        {R"("PREV")", false, 0, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipControls);
        AudioItemV1 item;
        const std::string text =
            std::string(R"({"item_id":{"audio_id":"a"},"stream":{"url":"u",)") +
            R"("authentication":false,"offset_in_ms":0,"duration_in_ms":1},"skip_controls":)" +
            c.skipControls + "}";
        EXPECT_EQ(c.ok, item.fromJson(parse(text)));
        EXPECT_EQ(c.written != nullptr, item.skip_controls.hasValue());
        if (c.written) {
            EXPECT_EQ(c.size, item.skip_controls.value().size());
            Json::Value out;
            EXPECT_TRUE(item.toJson(out));
            std::string written;
            TextUtils::json2text(out["skip_controls"], written);
            EXPECT_EQ(c.written, written);
        }
        // Inside a play order the failure empties the item list.
        Play play;
        EXPECT_EQ(c.ok, play.fromJson(parse(head + R"("skip_controls":)" + c.skipControls + "}]}")));
        EXPECT_EQ(c.ok ? 1u : 0u, play.audio_items.size());
    }
    AudioItemV1 item;
    ASSERT_TRUE(
        item.fromJson(parse(R"({"item_id":{"audio_id":"a"},"stream":{"url":"u","authentication":true,)"
                            R"("offset_in_ms":0,"duration_in_ms":1},"skip_controls":["PREV","x"]})")));
    EXPECT_EQ(SkipControl{1}, item.skip_controls.value()[0]);
    EXPECT_EQ(SkipControl{0}, item.skip_controls.value()[1]);
}

TEST(AudioPlayerOrdersTest, FailedReads) {
    expectCases(
        NAMESPACE,
        {
            // The second item lacks its stream: the list is emptied, the behaviour read before stays.
            {"Play",
             R"({"play_behavior":"REPLACE_PENDING","audio_items":[{"item_id":{"audio_id":"a"},"stream":{)"
             R"("url":"u",)"
             R"("authentication":false,"offset_in_ms":0,"duration_in_ms":1}},{"item_id":{"audio_id":"b"}}]})",
             false, R"({"audio_items":[],"play_behavior":"REPLACE_PENDING"})"},
            {"Play", R"({"play_behavior":"replace_all","audio_items":[]})", true,
             R"({"audio_items":[],"play_behavior":"UNKNOWN"})"},
            {"Play", R"({"play_behavior":"APPEND"})", false,
             R"({"audio_items":[],"play_behavior":"APPEND"})"},
            {"Play", R"({"play_behavior":"APPEND","audio_items":[],"loadmore_delta":1.5})", false,
             R"({"audio_items":[],"loadmore_delta":0,"play_behavior":"APPEND"})"},
            {"AddToFavorites", R"({"type":"music"})", true, R"({"type":"UNKNOWN"})"},
            {"CancelFromFavorites", "{}", false, R"({"type":"UNKNOWN"})"},
            {"PlayFavorites", R"({"type":"MUSIC","app_name":{}})", false,
             R"({"app_name":"","type":"MUSIC"})"},
            {"PlayApp",
             R"({"audio_items":[],"app":{"name":"n","pkg_name":"p","icon":{"description":"",)"
             R"("sources":[]},"rating_score":4},"play_length":"1"})",
             false,
             R"({"app":{"icon":{"description":"","sources":[]},"name":"n","pkg_name":"p","rating_score":)"
             R"(4.0},)"
             R"("audio_items":[],"play_length":0})"},
        });
}

// A refused application leaves "app" null, so the order cannot be written until it gets one.
TEST(AudioPlayerOrdersTest, PlayAppNeedsAnApplicationWithAnIcon) {
    const char* inputs[] = {
        R"({"audio_items":[],"app":{"name":"n","pkg_name":"p"},"play_length":1})",
        R"({"audio_items":[{"audio_id":"a"}]})",
        R"({"audio_items":[],"app":{"name":"n","pkg_name":"p","icon":{"description":"","sources":[]},)"
        R"("rating_score":"4"}})",
        R"({"audio_items":[],"app":[],"play_length":1})",
    };
    testing::LogCapture logs;
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        PlayApp app;
        EXPECT_FALSE(app.fromJson(parse(input)));
        EXPECT_EQ(nullptr, app.app);
        EXPECT_EQ(R"({"app":null,"audio_items":[]})", render(app, false));
    }
    EXPECT_EQ(4, logs.count(Logger::ERROR_LEVEL, "AudioPlayer", "toJson: app not set!"));
}

TEST(AudioPlayerOrdersTest, SwitchRecordRanges) {
    const char* base =
        R"({"loading_in_ms":1,"start_ts":%s,"end_ts":3,"position_in_ms":%s,"playback_switch":"PAUSE"})";
    char text[256];
    PlaybackOnSwitch record;
    snprintf(text, sizeof text, base, "2147483648", "1");
    EXPECT_TRUE(record.fromJson(parse(text)));
    EXPECT_EQ(2147483648LL, record.start_ts);
    snprintf(text, sizeof text, base, "2", "2147483648");
    EXPECT_FALSE(record.fromJson(parse(text)));
    EXPECT_EQ(1, record.position_in_ms);  // the failed field is unchanged
    EXPECT_EQ(PlaybackSwitch{1}, record.playback_switch);

    PlaybackTrack track;
    EXPECT_FALSE(
        track.fromJson(parse(R"({"dialog_id":"d","audio_item":{"item_id":{"audio_id":"a"},"stream":{)"
                             R"("url":"u","authentication":false,"offset_in_ms":0,"duration_in_ms":1}},)"
                             R"("on_switch":{"loading_in_ms":1,"start_ts":2,"end_ts":3,)"
                             R"("position_in_ms":2147483648,"playback_switch":"PAUSE"}})")));
    ASSERT_TRUE(track.on_switch.hasValue());
    EXPECT_EQ(nullptr, track.on_switch.value());
}

TEST(AudioPlayerOrdersTest, RequiredObjectsFailWriting) {
    testing::LogCapture logs;
    PlaybackTrack track;
    track.dialog_id = "d";
    EXPECT_EQ(R"({"audio_item":null,"dialog_id":"d"})", render(track, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "AudioPlayer", "toJson: audio_item not set!"));

    // The nested item's failure does not fail its holder, which keeps what the item wrote.
    track.audio_item = std::make_shared<AudioItemV1>();
    track.audio_item->item_id = std::make_shared<ItemId>();
    track.on_error.emplace(nullptr);
    EXPECT_EQ(R"({"audio_item":{"item_id":{"audio_id":""},"stream":null},"dialog_id":"d","on_error":null})",
              render(track));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "AudioPlayer", "toJson: stream not set!"));

    PlayApp app;
    EXPECT_EQ(R"({"app":null,"audio_items":[]})", render(app, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "AudioPlayer", "toJson: app not set!"));
    EXPECT_EQ(3u, logs.size());
}

TEST(AudioPlayerOrdersTest, Converters) {
    testing::expectLiterals<PlayBehavior>(
        {"UNKNOWN", "REPLACE_ALL", "APPEND", "REPLACE_PENDING", "INSERT_FRONT"});
    testing::expectLiterals<FavoritesType>({"UNKNOWN", "MUSIC", "STATION", "FAV_LIST"});
    testing::expectLiterals<PlaybackSwitch>(
        {"UNKNOWN", "PAUSE", "MANUALLY_NEXT", "AUTOMATICALLY_NEXT", "MANUALLY_OTHER"});
    testing::expectLiterals<SkipControl>({"NEXT", "PREV"});
    EXPECT_EQ(SkipControl{0}, skipControlFromString("UNKNOWN"));
    EXPECT_EQ("AUTOMATICALLY_NEXT", playbackSwitchToString(PlaybackSwitch{3}));
    EXPECT_EQ(PlayBehavior{4}, playBehaviorFromString("INSERT_FRONT"));
    EXPECT_EQ("AudioPlayer.PlayApp", PlayApp::FULL_NAME);
}

}  // namespace
}  // namespace yelm::AudioPlayer
