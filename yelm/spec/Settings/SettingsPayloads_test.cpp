#include "yelm/spec/Settings/SettingsPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/Settings/SettingsTypes.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Settings {
namespace {

using testing::expectRows;
using testing::parse;
using testing::render;

TEST(SettingsPayloadsTest, EveryRegisteredClassRoundTripsThroughItsMessage) {
    const std::vector<testing::Row> rows = {
        {"AuthorizationUpdated", 'E', R"({"authorization":["Bearer-len-12","dev"]})"},
        {"ConnectionChallenge", 'I', R"({"aes_token":"k","challenge":"c-1","token_expires_in":7})"},
        {"ConnectionChallengeAck", 'E', R"({"challenge_md5":"0cc175b9c0f1b6a831c399e269772661"})"},
        {"GlobalConfig", 'E',
         R"({"asr":{"format":{"bits":16,"channel":1,"codec":"OPUS","opus_frame_size":20,"rate":16000},"lang":"zh",)"
         R"("partial_result":true,"smart_volume":false,"tuning_params":{"enable_timeout":true,)"
         R"("max_audio_seconds":60,"vendor":"v"},"vad":true},)"
         R"("client_info":{"capabilities_version":7,"device_id":"d","engine_id":"main_1","latitude":39.5,)"
         R"("longitude":116.25,"network":"WIFI","wake_up_with_voice_setting":{"voice":true,"voiceprint":false}},)"
         R"("locale":{"langs":["zh-CN","en-US"],"location":"CN","region":"SINGAPORE"},)"
         R"("pre_asr":{"track":2},"push":{"qo":{"reg_id":"r"},"umeng":{"device_token":"t"}},)"
         R"("sdk":{"lang":"CPP","version":3},)"
         R"("tts":{"audio_type":"STREAM","codec":"MP3","emotion":{"category":"WARM","level":"MEDIUM"},"lang":"zh",)"
         R"("speaker":"s","tuning_params":{"rate":16000,"speed":5,"tone":4,"vendor":"v"},"vendor":"v","volume":50}})"},
        {"GlobalConfigState", 'C', R"({"tts":{"codec":"PCM"}})"},
        {"HeadersUpdated", 'E', R"({"authorization":["a","b"],"user_agent":"ua"})"},
        {"PowerState", 'C', R"({"scheduled_shutdown":true})"},
        {"SetAIShortcut", 'C', "{}"},
        {"SetPlayerProperty", 'I', R"({"player_type":"VIDEO","source":"KUGOU_MUSIC"})"},
        {"TVClientInfo", 'C', R"({"license":"GITV"})"},
    };
    expectRows(NAMESPACE, rows);
}

struct Case {
    const char* input;    // the object read
    bool ok;              // fromJson's result
    const char* written;  // toJson of the object afterwards
};

template <class T>
void expectCases(const std::vector<Case>& cases) {
    testing::LogCapture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(typeid(T).name()) + " " + c.input);
        T object;
        EXPECT_EQ(c.ok, object.fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(object));
    }
    EXPECT_EQ(0u, logs.size());  // nothing in this namespace logs
}

TEST(SettingsPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases<AuthorizationUpdated>({{"{}", false, R"({"authorization":[]})"}});
    expectCases<ConnectionChallenge>({{"{}", false, R"({"challenge":""})"}});
    expectCases<ConnectionChallengeAck>({{"{}", false, R"({"challenge_md5":""})"}});
    expectCases<GlobalConfig>({{"{}", true, "{}"}});
    expectCases<GlobalConfigState>({{"{}", true, "{}"}});
    expectCases<HeadersUpdated>({{"{}", true, "{}"}});
    expectCases<PowerState>({{"{}", false, R"({"scheduled_shutdown":false})"}});
    expectCases<SetAIShortcut>({{"{}", true, "{}"}, {R"({"a":[1]})", true, "{}"}, {"null", true, "{}"}});
    expectCases<SetPlayerProperty>({{"{}", false, R"({"player_type":"UNKNOWN"})"}});
    expectCases<TVClientInfo>({{"{}", true, "{}"}});
    expectCases<ClientInfo>({{"{}", true, "{}"}, {"[]", true, "{}"}});
    expectCases<SDKConfig>({{"{}", false, R"({"lang":"JAVA","version":0})"}});
    expectCases<LocaleConfig>({{"{}", false, R"({"langs":[],"location":""})"}});
    expectCases<WakeUpWithVoiceSetting>({{"{}", false, R"({"voice":false,"voiceprint":false})"}});
    expectCases<QOPushConfig>({{"{}", false, R"({"reg_id":""})"}});
    expectCases<UMengPushConfig>({{"{}", false, R"({"device_token":""})"}});
    for (const char* empty : {"{}", "null"}) {
        expectCases<AsrConfig>({{empty, true, "{}"}});
        expectCases<AudioFormat>({{empty, true, "{}"}});
        expectCases<AsrTuningParams>({{empty, true, "{}"}});
        expectCases<TtsConfig>({{empty, true, "{}"}});
        expectCases<TtsTuningParams>({{empty, true, "{}"}});
        expectCases<PreAsrConfig>({{empty, true, "{}"}});
        expectCases<PushConfig>({{empty, true, "{}"}});
    }
}

TEST(SettingsPayloadsTest, GlobalConfig) {
    GlobalConfig config;
    EXPECT_EQ("{}", render(config));
    auto sdk = std::make_shared<SDKConfig>();
    sdk->version = 2;
    sdk->lang = SDKLanguage{1};
    config.sdk.emplace(std::move(sdk));
    EXPECT_EQ(R"({"sdk":{"lang":"CPP","version":2}})", render(config));

    expectCases<GlobalConfig>({
        // A failed nested block stays set without an object; the blocks after it are not read.
        {R"({"asr":{"vad":1},"tts":{"codec":"MP3"}})", false, R"({"asr":null})"},
        {R"({"tts":{"emotion":{"category":"SAD"}},"sdk":{"version":1,"lang":"C"}})", false,
         R"({"tts":null})"},
        {R"({"push":{"qo":{}},"sdk":{"version":1,"lang":"C"}})", false, R"({"push":null})"},
        {R"({"client_info":null,"pre_asr":{"track":2.0},"locale":{"langs":[],"location":""}})", true,
         R"({"locale":{"langs":[],"location":""},"pre_asr":{"track":2}})"},
        {R"({"sdk":{"version":1.5,"lang":"C"}})", false, R"({"sdk":null})"},
    });
}

TEST(SettingsPayloadsTest, EnumerationFields) {
    expectCases<SDKConfig>({
        {R"({"version":2,"lang":"cpp"})", true, R"({"lang":"JAVA","version":2})"},
        {R"({"version":2,"lang":1})", false, R"({"lang":"JAVA","version":2})"},
        {R"({"version":"2","lang":"C"})", false, R"({"lang":"JAVA","version":0})"},
    });
    expectCases<SetPlayerProperty>({
        {R"({"player_type":"AUDIO","source":"SPOTIFY"})", true,
         R"({"player_type":"AUDIO","source":"UNKNOWN"})"},
        {R"({"player_type":"AUDIO","source":"TELMUK_MUSIC"})", true,
         R"({"player_type":"AUDIO","source":"TELMUK_MUSIC"})"},
        {R"({"player_type":"video"})", true, R"({"player_type":"UNKNOWN"})"},
        {R"({"player_type":"VIDEO","source":4})", false, R"({"player_type":"VIDEO","source":"UNKNOWN"})"},
    });
    expectCases<TVClientInfo>({
        {R"({"license":"ICNTV"})", true, R"({"license":"ICNTV"})"},
        {R"({"license":"icntv"})", true, R"({"license":"UNKNOWN"})"},
        {R"({"license":true})", false, R"({"license":"UNKNOWN"})"},
    });
    expectCases<TtsConfig>({
        {R"({"audio_type":"URL","emotion":{"category":"SURPRISE","level":"HIGH"}})", true,
         R"({"audio_type":"URL","emotion":{"category":"SURPRISE","level":"HIGH"}})"},
        {R"({"emotion":{"category":"surprise","level":"LOW"}})", true,
         R"({"emotion":{"category":"DEFAULT","level":"LOW"}})"},
        {R"({"emotion":{"category":"HAPPY"},"vendor":"v"})", false, R"({"emotion":null,"vendor":"v"})"},
        {R"({"audio_type":"stream"})", true, R"({"audio_type":"UNKNOWN"})"},
    });

    SetPlayerProperty property;
    ASSERT_TRUE(property.fromJson(parse(R"({"player_type":"AUDIO","source":"TELMUK_MUSIC"})")));
    EXPECT_EQ(PlayerSource{4}, property.source.value());
    property.player_type = PlayerType{7};
    EXPECT_EQ(R"({"player_type":"","source":"TELMUK_MUSIC"})", render(property));

    TtsConfig tts;
    ASSERT_TRUE(tts.fromJson(parse(R"({"emotion":{"category":"SURPRISE","level":"HIGH"}})")));
    EXPECT_EQ(SpeechSynthesizer::EmotionCategory{6}, tts.emotion.value()->category);
    EXPECT_EQ(SpeechSynthesizer::EmotionLevel{2}, tts.emotion.value()->level);
}

TEST(SettingsPayloadsTest, LocaleAndPushConfig) {
    expectCases<LocaleConfig>({
        {R"({"location":"CN","region":"SINGAPORE"})", false, R"({"langs":[],"location":""})"},
        {R"({"langs":[],"location":""})", true, R"({"langs":[],"location":""})"},
        {R"({"langs":["zh",1],"location":"CN"})", false, R"({"langs":[],"location":""})"},
        {R"({"langs":["zh"],"location":"CN","region":"EUROPE"})", true,
         R"({"langs":["zh"],"location":"CN","region":"MAINLAND"})"},
    });
    expectCases<PushConfig>({
        {R"({"qo":{}})", false, R"({"qo":null})"},
        {R"({"qo":{"reg_id":"r"},"umeng":{"device_token":5}})", false,
         R"({"qo":{"reg_id":"r"},"umeng":null})"},
        {R"({"qo":null,"umeng":{"device_token":"t"}})", true, R"({"umeng":{"device_token":"t"}})"},
    });
}

TEST(SettingsPayloadsTest, ClientInfoNumbersAndReadOrder) {
    expectCases<ClientInfo>({
        {R"({"longitude":116,"latitude":-0.5})", true, R"({"latitude":-0.5,"longitude":116.0})"},
        {R"({"longitude":"116"})", false, R"({"longitude":0.0})"},
        // "timestamp" fails: it stays set at 0 and the fields from "bind_id" on are never read.
        {R"({"device_id":"d","timestamp":"1","bind_id":"b","model_id":"m"})", false,
         R"({"device_id":"d","timestamp":0})"},
        {R"({"timestamp":1700000000000,"capabilities_version":9007199254740993})", true,
         R"({"capabilities_version":9007199254740993,"timestamp":1700000000000})"},
        {R"({"network":"DATA","gps_opened":true,"restrict_imei":false,"sn":"s"})", true,
         R"({"gps_opened":true,"network":"DATA","restrict_imei":false,"sn":"s"})"},
        {R"({"network":"5G"})", true, R"({"network":"UNKNOWN"})"},
        {R"({"wake_up_with_voice_setting":{"voice":true}})", false, R"({"wake_up_with_voice_setting":null})"},
        {R"({"continuous_dialog":"yes"})", false, R"({"continuous_dialog":false})"},
    });
}

TEST(SettingsPayloadsTest, ChallengeHandshake) {
    expectCases<ConnectionChallenge>({
        {R"({"challenge":"c"})", true, R"({"challenge":"c"})"},
        {R"({"challenge":"c","aes_token":null,"token_expires_in":2.5})", false,
         R"({"challenge":"c","token_expires_in":0})"},
        {R"({"challenge":7,"aes_token":"k"})", false, R"({"challenge":""})"},
        {R"({"challenge":"c","token_expires_in":2147483648})", false,
         R"({"challenge":"c","token_expires_in":0})"},
    });
    expectCases<ConnectionChallengeAck>({{R"({"challenge_md5":["x"]})", false, R"({"challenge_md5":""})"}});
}

TEST(SettingsPayloadsTest, HeadersAndAuthorization) {
    HeadersUpdated headers;
    EXPECT_EQ("{}", render(headers));
    headers.setAuthorization({});
    EXPECT_EQ(R"({"authorization":[]})", render(headers));
    headers.setAuthorization({"Bearer x", "y"});
    EXPECT_EQ(R"({"authorization":["Bearer x","y"]})", render(headers));

    // The engine's header-update event carries the empty array.
    auto payload = std::make_shared<HeadersUpdated>();
    payload->setAuthorization({});
    std::shared_ptr<Event> event;
    ASSERT_TRUE(buildEvent(payload, "e-1", event));
    ASSERT_NE(nullptr, event->toJsonString());
    EXPECT_EQ(R"({"header":{"id":"e-1","name":"HeadersUpdated","namespace":"Settings"},)"
              R"("payload":{"authorization":[]}})",
              *event->toJsonString());

    expectCases<HeadersUpdated>({
        {R"({"authorization":[],"user_agent":"ua"})", true, R"({"authorization":[],"user_agent":"ua"})"},
        {R"({"authorization":"a","user_agent":"ua"})", false, R"({"authorization":[]})"},
        {R"({"authorization":null,"user_agent":3})", false, R"({"user_agent":""})"},
    });
    expectCases<AuthorizationUpdated>({
        {R"({"authorization":[]})", true, R"({"authorization":[]})"},
        {R"({"authorization":["a",null]})", false, R"({"authorization":[]})"},
    });
}

TEST(SettingsPayloadsTest, AudioFormatSetCodec) {
    AudioFormat format;
    EXPECT_EQ(&format, &format.setCodec("OPUS"));
    EXPECT_EQ(R"({"codec":"OPUS"})", render(format));
    format.setCodec("PCM").setCodec("PCM");
    EXPECT_EQ(R"({"codec":"PCM"})", render(format));
    expectCases<AudioFormat>({
        {R"({"codec":"OPUS","bits":16.0,"rate":16000,"channel":1,"opus_frame_size":20})", true,
         R"({"bits":16,"channel":1,"codec":"OPUS","opus_frame_size":20,"rate":16000})"},
        {R"({"codec":"OPUS","bits":true,"rate":16000})", false, R"({"bits":0,"codec":"OPUS"})"},
    });
}

TEST(SettingsPayloadsTest, Converters) {
    EXPECT_EQ(PlayerType{2}, playerTypeFromString("VIDEO"));
    EXPECT_EQ("KUGOU_MUSIC", playerSourceToString(PlayerSource{6}));
    EXPECT_EQ("", playerSourceToString(PlayerSource{7}));
    EXPECT_EQ(SDKLanguage{2}, sdkLanguageFromString("C"));
    EXPECT_EQ(SDKLanguage{0}, sdkLanguageFromString("cpp"));
    EXPECT_EQ("", sdkLanguageToString(SDKLanguage{-1}));
    EXPECT_EQ(TVLicense{2}, tvLicenseFromString("GITV"));
    EXPECT_EQ(TtsAudioType{0}, ttsAudioTypeFromString(""));
    EXPECT_EQ("URL", ttsAudioTypeToString(TtsAudioType{2}));
}

TEST(SettingsPayloadsTest, EveryLiteralRoundTrips) {
    testing::expectLiterals<PlayerType>({"UNKNOWN", "AUDIO", "VIDEO"});
    testing::expectLiterals<PlayerSource>(
        {"UNKNOWN", "AUTO", "QQ_MUSIC", "KW_MUSIC", "TELMUK_MUSIC", "NETEASE_MUSIC", "KUGOU_MUSIC"});
    testing::expectLiterals<SDKLanguage>({"JAVA", "CPP", "C"});
    testing::expectLiterals<TVLicense>({"UNKNOWN", "ICNTV", "GITV"});
    testing::expectLiterals<TtsAudioType>({"UNKNOWN", "STREAM", "URL"});
}

TEST(SettingsPayloadsTest, NameConstants) {
    EXPECT_EQ("Settings.HeadersUpdated", HeadersUpdated::FULL_NAME);
    EXPECT_EQ("Settings.ConnectionChallenge", ConnectionChallenge::FULL_NAME);
    EXPECT_EQ("Settings.GlobalConfig", GlobalConfig::FULL_NAME);
    EXPECT_EQ("ConnectionChallengeAck", ConnectionChallengeAck::NAME);
    EXPECT_EQ("Settings", TVClientInfo::NAMESPACE);

    std::shared_ptr<Payload> payload;
    ASSERT_TRUE(createPayload(NAMESPACE, "HeadersUpdated", payload));
    auto headers = std::dynamic_pointer_cast<HeadersUpdated>(payload);
    ASSERT_NE(nullptr, headers);
    EXPECT_FALSE(headers->authorization.hasValue());
    EXPECT_FALSE(headers->user_agent.hasValue());
    for (const char* nested : {"ClientInfo", "TtsConfig", "AsrConfig", "SDKConfig", "settings.PowerState"}) {
        std::shared_ptr<Payload> none;
        EXPECT_FALSE(createPayload(NAMESPACE, nested, none)) << nested;
    }
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(SettingsWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"AsrTuningParams", testing::make<AsrTuningParams>, R"({"max_audio_seconds":7})"},
        {"AudioFormat", testing::make<AudioFormat>, R"({"bits":7,"channel":7,"opus_frame_size":7,"rate":7})"},
        {"PreAsrConfig", testing::make<PreAsrConfig>, R"({"track":7})"},
        {"SDKConfig", testing::make<SDKConfig>, R"({"lang":"JAVA","version":7})"},
        {"TtsConfig", testing::make<TtsConfig>, R"({"volume":7})"},
        {"TtsTuningParams", testing::make<TtsTuningParams>, R"({"rate":7,"speed":7,"tone":7})"},
    });
}

}  // namespace
}  // namespace yelm::Settings
