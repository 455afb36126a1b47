#include "yelm/spec/AudioPlayer/AudioPlayerPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/AudioPlayer/AudioPlayerTypes.h"
#include "yelm/spec/AudioPlayer/PlaybackState.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::AudioPlayer {
namespace {

Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(TextUtils::parseJson(text, value)) << text;
    return value;
}

// The playback state travels as a context: read through the registry from the whole context object and
// written back as compact text.
TEST(AudioPlayerPayloadsTest, PlaybackStateRoundTripsAsAContext) {
    const std::vector<const char*> payloads = {
        R"({"status":"STOP"})",
        R"({"audio_id":"a","audio_meta":{"audio_id":"a","audio_type":"ALERT_SOUND","cp":{"album_id":"al",)"
        R"("chinese_name":"c","episode_index":3,"id":"cp-1","label":"l","label_id":"li","name":"n"},)"
        R"("favorites_id":5000000000,"is_alarm":true},"disable_personalize":false,"favorites_id":-1,)"
        R"("kid_mode":true,"play_mode":"SEQUENCE","status":"PAUSE",)"
        R"("third_party_meta":[{"album":"b","app_name":"p","artist":"r","title":"t"},{}],"volume":70})",
    };
    for (const char* payload : payloads) {
        SCOPED_TRACE(payload);
        std::shared_ptr<Payload> created;
        ASSERT_TRUE(createPayload(NAMESPACE, "PlaybackState", created));
        EXPECT_NE(nullptr, std::dynamic_pointer_cast<PlaybackState>(created));
        const std::string text =
            std::string(R"({"header":{"name":"PlaybackState","namespace":"AudioPlayer"},"payload":)") +
            payload + "}";
        std::shared_ptr<Context> context;
        ASSERT_TRUE(buildContextFromJson(parse(text), context));
        EXPECT_NE(nullptr, std::dynamic_pointer_cast<PlaybackState>(context->getPayload()));
        ASSERT_NE(nullptr, context->toJsonString());
        EXPECT_EQ(text, *context->toJsonString());
    }
}

TEST(AudioPlayerPayloadsTest, PlaybackStateFields) {
    struct Case {
        const char* input;
        bool ok;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"{}", false, R"({"status":"UNKNOWN"})"},
        {R"({"status":"playing","play_mode":"random"})", true,
         R"({"play_mode":"UNKNOWN","status":"UNKNOWN"})"},
        {R"({"status":2})", false, R"({"status":"UNKNOWN"})"},
        {R"({"status":"PLAYING","play_mode":4})", false, R"({"play_mode":"UNKNOWN","status":"PLAYING"})"},
        {R"({"status":"PLAYING","volume":50.5})", false, R"({"status":"PLAYING","volume":0})"},
        {R"({"status":"PLAYING","third_party_meta":[]})", true,
         R"({"status":"PLAYING","third_party_meta":[]})"},
        {R"({"status":"PLAYING","third_party_meta":[{"title":"t"},"x"]})", false,
         R"({"status":"PLAYING","third_party_meta":[]})"},
        {R"({"status":"PLAYING","third_party_meta":[{"title":7}]})", false,
         R"({"status":"PLAYING","third_party_meta":[]})"},
        // A failed nested object stays set without one; the fields after it are not read.
        {R"({"status":"PLAYING","audio_meta":{"cp":{"name":"n"}},"kid_mode":true})", false,
         R"({"audio_meta":null,"status":"PLAYING"})"},
        {R"({"status":"PLAYING","audio_meta":{"audio_type":"music"}})", true,
         R"({"audio_meta":{"audio_type":"UNKNOWN"},"status":"PLAYING"})"},
        {R"({"status":"PLAYING","audio_meta":{"favorites_id":1.5}})", false,
         R"({"audio_meta":null,"status":"PLAYING"})"},
    };
    testing::LogCapture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        PlaybackState state;
        EXPECT_EQ(c.ok, state.fromJson(parse(c.input)));
        Json::Value out;
        EXPECT_TRUE(state.toJson(out));
        std::string text;
        TextUtils::json2text(out, text);
        EXPECT_EQ(c.written, text);
    }
    EXPECT_EQ(0u, logs.size());

    PlaybackState state;
    state.status = PlaybackStatus{4};
    Json::Value out;
    EXPECT_TRUE(state.toJson(out));
    EXPECT_EQ("", out["status"].asString());
}

TEST(AudioPlayerPayloadsTest, Converters) {
    EXPECT_EQ(PlaybackStatus{3}, playbackStatusFromString("PAUSE"));
    EXPECT_EQ(PlaybackStatus{0}, playbackStatusFromString("PAUSED"));
    EXPECT_EQ("STOP", playbackStatusToString(PlaybackStatus{1}));
    EXPECT_EQ(PlayMode{5}, playModeFromString("NONE"));
    EXPECT_EQ("", playModeToString(PlayMode{6}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PlaybackStatus{i}, playbackStatusFromString(playbackStatusToString(PlaybackStatus{i})));
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(PlayMode{i}, playModeFromString(playModeToString(PlayMode{i})));
    }
}

TEST(AudioPlayerPayloadsTest, NameConstants) {
    EXPECT_EQ("AudioPlayer.PlaybackState", PlaybackState::FULL_NAME);
    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(
        createPayload(NAMESPACE, "PlaybackAudioMeta", payload));  // nested value types are not registered
    EXPECT_FALSE(createPayload(NAMESPACE, "ContentProvider", payload));
    EXPECT_EQ(nullptr, payload);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(AudioPlayerWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"AudioItemV1", testing::make<AudioItemV1>,
         R"({"item_id":{"audio_id":""},"play_times":7,"stream":{"authentication":false,"duration_in_ms":7,"offset_in_ms":7,"url":""}})"},
        {"ContentProvider", testing::make<ContentProvider>, R"({"episode_index":7,"id":"","name":""})"},
        {"PlaybackOnError", testing::make<PlaybackOnError>, R"({"code":7,"msg":"","ts":0})"},
        {"PlaybackOnSwitch", testing::make<PlaybackOnSwitch>,
         R"({"end_ts":0,"loading_in_ms":0,"playback_switch":"UNKNOWN","position_in_ms":7,"start_ts":0})"},
        {"PlaybackState", testing::make<PlaybackState>, R"({"status":"UNKNOWN","volume":7})"},
        {"Stream", testing::make<Stream>,
         R"({"authentication":false,"duration_in_ms":7,"offset_in_ms":7,"url":""})"},
    });
}

}  // namespace
}  // namespace yelm::AudioPlayer
