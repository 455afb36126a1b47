#include "yelm/spec/Nlp/NlpPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Nlp {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(NlpPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"AuxiliaryIntention", 'I',
             R"({"intention":{"domain":"music","slots":[1,"a",null]},"type":"SONGLIST"})"},
            {"ConstructRequest", 'I', R"({"request":{"query":"next"},"trigger_after":7})"},
            {"EventACK", 'I', R"({"status":7})"},
            {"FinishAnswer", 'i', "{}"},
            {"LoadMore", 'E', R"({"delta":7,"offset":7,"origin_id":"o-1","token":"t"})"},
            {"PostBackRequest", 'E', R"({"token":"pb"})"},
            {"Request", 'E',
             R"({"locale":"zh-CN","query":"weather","tts":{"audio_type":"URL","codec":"MP3",)"
             R"("emotion":{"category":"WARM","level":"MEDIUM"},"lang":"zh-CN","speaker":"s",)"
             R"("tuning_params":{"rate":2,"speed":1,"tone":3,"vendor":"x"},"vendor":"v","volume":50}})"},
            {"StartAnswer", 'i', "{}"},
        });
}

TEST(NlpPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases(NAMESPACE, {
                               {"AuxiliaryIntention", "{}", false, R"({"intention":null,"type":"UNKNOWN"})"},
                               {"ConstructRequest", "{}", false, R"({"request":null})"},
                               {"EventACK", "{}", false, R"({"status":0})"},
                               {"LoadMore", "{}", false, R"({"origin_id":""})"},
                               {"PostBackRequest", "{}", false, R"({"token":""})"},
                               {"Request", "{}", false, R"({"query":""})"},
                           });
}

TEST(NlpPayloadsTest, RawJsonFields) {
    expectCases(
        NAMESPACE,
        {
            {"AuxiliaryIntention", R"({"type":"QA","intention":0})", true, R"({"intention":0,"type":"QA"})"},
            {"AuxiliaryIntention", R"({"type":"qa","intention":"x"})", true,
             R"({"intention":"x","type":"UNKNOWN"})"},
            // "type" is stored before the missing "intention" fails the read.
            {"AuxiliaryIntention", R"({"type":"VOICE"})", false, R"({"intention":null,"type":"VOICE"})"},
            {"AuxiliaryIntention", R"({"type":"VOICE","intention":null})", false,
             R"({"intention":null,"type":"VOICE"})"},
            {"AuxiliaryIntention", R"({"type":5,"intention":[]})", false,
             R"({"intention":null,"type":"UNKNOWN"})"},
            {"ConstructRequest", R"({"request":{},"trigger_after":3})", true,
             R"({"request":{},"trigger_after":3})"},
            {"ConstructRequest", R"({"request":false})", true, R"({"request":false})"},
            // Without "request" the read stops there: "trigger_after" is not read.
            {"ConstructRequest", R"({"trigger_after":3})", false, R"({"request":null})"},
            {"ConstructRequest", R"({"request":[],"trigger_after":"3"})", false,
             R"({"request":[],"trigger_after":0})"},
        });

    AuxiliaryIntention intention;
    ASSERT_TRUE(intention.fromJson(parse(R"({"type":"QA","intention":{"a":[1,2]}})")));
    EXPECT_EQ(AuxiliaryIntentionType{5}, intention.type);
    EXPECT_EQ(parse(R"({"a":[1,2]})"), intention.intention);
    // A failed read sets the raw field to null, whatever it held.
    EXPECT_FALSE(intention.fromJson(parse(R"({"type":"QA"})")));
    EXPECT_TRUE(intention.intention.isNull());
    intention.type = AuxiliaryIntentionType{33};
    EXPECT_EQ(R"({"intention":null,"type":""})", render(intention));
}

TEST(NlpPayloadsTest, ScalarFields) {
    expectCases(
        NAMESPACE,
        {
            {"Request", R"({"query":""})", true, R"({"query":""})"},
            {"Request", R"({"query":"q","locale":null})", true, R"({"query":"q"})"},
            {"Request", R"({"query":"q","locale":7})", false, R"({"locale":"","query":"q"})"},
            {"LoadMore", R"({"origin_id":"o","offset":2.0,"delta":3})", true,
             R"({"delta":3,"offset":2,"origin_id":"o"})"},
            {"LoadMore", R"({"origin_id":"o","offset":1,"delta":2.5})", false,
             R"({"delta":0,"offset":1,"origin_id":"o"})"},
            {"LoadMore", R"({"origin_id":"o","token":true})", false, R"({"origin_id":"o","token":""})"},
            {"EventACK", R"({"status":"200"})", false, R"({"status":0})"},
            {"EventACK", R"({"status":true})", false, R"({"status":0})"},
            {"EventACK", R"({"status":-1})", true, R"({"status":-1})"},
            {"PostBackRequest", R"({"token":""})", true, R"({"token":""})"},
        });
}

TEST(NlpPayloadsTest, RequestTtsSettings) {
    expectCases(
        NAMESPACE,
        {
            {"Request", R"({"query":"q","tts":{}})", true, R"({"query":"q","tts":{}})"},
            // A refused settings object stays set without an object and is written as null.
            {"Request", R"({"query":"q","tts":{"volume":"loud"}})", false, R"({"query":"q","tts":null})"},
            {"Request", R"({"query":"q","locale":"x","tts":[]})", false,
             R"({"locale":"x","query":"q","tts":null})"},
            {"Request", R"({"query":"q","tts":{"emotion":{"category":"SAD"}}})", false,
             R"({"query":"q","tts":null})"},
        });

    Request request;
    ASSERT_TRUE(request.fromJson(parse(R"({"query":"q","tts":{"lang":"en","emotion":{"category":"SHY",)"
                                       R"("level":"HIGH"}}})")));
    ASSERT_TRUE(request.tts.hasValue());
    ASSERT_NE(nullptr, request.tts.value());
    EXPECT_EQ("en", request.tts.value()->lang.value());
    EXPECT_FALSE(request.locale.hasValue());
}

TEST(NlpPayloadsTest, InvokeNlpRequest) {
    InvokeNlpRequest invoke;
    EXPECT_FALSE(invoke.fromJson(parse("{}")));
    EXPECT_EQ(R"({"query":""})", render(invoke));
    EXPECT_FALSE(invoke.fromJson(parse("[]")));
    EXPECT_TRUE(invoke.fromJson(parse(R"({"query":"set an alarm","other":1})")));
    EXPECT_EQ(R"({"query":"set an alarm"})", render(invoke));

    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "InvokeNlpRequest", payload));  // a field type only
}

TEST(NlpPayloadsTest, Converters) {
    testing::expectLiterals<AuxiliaryIntentionType>({"UNKNOWN",
                                                     "STATION",
                                                     "RADIO",
                                                     "MUSIC",
                                                     "VIDEO",
                                                     "QA",
                                                     "FAV_LIST",
                                                     "PHONE",
                                                     "VIDEORECOG",
                                                     "SONGLIST",
                                                     "WEATHER",
                                                     "JOKE",
                                                     "NEWS",
                                                     "ANCIENT_POEM",
                                                     "SECURITY",
                                                     "SMART_APP",
                                                     "TRANSLATION",
                                                     "TRANSPORT_TICKET",
                                                     "SPORTS",
                                                     "BAIKE",
                                                     "RECIPE",
                                                     "CONSTELLATION",
                                                     "VIOLATION",
                                                     "ARITH",
                                                     "RESTRICT_DRIVING",
                                                     "SOUNDBOX_CONTROL",
                                                     "TODOLIST",
                                                     "TIME",
                                                     "HOTEL",
                                                     "LOTTERY",
                                                     "EDUCATION",
                                                     "MAPAPP",
                                                     "VOICE"});
    EXPECT_EQ(AuxiliaryIntentionType{32}, auxiliaryIntentionTypeFromString("VOICE"));
    EXPECT_EQ(AuxiliaryIntentionType{23}, auxiliaryIntentionTypeFromString("ARITH"));
    EXPECT_EQ("TRANSPORT_TICKET", auxiliaryIntentionTypeToString(AuxiliaryIntentionType{17}));
    EXPECT_EQ(AuxiliaryIntentionType{0}, auxiliaryIntentionTypeFromString("Music"));
    EXPECT_EQ("Nlp.Request", Request::FULL_NAME);
    EXPECT_EQ("Nlp.StartAnswer", StartAnswer::FULL_NAME);
    EXPECT_EQ("Nlp.FinishAnswer", FinishAnswer::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Nlp
