#include "yelm/spec/SpeechWakeup/SpeechWakeupPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::SpeechWakeup {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

constexpr const char* kInfo = R"("wakeup_info":{"type":"voice","vendor":"v"})";
constexpr const char* kMeta =
    R"("audio_meta":{"channel":1,"codec":"PCM","duration_in_ms":800,"rate":16000,"type":"wakeup"})";

std::string wakeup(const std::string& members) {
    return "{" + members + "}";
}

TEST(SpeechWakeupPayloadsTest, RegisteredClassesRoundTrip) {
    const std::string full =
        R"({"acoustic_info":{"group_id":"g","group_info":"gi","sse_wakeup_ts":1700000000123,)"
        R"("voiceprint_enroll_scores":[0.5,-2.0],"wakeup_model_version":"m3","wakeup_word_id":"w"},)"
        R"("audio_meta":{"channel":1,"codec":"OPUS","duration_in_ms":800,"rate":16000,"type":"wakeup",)"
        R"("wakeup_time":4294967296},"recognize_followed":false,"recognize_voice_print":true,)"
        R"("wakeup_info":{"ts":-5,"type":"voice","vendor":"v","word":"hello"}})";
    testing::expectRows(NAMESPACE, {
                                       {"Wakeup", 'E', full.c_str()},
                                       {"WakeupStreamFinished", 'e', "{}"},
                                   });
}

TEST(SpeechWakeupPayloadsTest, RequiredObjects) {
    const std::string both = std::string(kInfo) + "," + kMeta;
    const std::string written = "{" + std::string(kMeta) + "," + kInfo + "}";
    expectCases(NAMESPACE,
                {
                    {"Wakeup", wakeup(both).c_str(), true, written.c_str()},
                    {"Wakeup", wakeup(both + R"(,"acoustic_info":{})").c_str(), true,
                     ("{\"acoustic_info\":{}," + written.substr(1)).c_str()},
                    {"Wakeup", wakeup(both + R"(,"acoustic_info":[])").c_str(), false,
                     ("{\"acoustic_info\":null," + written.substr(1)).c_str()},
                    {"Wakeup", wakeup(both + R"(,"recognize_followed":"yes")").c_str(), false,
                     ("{" + std::string(kMeta) + R"(,"recognize_followed":false,)" + kInfo + "}").c_str()},
                });

    // Without "audio_meta" the read fails after "wakeup_info", and the event cannot be written.
    testing::LogCapture logs;
    Wakeup event;
    EXPECT_FALSE(event.fromJson(parse(wakeup(kInfo))));
    ASSERT_NE(nullptr, event.wakeup_info);
    EXPECT_EQ("v", event.wakeup_info->vendor);
    EXPECT_EQ(nullptr, event.audio_meta);
    EXPECT_EQ(R"({"audio_meta":null,"wakeup_info":{"type":"voice","vendor":"v"}})", render(event, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "SpeechWakeup", "toJson: audio_meta not set!"));

    // "wakeup_info" is checked first; nothing after it is written.
    Wakeup empty;
    EXPECT_FALSE(empty.fromJson(parse(wakeup(std::string(kMeta) + R"(,"recognize_followed":true)"))));
    EXPECT_EQ(nullptr, empty.audio_meta);
    EXPECT_FALSE(empty.recognize_followed.hasValue());
    empty.audio_meta = std::make_shared<AudioMeta>();
    EXPECT_EQ(R"({"wakeup_info":null})", render(empty, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "SpeechWakeup", "toJson: wakeup_info not set!"));
    EXPECT_EQ(1,
              logs.count(Logger::ERROR_LEVEL, "SpeechWakeup", "toJson: audio_meta not set!"));  // as before

    // A nested object that fails its own reading fails the event.
    Wakeup bad;
    EXPECT_FALSE(bad.fromJson(
        parse(wakeup(R"("wakeup_info":{"vendor":"v","type":"t","ts":1.5},)" + std::string(kMeta)))));
    EXPECT_EQ(nullptr, bad.wakeup_info);
}

TEST(SpeechWakeupPayloadsTest, AudioMetaNumbers) {
    struct NumberCase {
        const char* members;  // after "codec" and "channel"
        bool ok;
    };
    const NumberCase cases[] = {
        {R"("rate":16000,"type":"t","duration_in_ms":2147483647,"wakeup_time":9007199254740993)", true},
        {R"("rate":16000,"type":"t","duration_in_ms":2147483648)", false},
        {R"("rate":16000.0,"type":"t","duration_in_ms":1)", true},
        {R"("rate":"16000","type":"t","duration_in_ms":1)", false},
        {R"("rate":16000,"type":"t","duration_in_ms":1,"wakeup_time":9223372036854775808)", false},
        {R"("rate":16000,"type":"t","duration_in_ms":1,"wakeup_time":-9223372036854775808)", true},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.members);
        AudioMeta meta;
        EXPECT_EQ(c.ok,
                  meta.fromJson(parse(std::string(R"({"codec":"PCM","channel":2,)") + c.members + "}")));
    }
    AudioMeta meta;
    ASSERT_TRUE(meta.fromJson(parse(
        R"({"codec":"PCM","channel":2,"rate":8000,"type":"t","duration_in_ms":1,"wakeup_time":4294967296})")));
    EXPECT_EQ(4294967296LL, meta.wakeup_time.value());
    ASSERT_TRUE(meta.fromJson(parse(
        R"({"codec":"PCM","channel":2,"rate":8000,"type":"t","duration_in_ms":1,"wakeup_time":9007199254740993})")));
    EXPECT_EQ(9007199254740993LL, meta.wakeup_time.value());  // read whole, not through a double
    EXPECT_FALSE(
        meta.fromJson(parse(R"({"codec":3,"channel":2,"rate":8000,"type":"t","duration_in_ms":1})")));
}

TEST(SpeechWakeupPayloadsTest, EnrollScoresAreFloats) {
    struct ScoreCase {
        const char* input;
        bool ok;
        const char* written;
    };
    const ScoreCase cases[] = {
        {R"({"voiceprint_enroll_scores":[1,0.5,2]})", true, R"({"voiceprint_enroll_scores":[1.0,0.5,2.0]})"},
        {R"({"voiceprint_enroll_scores":[0.1]})", true,
         R"({"voiceprint_enroll_scores":[0.10000000149011612]})"},
        {R"({"voiceprint_enroll_scores":[]})", true, R"({"voiceprint_enroll_scores":[]})"},
        {R"({"voiceprint_enroll_scores":null})", true, "{}"},
        {R"({"voiceprint_enroll_scores":[1,"2"]})", false, R"({"voiceprint_enroll_scores":[]})"},
        {R"({"voiceprint_enroll_scores":[1,true]})", false, R"({"voiceprint_enroll_scores":[]})"},
        {R"({"voiceprint_enroll_scores":[1,null]})", false, R"({"voiceprint_enroll_scores":[]})"},
        {R"({"voiceprint_enroll_scores":{"0":1}})", false, R"({"voiceprint_enroll_scores":[]})"},
        {R"({"voiceprint_enroll_scores":3})", false, R"({"voiceprint_enroll_scores":[]})"},
        // Beyond the float range: refused rather than turned into infinity, which no reader accepts.
        {R"({"voiceprint_enroll_scores":[1,1e39]})", false, R"({"voiceprint_enroll_scores":[]})"},
        {R"({"voiceprint_enroll_scores":[3.4028234663852886e38]})", true,
         R"({"voiceprint_enroll_scores":[3.4028234663852886e+38]})"},
        // The fields after a refused list keep their initial values.
        {R"({"sse_wakeup_ts":"1","wakeup_model_version":"m"})", false, R"({"sse_wakeup_ts":0})"},
        {R"({"voiceprint_enroll_scores":["x"],"wakeup_model_version":"m"})", false,
         R"({"voiceprint_enroll_scores":[]})"},
    };
    testing::LogCapture logs;
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.input);
        AcousticInfo info;
        EXPECT_EQ(c.ok, info.fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(info));
    }

    // A present list replaces what the field held; a bad one leaves it set and empty.
    AcousticInfo info;
    ASSERT_TRUE(info.fromJson(parse(R"({"voiceprint_enroll_scores":[0.25,0.75]})")));
    EXPECT_EQ((std::vector<float>{0.25f, 0.75f}), info.voiceprint_enroll_scores.value());
    EXPECT_TRUE(info.fromJson(parse("{}")));
    EXPECT_EQ(2u, info.voiceprint_enroll_scores.value().size());
    EXPECT_FALSE(info.fromJson(parse(R"({"voiceprint_enroll_scores":[0.5,[]]})")));
    ASSERT_TRUE(info.voiceprint_enroll_scores.hasValue());
    EXPECT_TRUE(info.voiceprint_enroll_scores.value().empty());
    EXPECT_EQ(0u, logs.size());
}

TEST(SpeechWakeupPayloadsTest, WakeupInfo) {
    WakeupInfo info;
    EXPECT_FALSE(info.fromJson(parse(R"({"vendor":"v"})")));
    EXPECT_EQ(R"({"type":"","vendor":"v"})", render(info));
    EXPECT_TRUE(info.fromJson(parse(R"({"vendor":"v","type":"t","word":"","ts":1e3})")));
    EXPECT_EQ(1000, info.ts.value());
    EXPECT_EQ(R"({"ts":1000,"type":"t","vendor":"v","word":""})", render(info));
    EXPECT_EQ("SpeechWakeup.WakeupStreamFinished", WakeupStreamFinished::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(SpeechWakeupWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"AcousticInfo", testing::make<AcousticInfo>, R"({"voiceprint_enroll_scores":[0.5]})"},
        {"AudioMeta", testing::make<AudioMeta>,
         R"({"channel":7,"codec":"","duration_in_ms":7,"rate":7,"type":""})"},
    });
}

}  // namespace
}  // namespace yelm::SpeechWakeup
