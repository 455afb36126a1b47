#include "yelm/net/InitEventBuilder.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/Settings/SettingsPayloads.h"

namespace yelm {
namespace {

constexpr int32_t kVersionCode = 2000063;

class InitEventBuilderTest : public ::testing::Test {
  protected:
    InitEventBuilderTest() {
        clientInfo = std::make_shared<Settings::ClientInfo>();
        clientInfo->device_id.emplace(std::string("dev-1"));
    }
    std::string text(const std::string& id = "id-1") {
        auto event = InitEventBuilder::buildGlobalConfig(config, clientInfo, kVersionCode, id);
        EXPECT_TRUE(event);
        auto rendered = event ? event->toJsonString() : nullptr;
        EXPECT_TRUE(rendered);
        return rendered ? *rendered : std::string();
    }
    Json::Value payload() {
        Json::Value json;
        EXPECT_TRUE(TextUtils::text2json(text(), json));
        return json["payload"];
    }
    // Makes a key read as missing: its getter fails for a value of another type.
    void unsetInt(const char* key) { config.setString(key, "not a number"); }
    void unsetString(const char* key) { config.setInt(key, 0); }

    YelmConfig config;
    std::shared_ptr<Settings::ClientInfo> clientInfo;
};

TEST_F(InitEventBuilderTest, TheDefaultsGiveExactlyThisEvent) {
    EXPECT_EQ(
        text(),
        R"({"header":{"id":"id-1","name":"GlobalConfig","namespace":"Settings"},"payload":{)"
        R"("asr":{"format":{"bits":16,"channel":1,"codec":"PCM","rate":16000},"lang":"zh-CN",)"
        R"("partial_result":true,"vad":false},"client_info":{"device_id":"dev-1"},)"
        R"("sdk":{"lang":"CPP","version":2000063},"tts":{"audio_type":"STREAM","codec":"MP3","lang":"zh-CN"}}})");
}

TEST_F(InitEventBuilderTest, AsrFormatFollowsTheCodec) {
    config.setString("asr.format.codec", "OPUS");
    EXPECT_FALSE(payload()["asr"]["format"].isMember("opus_frame_size"));
    config.setInt("asr.opus.frame_size", 1280);
    EXPECT_EQ(payload()["asr"]["format"]["opus_frame_size"].asInt(), 1280);
    EXPECT_EQ(payload()["asr"]["format"]["codec"].asString(), "OPUS");

    // The frame size belongs to OPUS only; the rate is always the recogniser's.
    config.setString("asr.format.codec", "PCM");
    config.setInt("asr.bitrate", 8000);
    Json::Value p = payload();
    EXPECT_FALSE(p["asr"]["format"].isMember("opus_frame_size"));
    EXPECT_EQ(p["asr"]["format"]["rate"].asInt(), 16000);
    EXPECT_FALSE(p.isMember("pre_asr"));

    config.setString("asr.format.codec", "PCM_SOUNDAI");
    config.setInt("asr.track", 4);
    Json::Value preAsr;
    preAsr["track"] = 4;
    EXPECT_EQ(payload()["pre_asr"], preAsr);
}

TEST_F(InitEventBuilderTest, FormatIsLeftOutWhenNoneOfItsKeysIsSet) {
    unsetString("asr.format.codec");
    unsetInt("asr.bits");
    unsetInt("asr.bitrate");
    unsetInt("asr.channel");
    unsetInt("asr.vad_type");
    Json::Value asr = payload()["asr"];
    EXPECT_FALSE(asr.isMember("format"));
    EXPECT_FALSE(asr.isMember("vad"));
    EXPECT_TRUE(asr.isMember("lang"));
    // Only one of the four is enough; the codec then defaults to PCM.
    config.setInt("asr.channel", 2);
    asr = payload()["asr"];
    EXPECT_EQ(asr["format"]["codec"].asString(), "PCM");
    EXPECT_EQ(asr["format"]["channel"].asInt(), 2);
    EXPECT_FALSE(asr["format"].isMember("bits"));
}

TEST_F(InitEventBuilderTest, VadIsTrueOnlyForCloudEndpointing) {
    config.setInt("asr.vad_type", 0);
    EXPECT_TRUE(payload()["asr"]["vad"].asBool());
    config.setInt("asr.vad_type", 2);
    EXPECT_FALSE(payload()["asr"]["vad"].asBool());
}

TEST_F(InitEventBuilderTest, TuningParametersAppearWithTheirKeys) {
    config.setString("asr.vendor", "v1");
    config.setBool("asr.enable_timeout", true);
    config.setString("tts.vendor", "v2");
    config.setInt("tts.speed", 5);
    config.setInt("tts.volume", 70);
    config.setString("tts.audio_vendor", "av");
    config.setString("tts.audio_speaker", "sp");
    Json::Value p = payload();
    Json::Value asrTuning;
    asrTuning["vendor"] = "v1";
    asrTuning["enable_timeout"] = true;
    EXPECT_EQ(p["asr"]["tuning_params"], asrTuning);
    Json::Value ttsTuning;
    ttsTuning["vendor"] = "v2";
    ttsTuning["speed"] = 5;
    EXPECT_EQ(p["tts"]["tuning_params"], ttsTuning);
    EXPECT_EQ(p["tts"]["volume"].asInt(), 70);
    EXPECT_EQ(p["tts"]["vendor"].asString(), "av");
    EXPECT_EQ(p["tts"]["speaker"].asString(), "sp");
}

TEST_F(InitEventBuilderTest, OnlyTheTextStreamMeansStreamedSpeech) {
    const std::pair<const char*, const char*> rows[] = {
        {"stream", "STREAM"}, {"url", "URL"}, {"Stream", "URL"}, {"", "URL"}};
    for (const auto& [configured, expected] : rows) {
        config.setString("tts.audio_type", configured);
        EXPECT_EQ(payload()["tts"]["audio_type"].asString(), expected) << configured;
    }
}

TEST_F(InitEventBuilderTest, PushAndLocaleAppearWithTheirKeys) {
    config.setString("push.umeng_push_device_token", "dt-1");
    config.setInt("locale.region", 1);
    Json::Value p = payload();
    EXPECT_EQ(p["push"]["umeng"]["device_token"].asString(), "dt-1");
    EXPECT_EQ(p["push"].size(), 1u);
    // The locale class always writes its two plain members.
    Json::Value locale;
    locale["langs"] = Json::Value(Json::arrayValue);
    locale["location"] = "";
    locale["region"] = "SINGAPORE";
    EXPECT_EQ(p["locale"], locale);
}

TEST_F(InitEventBuilderTest, TheClientInformationIsSharedAndEachEventHasItsId) {
    auto first = InitEventBuilder::buildGlobalConfig(config, clientInfo, kVersionCode, "a");
    auto payloadObject = std::dynamic_pointer_cast<Settings::GlobalConfig>(first->getPayload());
    ASSERT_TRUE(payloadObject);
    EXPECT_EQ(payloadObject->client_info.value(), clientInfo);
    EXPECT_NE(*first->toJsonString(), text("b"));
}

TEST(ChallengeAckTest, TheAnswerIsTheMd5OfTheChallenge) {
    auto ack = InitEventBuilder::buildChallengeAck("abc", "id-2");
    ASSERT_TRUE(ack && ack->toJsonString());
    EXPECT_EQ(*ack->toJsonString(),
              R"({"header":{"id":"id-2","name":"ConnectionChallengeAck","namespace":"Settings"},)"
              R"("payload":{"challenge_md5":"900150983cd24fb0d6963f7d28e17f72"}})");
    auto empty = InitEventBuilder::buildChallengeAck("", "id-3");
    ASSERT_TRUE(empty && empty->toJsonString());
    EXPECT_NE(empty->toJsonString()->find("d41d8cd98f00b204e9800998ecf8427e"), std::string::npos);
}

}  // namespace
}  // namespace yelm
