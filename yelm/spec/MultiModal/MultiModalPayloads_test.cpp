#include "yelm/spec/MultiModal/MultiModalPayloads.h"

#include <gtest/gtest.h>

#include <vector>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::MultiModal {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(MultiModalPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"ExecutionResult", 'I',
             R"({"results":[{"is_success":true,"name":"MORNING_GREET"},)"
             R"({"is_success":false,"name":"EYE_CONTACT_WAKEUP"}]})"},
            {"EyeContactRecognizeResult", 'E', R"({"results":[{"has_face":true,"is_eye_open":false}]})"},
            {"ImageStreamFinished", 'e', "{}"},
            {"ImageStreamStarted", 'E',
             R"({"decode":"HUMAN_DETECTION","format":"PNG","height":7,"width":7})"},
            {"Switch", 'I', R"({"operations":[{"enabled":true,"name":"EYE_CONTACT_WAKEUP"}]})"},
            {"VisionRecognizeAggregateResult", 'E',
             R"({"faces":[{"age":30,"distance":80}],"gesture":{"type":"OK"},)"
             R"("human_detection":{"human_detected":true}})"},
            {"VisionRecognizeFinished", 'e', "{}"},
            {"VisionRecognizeResult", 'E',
             R"({"face_param":[{"age":7,"distance":1,"eye_left_x":10,"eye_left_y":11,"eye_right_x":20,)"
             R"("eye_right_y":21},{}],"gesture_param":{"type":"THUMS_UP"},"type":"GESTURE"})"},
            {"VisionRecognizeStarted", 'e', "{}"},
        });
}

TEST(MultiModalPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases(NAMESPACE, {
                               {"ExecutionResult", "{}", false, R"({"results":[]})"},
                               {"EyeContactRecognizeResult", "{}", false, R"({"results":[]})"},
                               {"ImageStreamStarted", "{}", false,
                                R"({"decode":"HUMAN_DETECTION","format":"JPEG","height":0,"width":0})"},
                               {"Switch", "{}", false, R"({"operations":[]})"},
                               {"VisionRecognizeAggregateResult", "{}", true, "{}"},
                               {"VisionRecognizeResult", "{}", false, R"({"type":"UNKNOWN"})"},
                           });
}

TEST(MultiModalPayloadsTest, ImageStream) {
    expectCases(NAMESPACE,
                {
                    {"ImageStreamStarted", R"({"format":"PNG","decode":"anything","height":1,"width":2})",
                     true, R"({"decode":"HUMAN_DETECTION","format":"PNG","height":1,"width":2})"},
                    {"ImageStreamStarted", R"({"format":"GIF","decode":"","height":1,"width":2})", true,
                     R"({"decode":"HUMAN_DETECTION","format":"JPEG","height":1,"width":2})"},
                    {"ImageStreamStarted", R"({"format":"PNG","decode":1,"height":1,"width":2})", false,
                     R"({"decode":"HUMAN_DETECTION","format":"PNG","height":0,"width":0})"},
                    {"ImageStreamStarted", R"({"format":"PNG","decode":"d","height":480})", false,
                     R"({"decode":"HUMAN_DETECTION","format":"PNG","height":480,"width":0})"},
                    {"ImageStreamStarted", R"({"format":"PNG","decode":"d","height":480.5,"width":2})", false,
                     R"({"decode":"HUMAN_DETECTION","format":"PNG","height":0,"width":0})"},
                    {"ImageStreamStarted", R"({"format":"PNG","decode":"d","height":1,"width":4294967296})",
                     false, R"({"decode":"HUMAN_DETECTION","format":"PNG","height":1,"width":0})"},
                });
}

TEST(MultiModalPayloadsTest, Lists) {
    expectCases(
        NAMESPACE,
        {
            {"Switch", R"({"operations":[]})", true, R"({"operations":[]})"},
            {"Switch", R"({"operations":[{"name":"MORNING_GREET","enabled":true},{"name":"MORNING_GREET"}]})",
             false, R"({"operations":[]})"},
            {"Switch", R"({"operations":[{"name":"SOMETHING_ELSE","enabled":false}]})", true,
             R"({"operations":[{"enabled":false,"name":"EYE_CONTACT_WAKEUP"}]})"},
            {"ExecutionResult", R"({"results":{"name":"MORNING_GREET","is_success":true}})", false,
             R"({"results":[]})"},
            {"EyeContactRecognizeResult", R"({"results":[{"has_face":1,"is_eye_open":true}]})", false,
             R"({"results":[]})"},
            {"VisionRecognizeResult", R"({"type":"FACE"})", true, R"({"type":"FACE"})"},
            {"VisionRecognizeResult", R"({"type":"FACE","face_param":{"age":3}})", false,
             R"({"face_param":[],"type":"FACE"})"},
            {"VisionRecognizeResult", R"({"type":"GESTURE","gesture_param":{"type":5}})", false,
             R"({"gesture_param":null,"type":"GESTURE"})"},
            {"VisionRecognizeAggregateResult", R"({"faces":[]})", true, R"({"faces":[]})"},
            {"VisionRecognizeAggregateResult", R"({"faces":null,"gesture":{}})", false,
             R"({"gesture":null})"},
            {"VisionRecognizeAggregateResult", R"({"gesture":{"type":"STOP"},"human_detection":{}})", false,
             R"({"gesture":{"type":"STOP"},"human_detection":null})"},
        });
}

TEST(MultiModalPayloadsTest, NestedTypes) {
    GestureParam gesture;
    ASSERT_TRUE(gesture.fromJson(parse(R"({"type":"THUMS_UP"})")));
    EXPECT_EQ(GestureType{5}, gesture.type);
    EXPECT_EQ(R"({"type":"THUMS_UP"})", render(gesture));
    ASSERT_TRUE(gesture.fromJson(parse(R"({"type":"THUMBS_UP"})")));
    EXPECT_EQ(R"({"type":"INVALID"})", render(gesture));

    FaceParam face;
    ASSERT_TRUE(face.fromJson(parse(R"({"age":30.0})")));
    EXPECT_EQ(R"({"age":30})", render(face));
    FaceParam wrong;
    EXPECT_FALSE(wrong.fromJson(parse(R"({"age":30,"distance":"far","eye_right_y":1})")));
    EXPECT_EQ(R"({"age":30,"distance":0})", render(wrong));

    // Fresh objects name value 0 of their enumerations.
    EXPECT_EQ(R"({"enabled":false,"name":"EYE_CONTACT_WAKEUP"})", render(SwitchOperation()));
    EXPECT_EQ(R"({"type":"INVALID"})", render(GestureParam()));
}

TEST(MultiModalPayloadsTest, Converters) {
    testing::expectLiterals<FeatureName>({"EYE_CONTACT_WAKEUP", "MORNING_GREET"});
    testing::expectLiterals<GestureType>(
        {"INVALID", "OK", "FAST_BACKWARD", "FAST_FORWARD", "STOP", "THUMS_UP"});
    testing::expectLiterals<ImageFormat>({"JPEG", "PNG"});
    testing::expectLiterals<DecodeType>({"HUMAN_DETECTION"});
    testing::expectLiterals<RecognizeType>({"UNKNOWN", "FACE", "GESTURE"});
    EXPECT_EQ("HUMAN_DETECTION", decodeTypeToString(DecodeType{0}));
    EXPECT_EQ(FeatureName{1}, featureNameFromString("MORNING_GREET"));
    EXPECT_EQ(FeatureName{0}, featureNameFromString("UNKNOWN"));
    EXPECT_EQ(RecognizeType{2}, recognizeTypeFromString("GESTURE"));
    EXPECT_EQ("MultiModal.VisionRecognizeAggregateResult", VisionRecognizeAggregateResult::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(MultiModalWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"FaceParam", testing::make<FaceParam>,
         R"({"age":7,"distance":7,"eye_left_x":7,"eye_left_y":7,"eye_right_x":7,"eye_right_y":7})"},
    });
}

}  // namespace
}  // namespace yelm::MultiModal
