/*
 * Checks how the SpeechSynthesizer payloads and the emotion nested in Speak are read and written.
 * Registered classes go through tables by name, while the emotion is read directly so that its two
 * halves can be checked after a failure. Reading stops at the first bad field, and the output
 * shows which fields were reached.
 */
#include "yelm/spec/SpeechSynthesizer/SpeechSynthesizerPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::SpeechSynthesizer {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(SpeechSynthesizerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE,
                        {
                            {"FinishSpeakStream", 'i', "{}"},
                            {"Speak", 'I',
                             R"({"codec":"OPUS2","emotion":{"category":"SURPRISE","level":"HIGH"},)"
                             R"("sample_rate":7,"text":"hello","url":"https://tts.example/a.mp3"})"},
                            {"Synthesize", 'E',
                             R"({"need_avatar":true,"text":"read this","tts":{"lang":"en-US","volume":80}})"},
                        });
}

TEST(SpeechSynthesizerPayloadsTest, Speak) {
    // An unknown codec name such as "opus" is accepted and becomes MP3, but an emotion without its
    // level fails and is written as null. That failure comes before codec in the read order, so
    // the valid "WAV" is missing from the output.
    expectCases(
        NAMESPACE,
        {
            {"Speak", "{}", false, R"({"text":""})"},
            {"Speak", R"({"text":"t"})", true, R"({"text":"t"})"},
            {"Speak", R"({"text":"t","codec":"PCM"})", true, R"({"codec":"PCM","text":"t"})"},
            {"Speak", R"({"text":"t","codec":"opus"})", true, R"({"codec":"MP3","text":"t"})"},
            {"Speak", R"({"text":"t","sample_rate":16000.5})", false, R"({"sample_rate":0,"text":"t"})"},
            {"Speak", R"({"text":"t","emotion":{"category":"HAPPY"},"codec":"WAV"})", false,
             R"({"emotion":null,"text":"t"})"},
            {"Speak", R"({"text":"t","emotion":"HAPPY"})", false, R"({"emotion":null,"text":"t"})"},
        });

    Speak speak;
    ASSERT_TRUE(speak.fromJson(parse(R"({"text":"t","codec":"OPUS2"})")));
    EXPECT_EQ(Common::Codec{3}, speak.codec.value());
}

TEST(SpeechSynthesizerPayloadsTest, Synthesize) {
    // tts is read before need_avatar. A bad need_avatar therefore leaves the finished tts in
    // place, while a bad tts leaves need_avatar unread and absent. An empty text satisfies the
    // required field; a missing one does not.
    expectCases(NAMESPACE, {
                               {"Synthesize", "{}", false, R"({"text":""})"},
                               {"Synthesize", R"({"text":""})", true, R"({"text":""})"},
                               {"Synthesize", R"({"text":"t","tts":{"audio_type":"STREAM"},"need_avatar":1})",
                                false, R"({"need_avatar":false,"text":"t","tts":{"audio_type":"STREAM"}})"},
                               {"Synthesize", R"({"text":"t","tts":5,"need_avatar":true})", false,
                                R"({"text":"t","tts":null})"},
                           });
}

TEST(SpeechSynthesizerPayloadsTest, Emotion) {
    struct EmotionCase {
        const char* input;
        bool ok;
        int category;
        int level;
    };
    // The last two numbers are the expected enum values, counted from 0 in the order of the
    // literals: SURPRISE is 6 and HIGH is 2. An unknown category gives 0 and the read goes on to
    // the level. A missing category stops it, so in the last case the level stays 0 although
    // "HIGH" was given.
    const EmotionCase cases[] = {
        {R"({"category":"SURPRISE","level":"HIGH"})", true, 6, 2},
        {R"({"category":"surprise","level":"MEDIUM"})", true, 0, 1},
        {R"({"category":"ANGRY"})", false, 3, 0},
        {R"({"category":"ANGRY","level":2})", false, 3, 0},
        {R"({"level":"HIGH"})", false, 0, 0},
    };
    for (const EmotionCase& c : cases) {
        SCOPED_TRACE(c.input);
        TTSEmotion emotion;
        EXPECT_EQ(c.ok, emotion.fromJson(parse(c.input)));
        EXPECT_EQ(EmotionCategory{c.category}, emotion.category);
        EXPECT_EQ(EmotionLevel{c.level}, emotion.level);
    }
    TTSEmotion emotion;
    // One value lies just past the last literal and the other below the first, so both ends of the
    // range check are covered; each is written as an empty string.
    emotion.category = EmotionCategory{7};
    emotion.level = EmotionLevel{-1};
    EXPECT_EQ(R"({"category":"","level":""})", render(emotion));
}

TEST(SpeechSynthesizerPayloadsTest, Converters) {
    // The order given here fixes the numeric values, which the emotion cases above rely on.
    testing::expectLiterals<EmotionCategory>({"DEFAULT", "HAPPY", "WARM", "ANGRY", "SAD", "SHY", "SURPRISE"});
    testing::expectLiterals<EmotionLevel>({"LOW", "MEDIUM", "HIGH"});
    EXPECT_EQ("WARM", emotionCategoryToString(EmotionCategory{2}));
    EXPECT_EQ(EmotionLevel{2}, emotionLevelFromString("HIGH"));
    EXPECT_EQ("SpeechSynthesizer.FinishSpeakStream", FinishSpeakStream::FULL_NAME);
    EXPECT_EQ("SpeechSynthesizer.Speak", Speak::FULL_NAME);
}

}  // namespace
}  // namespace yelm::SpeechSynthesizer
