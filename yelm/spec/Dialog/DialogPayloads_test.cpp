#include "yelm/spec/Dialog/DialogPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Dialog {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(DialogPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"CacheInstructions", 'I', R"({"duration_in_ms":7})"},
            {"DialogState", 'C', R"({"continuous_dialog":true,"is_interruptable":false,"scene":"MUSIC"})"},
            {"EnterTemporaryContinuousDialog", 'i', "{}"},
            {"ExitContinuousDialog", 'i', "{}"},
            {"ExitMultipleTurn", 'i', "{}"},
            {"Finish", 'i', "{}"},
            {"JudgeFinish", 'I', R"({"source":"NEARBY_AWAKE"})"},
            {"MultipleTurnInProgress", 'I', R"({"name":"weather"})"},
            {"Reject", 'I', R"({"query":"what?"})"},
            {"TurnOffContinuousDialog", 'i', "{}"},
            {"TurnOnContinuousDialog", 'i', "{}"},
        });
}

TEST(DialogPayloadsTest, Fields) {
    expectCases(NAMESPACE,
                {
                    {"CacheInstructions", "{}", false, R"({"duration_in_ms":0})"},
                    {"CacheInstructions", R"({"duration_in_ms":2.5})", false, R"({"duration_in_ms":0})"},
                    {"CacheInstructions", R"({"duration_in_ms":-2147483648})", true,
                     R"({"duration_in_ms":-2147483648})"},
                    {"MultipleTurnInProgress", R"({"name":1})", false, R"({"name":""})"},
                    {"Reject", R"({"query":""})", true, R"({"query":""})"},
                    {"Reject", "{}", false, R"({"query":""})"},
                });
}

TEST(DialogPayloadsTest, JudgeFinishSourceIsAnyString) {
    expectCases(NAMESPACE,
                {
                    {"JudgeFinish", R"({"source":"FAR_AWAY"})", true, R"({"source":"NEARBY_AWAKE"})"},
                    {"JudgeFinish", R"({"source":""})", true, R"({"source":"NEARBY_AWAKE"})"},
                    {"JudgeFinish", R"({"source":0})", false, R"({"source":"NEARBY_AWAKE"})"},
                    {"JudgeFinish", "{}", false, R"({"source":"NEARBY_AWAKE"})"},
                });
    JudgeFinish judge;
    judge.source = JudgeFinishSource{1};
    EXPECT_EQ(R"({"source":""})", render(judge));
}

TEST(DialogPayloadsTest, DialogStateScene) {
    expectCases(NAMESPACE, {
                               {"DialogState", "{}", true, "{}"},
                               {"DialogState", R"({"scene":"ZUBO"})", true, R"({"scene":"ZUBO"})"},
                               {"DialogState", R"({"scene":"zubo"})", true, R"({"scene":"VIDEO"})"},
                               {"DialogState", R"({"scene":3})", false, R"({"scene":"VIDEO"})"},
                               {"DialogState", R"({"continuous_dialog":1,"scene":"ZUBO"})", false,
                                R"({"continuous_dialog":false})"},
                           });
    DialogState state;
    ASSERT_TRUE(state.fromJson(parse(R"({"scene":"ZUBO"})")));
    EXPECT_EQ(Scene::SceneType{3}, state.scene.value());
}

TEST(DialogPayloadsTest, Converters) {
    testing::expectLiterals<JudgeFinishSource>({"NEARBY_AWAKE"});
    EXPECT_EQ("NEARBY_AWAKE", judgeFinishSourceToString(JudgeFinishSource{0}));
    EXPECT_EQ("Dialog.Finish", Finish::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Dialog
