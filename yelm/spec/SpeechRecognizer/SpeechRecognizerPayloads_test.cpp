/*
 * Pins down how the SpeechRecognizer payloads are read from JSON and written back, largely through
 * tables of input text, expected read result and expected output. Registered classes are reached
 * by name through the table helpers, while nested ones are built directly, read with fromJson and
 * written with render. The cases rest on one rule: an object's fields are read in a fixed order, a
 * bad one stops the read, and the fields read before it keep their values. A failed read therefore
 * still has a defined output, which the tables check as well. Expected output lists its keys
 * alphabetically, whatever the order in the input.
 */
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::SpeechRecognizer {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

constexpr const char* kRecognize =
    R"({"asr":{"format":{"bits":16,"channel":1,"codec":"OPUS","rate":16000},"lang":"zh-CN","partial_result":true,)"
    R"("vad":true},"post_back":{"audio_process":{"enable":"STORAGE"}},"pre_asr":{"track":1},)"
    R"("remove_end_punctuation":true,"scenario":{"oral_examination_param":{"oral_text":"read"},)"
    R"("translation_param":{"dest_lang":"en","retranslation":false,"retranslation_rate":0.5,"version":"2",)"
    R"("wrap_mode":"PERIOD"},"type":"VIDEO_TRANSLATION","video_translation_param":{"dest_lang":"fr",)"
    R"("url":"https://v.example/1"}},"tts":{"codec":"MP3"}})";

// The end offset, 8589934592, is 2 to the 33rd and is lost if the field shrinks to 32 bits. The
// second result carries nothing but its text, which covers optional fields that are absent. The
// RecognizeResult test checks single values of this text, so the two change together.
constexpr const char* kResult =
    R"({"is_final":true,"results":[{"asr_binary_offset":7,"begin_offset":0,"confidence":0.75,)"
    R"("end_offset":8589934592,"text":"hello","translation":[{"dest_lang":"fr","dest_text":"bonjour",)"
    R"("is_asr_last":true,"is_translation_last":false,"need_update":false,"seg_id":2}],"vendor":"v"},)"
    R"({"text":""}]})";

// Each row gives a class name, a letter and a JSON text. The letter is lower case on exactly the
// rows whose text is "{}", so giving one of those classes its first field means changing its
// letter too.
TEST(SpeechRecognizerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"Cancel", 'e', "{}"},
            {"ExpectSpeech", 'I',
             R"({"post_back":{"audio_process":{"enable":"STORAGE_ONLY"}},"renew_session_after_timeout":true,)"
             R"("timeout":7,"timeout_in_ms":7,"vad_idle_in_ms":7})"},
            {"ExtendSpeech", 'I', R"({"timeout_in_ms":7})"},
            {"Recognize", 'E', kRecognize},
            {"RecognizeResult", 'I', kResult},
            {"RecognizeState", 'C', R"({"wakeup_word":"hey there"})"},
            {"RecognizeStreamFinished", 'e', "{}"},
            {"RecognizeStreamStarted", 'e', "{}"},
            {"RecognizeVoiceprint", 'i', "{}"},
            {"RegisterVoiceprint", 'i', "{}"},
            {"StopCapture", 'i', "{}"},
            {"VoiceprintIdle", 'e', "{}"},
            {"VoiceprintRecognizeResult", 'I', R"({"result":{"id":"vp-1","nick_name":"Ann"}})"},
            {"VoiceprintRegistrationResult", 'I',
             R"({"id":"vp-2","is_finished":true,"message":"ok","nick_name":"Bo","status_code":7})"},
            {"VoiceprintRegistrationStep", 'I', R"({"all":7,"current":7})"},
        });
}

TEST(SpeechRecognizerPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    // An optional field that was never set is left out, so a class with nothing but optional
    // fields reads "{}" successfully and writes it back. A missing required field fails the read,
    // yet the writer still puts out its initial value: false, 0, an empty string or an empty list.
    expectCases(NAMESPACE, {
                               {"ExpectSpeech", "{}", true, "{}"},
                               {"ExtendSpeech", "{}", true, "{}"},
                               {"Recognize", "{}", true, "{}"},
                               {"RecognizeResult", "{}", false, R"({"is_final":false,"results":[]})"},
                               {"RecognizeState", "{}", false, R"({"wakeup_word":""})"},
                               {"VoiceprintRegistrationResult", "{}", false, R"({"id":"","status_code":0})"},
                               {"VoiceprintRegistrationStep", "{}", false, R"({"all":0,"current":0})"},
                           });
}

TEST(SpeechRecognizerPayloadsTest, RecognizeResult) {
    // is_final is read before results, so a bad list leaves is_final as read: true with a missing
    // list gives false for the read and true in the output. Types are not converted, so "true" and
    // 1 are both refused as a bool. An integer is accepted for the floating-point confidence, and
    // 1 comes back as 1.0, but 1.5 is refused for the integer begin_offset. An empty translation
    // list counts as set and is written as [], not dropped.
    expectCases(NAMESPACE,
                {
                    {"RecognizeResult", R"({"is_final":false,"results":[]})", true,
                     R"({"is_final":false,"results":[]})"},
                    {"RecognizeResult", R"({"is_final":"true","results":[]})", false,
                     R"({"is_final":false,"results":[]})"},
                    {"RecognizeResult", R"({"is_final":1,"results":[]})", false,
                     R"({"is_final":false,"results":[]})"},
                    {"RecognizeResult", R"({"is_final":true})", false, R"({"is_final":true,"results":[]})"},
                    {"RecognizeResult", R"({"is_final":true,"results":{}})", false,
                     R"({"is_final":true,"results":[]})"},
                    // One bad element empties the whole list, the good one read before it included.
                    {"RecognizeResult", R"({"is_final":true,"results":[{"text":"a"},{"vendor":"v"}]})", false,
                     R"({"is_final":true,"results":[]})"},
                    {"RecognizeResult", R"({"is_final":true,"results":[{"text":"a"},"b"]})", false,
                     R"({"is_final":true,"results":[]})"},
                    {"RecognizeResult", R"({"is_final":true,"results":[{"text":"a","confidence":1}]})", true,
                     R"({"is_final":true,"results":[{"confidence":1.0,"text":"a"}]})"},
                    {"RecognizeResult", R"({"is_final":true,"results":[{"text":"a","confidence":"0.5"}]})",
                     false, R"({"is_final":true,"results":[]})"},
                    {"RecognizeResult", R"({"is_final":true,"results":[{"text":"a","begin_offset":1.5}]})",
                     false, R"({"is_final":true,"results":[]})"},
                    {"RecognizeResult", R"({"is_final":true,"results":[{"text":"a","translation":[]}]})",
                     true, R"({"is_final":true,"results":[{"text":"a","translation":[]}]})"},
                    // A translation without its required "need_update" fails every level above it.
                    {"RecognizeResult",
                     R"({"is_final":true,"results":[{"text":"a","translation":[{"dest_text":"x",)"
                     R"("dest_lang":"y"}]}]})",
                     false, R"({"is_final":true,"results":[]})"},
                });

    // Reads the large sample straight into the class, since a text comparison alone would not show
    // which member received which value.
    RecognizeResult result;
    ASSERT_TRUE(result.fromJson(parse(kResult)));
    // Has to be an ASSERT, because the lines below index the list and would run past its end if it
    // were shorter.
    ASSERT_EQ(2u, result.results.size());
    const RecognizeResultItem& first = *result.results[0];
    // Exact comparison works here because 0.75 is a sum of powers of two and has no rounding
    // error.
    EXPECT_EQ(0.75, first.confidence.value());
    EXPECT_EQ(8589934592LL, first.end_offset.value());
    ASSERT_EQ(1u, first.translation.value().size());
    EXPECT_EQ(2, first.translation.value()[0]->seg_id.value());
    // An absent confidence must stay distinguishable from a confidence of 0, so the holder is
    // checked for being empty rather than for its value.
    EXPECT_FALSE(result.results[1]->confidence.hasValue());
}

// Reads the class on its own, because inside a RecognizeResult a failed translation empties the
// whole list and hides how far the read got.
TEST(SpeechRecognizerPayloadsTest, TranslationResult) {
    struct ResultCase {
        const char* input;
        bool ok;
        const char* written;
    };
    // An optional field that is present but bad leaves its holder set to the initial value, so it
    // appears in the output. The seg_id 2147483648 is one above the largest 32-bit signed integer
    // and is written as 0. In the last case is_asr_last fails first, so the valid seg_id of 1 is
    // never read and does not appear.
    const ResultCase cases[] = {
        {R"({"dest_text":"x","dest_lang":"y","need_update":true})", true,
         R"({"dest_lang":"y","dest_text":"x","need_update":true})"},
        {R"({"dest_text":"x","dest_lang":"y","need_update":0})", false,
         R"({"dest_lang":"y","dest_text":"x","need_update":false})"},
        {R"({"dest_text":"x","dest_lang":"y","need_update":true,"seg_id":2147483648})", false,
         R"({"dest_lang":"y","dest_text":"x","need_update":true,"seg_id":0})"},
        {R"({"dest_text":"x","dest_lang":"y","need_update":true,"is_asr_last":"no","seg_id":1})", false,
         R"({"dest_lang":"y","dest_text":"x","is_asr_last":false,"need_update":true})"},
    };
    for (const ResultCase& c : cases) {
        // Adds the input to any failure message, which otherwise would not tell which case of the
        // loop failed.
        SCOPED_TRACE(c.input);
        RecognizeTranslationResult result;
        EXPECT_EQ(c.ok, result.fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(result));
    }
}

TEST(SpeechRecognizerPayloadsTest, RecognizeScenario) {
    // The outputs also show the read order: remove_end_punctuation comes before scenario, and tts
    // before pre_asr, so a bad tts leaves a valid pre_asr unread. A nested object that fails is
    // dropped as a whole and written as null, even if some of its own fields were good. An enum
    // string that matches no literal is not a failure: "oral_examination" in lower case falls back
    // to the first literal, SIMULTANEOUS_TRANSLATION. A number in place of the string is a
    // failure.
    expectCases(NAMESPACE,
                {
                    // "type" is required: the scenario stays set without an object.
                    {"Recognize", R"({"scenario":{}})", false, R"({"scenario":null})"},
                    {"Recognize", R"({"scenario":{"type":"ORAL_EXAMINATION"}})", true,
                     R"({"scenario":{"type":"ORAL_EXAMINATION"}})"},
                    {"Recognize", R"({"scenario":{"type":"oral_examination"}})", true,
                     R"({"scenario":{"type":"SIMULTANEOUS_TRANSLATION"}})"},
                    {"Recognize", R"({"scenario":{"type":2}})", false, R"({"scenario":null})"},
                    {"Recognize",
                     R"({"remove_end_punctuation":false,"scenario":{"type":"VIDEO_TRANSLATION",)"
                     R"("video_translation_param":{"url":"u"}}})",
                     false, R"({"remove_end_punctuation":false,"scenario":null})"},
                    {"Recognize", R"({"remove_end_punctuation":"yes","scenario":{"type":"VIDEO"}})", false,
                     R"({"remove_end_punctuation":false})"},
                    {"Recognize", R"({"asr":{"vad":1}})", false, R"({"asr":null})"},
                    {"Recognize", R"({"pre_asr":{"track":"1"}})", false, R"({"pre_asr":null})"},
                    {"Recognize", R"({"tts":[],"pre_asr":{"track":1}})", false, R"({"tts":null})"},
                });

    RecognizeScenario scenario;
    // The three literals take the values 0 to 2, so 3 is the first value without a name. It is
    // written as an empty string instead of indexing past the literals.
    scenario.type = ScenarioType{3};
    EXPECT_EQ(R"({"type":""})", render(scenario));
}

TEST(SpeechRecognizerPayloadsTest, RetranslationRateIsAFloat) {
    struct RateCase {
        const char* rate;
        bool ok;
        const char* written;  // the "retranslation_rate" member written back
    };
    // The rate is text that is spliced into the JSON, so a case can hold a quoted string as well
    // as a number. 3.4028235e38 rounds to the largest float and is accepted, and its output shows
    // that float's digits as a double.
    const RateCase cases[] = {
        {"0.1", true, "0.10000000149011612"},  // the float nearest to 0.1, widened
        {"1", true, "1.0"},
        {"-0.5", true, "-0.5"},
        {"3.4028235e38", true, "3.4028234663852886e+38"},
        {"1e39", false, "0.0"},  // beyond the float range: refused, the holder keeps its initial value
        {"\"0.1\"", false, "0.0"},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.rate);
        RecognizeTranslationParam param;
        EXPECT_EQ(c.ok, param.fromJson(
                            parse(std::string(R"({"dest_lang":"en","retranslation_rate":)") + c.rate + "}")));
        EXPECT_EQ(std::string(R"({"dest_lang":"en","retranslation_rate":)") + c.written + "}", render(param));
    }

    RecognizeTranslationParam param;
    ASSERT_TRUE(param.fromJson(parse(R"({"dest_lang":"en","retranslation_rate":0.1,"wrap_mode":"VAD"})")));
    // The literal needs its f suffix: the stored float widens to 0.10000000149011612, which is not
    // equal to the double 0.1.
    EXPECT_EQ(0.1f, param.retranslation_rate.value());
    EXPECT_EQ(WrapMode{1}, param.wrap_mode.value());
}

TEST(SpeechRecognizerPayloadsTest, PostBackWithoutAudioProcess) {
    // Must exist before the first write, since the counts below cover everything logged during the
    // test.
    testing::LogCapture logs;
    // A post-back read without its audio process fails the read and is written with "audio_process": null.
    // The post-back's own writer fails and logs, but the classes that hold it are still written.
    for (const char* name : {"Recognize", "ExpectSpeech"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<Payload> payload;
        ASSERT_TRUE(createPayload(NAMESPACE, name, payload));
        // The array is the wrong type for audio_process, so the post-back fails and, with it, the
        // payload that holds it.
        EXPECT_FALSE(payload->fromJson(parse(R"({"post_back":{"audio_process":[]}})")));
        EXPECT_EQ(R"({"post_back":null})", render(*payload));

        // A failed read never leaves a post-back without its audio process in place, so that state
        // has to be built by hand.
        auto postBack = std::make_shared<PostBack>();
        if (auto* recognize = dynamic_cast<Recognize*>(payload.get())) {
            recognize->post_back.emplace(std::move(postBack));
        } else {
            // The cast to a reference throws if the payload is neither of the two classes, so a
            // name added to the loop without its own branch fails loudly.
            dynamic_cast<ExpectSpeech&>(*payload).post_back.emplace(std::move(postBack));
        }
        EXPECT_EQ(R"({"post_back":{"audio_process":null}})", render(*payload));
    }
    // One message for each of the two classes. The reads that fail and the writes of "post_back":
    // null add none.
    EXPECT_EQ(2, logs.count(Logger::ERROR_LEVEL, "SpeechRecognizer", "toJson: audio_process not set!"));

    PostBack postBack;
    EXPECT_FALSE(postBack.fromJson(parse(R"({"audio_process":{}})")));
    EXPECT_EQ(nullptr, postBack.audio_process);
    // Writing the post-back directly exposes its own failure, which the holding classes above do
    // not pass on; hence the false argument.
    EXPECT_EQ(R"({"audio_process":null})", render(postBack, false));
    EXPECT_EQ(3, logs.count(Logger::ERROR_LEVEL, "SpeechRecognizer", "toJson: audio_process not set!"));
    // The total equals the count of the expected message, which proves that nothing else was
    // logged.
    EXPECT_EQ(3u, logs.size());
}

// One object is read repeatedly, so the second read also shows that an unknown literal resets the
// mode: after STORAGE_ONLY, "DISK" gives 0 rather than leaving 2. A bool fails the read, and the
// value 3, one past the last literal, is written as an empty string.
TEST(SpeechRecognizerPayloadsTest, AudioProcessMode) {
    AudioProcess process;
    ASSERT_TRUE(process.fromJson(parse(R"({"enable":"STORAGE_ONLY"})")));
    EXPECT_EQ(AudioProcessMode{2}, process.enable);
    ASSERT_TRUE(process.fromJson(parse(R"({"enable":"DISK"})")));
    EXPECT_EQ(AudioProcessMode{0}, process.enable);
    EXPECT_FALSE(process.fromJson(parse(R"({"enable":true})")));
    process.enable = AudioProcessMode{3};
    EXPECT_EQ(R"({"enable":""})", render(process));
}

// A required nested object stays null after a failed read, whether it has the wrong type or lacks
// a required field of its own. Writing it then gives null and logs an error.
TEST(SpeechRecognizerPayloadsTest, VoiceprintRecognizeResultWithoutResult) {
    testing::LogCapture logs;
    VoiceprintRecognizeResult result;
    EXPECT_FALSE(result.fromJson(parse(R"({"result":"vp-1"})")));
    EXPECT_EQ(nullptr, result.result);
    EXPECT_EQ(R"({"result":null})", render(result, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "SpeechRecognizer", "toJson: result not set!"));

    EXPECT_FALSE(result.fromJson(parse(R"({"result":{"id":"vp-1"}})")));
    EXPECT_EQ(nullptr, result.result);
    // The empty nick_name is accepted where the missing one was refused: a required string has to
    // be present, not filled.
    ASSERT_TRUE(result.fromJson(parse(R"({"result":{"id":"vp-1","nick_name":""}})")));
    EXPECT_EQ(R"({"result":{"id":"vp-1","nick_name":""}})", render(result));
}

TEST(SpeechRecognizerPayloadsTest, Numbers) {
    // A number with a zero fraction is accepted as an integer, so 200.0 becomes 200, while 5.5 is
    // refused. The two large status codes lie one step outside the 32-bit signed range at either
    // end. ExpectSpeech stops at timeout_in_ms, which is written as 0, so the valid vad_idle_in_ms
    // after it stays unset and is left out.
    expectCases(NAMESPACE, {
                               {"VoiceprintRegistrationResult", R"({"id":"v","status_code":200.0})", true,
                                R"({"id":"v","status_code":200})"},
                               {"VoiceprintRegistrationResult", R"({"id":"v","status_code":2147483648})",
                                false, R"({"id":"v","status_code":0})"},
                               {"VoiceprintRegistrationResult", R"({"id":"v","status_code":-2147483649})",
                                false, R"({"id":"v","status_code":0})"},
                               {"VoiceprintRegistrationResult",
                                R"({"id":"v","status_code":1,"message":"m","is_finished":"true"})", false,
                                R"({"id":"v","is_finished":false,"message":"m","status_code":1})"},
                               {"VoiceprintRegistrationStep", R"({"all":3,"current":"1"})", false,
                                R"({"all":3,"current":0})"},
                               {"ExpectSpeech", R"({"timeout":5,"timeout_in_ms":5.5,"vad_idle_in_ms":1})",
                                false, R"({"timeout":5,"timeout_in_ms":0})"},
                               {"ExtendSpeech", R"({"timeout_in_ms":true})", false, R"({"timeout_in_ms":0})"},
                               {"RecognizeState", R"({"wakeup_word":""})", true, R"({"wakeup_word":""})"},
                           });
}

TEST(SpeechRecognizerPayloadsTest, Converters) {
    // The position in the list is the numeric value, so STORAGE_ONLY is 2. Reordering literals
    // would change what the numeric checks in this file mean.
    testing::expectLiterals<AudioProcessMode>({"UNKNOWN", "STORAGE", "STORAGE_ONLY"});
    testing::expectLiterals<ScenarioType>(
        {"SIMULTANEOUS_TRANSLATION", "VIDEO_TRANSLATION", "ORAL_EXAMINATION"});
    testing::expectLiterals<WrapMode>({"UNKNOWN", "VAD", "PERIOD"});
    EXPECT_EQ("STORAGE", audioProcessModeToString(AudioProcessMode{1}));
    EXPECT_EQ(ScenarioType{1}, scenarioTypeFromString("VIDEO_TRANSLATION"));
    EXPECT_EQ(WrapMode{2}, wrapModeFromString("PERIOD"));
    // Matching is case-sensitive, and a string that matches nothing gives the value 0.
    EXPECT_EQ(WrapMode{0}, wrapModeFromString("period"));
    EXPECT_EQ("SpeechRecognizer.Recognize", Recognize::FULL_NAME);
    EXPECT_EQ("SpeechRecognizer.RecognizeResult", RecognizeResult::FULL_NAME);
    EXPECT_EQ("SpeechRecognizer.RecognizeStreamFinished", RecognizeStreamFinished::FULL_NAME);
    EXPECT_EQ("SpeechRecognizer.StopCapture", StopCapture::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(SpeechRecognizerWidthsTest, NumberFieldsKeepTheirWidth) {
    // Each row passes a factory for its class instead of going through the registry by name. The
    // texts hold the required fields at their initial values plus the number under test.
    testing::expectNestedRows({
        {"RecognizeTranslationParam", testing::make<RecognizeTranslationParam>,
         R"({"dest_lang":"","retranslation_rate":0.5})"},
        {"RecognizeTranslationResult", testing::make<RecognizeTranslationResult>,
         R"({"dest_lang":"","dest_text":"","need_update":false,"seg_id":7})"},
    });
}

}  // namespace
}  // namespace yelm::SpeechRecognizer
