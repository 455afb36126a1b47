#include "yelm/spec/Execution/ExecutionPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Execution {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(ExecutionPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {
                                       {"Group", 'I', R"({"category":"CONCURRENT","ids":["a","b"]})"},
                                       {"InstructionControl", 'I', R"({"behavior":"WAIT_PREVIOUS_FINISH"})"},
                                       {"RequestControl", 'C', R"({"disabled":["NLP","TTS"]})"},
                                   });
}

TEST(ExecutionPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases(NAMESPACE, {
                               {"Group", "{}", false, R"({"category":"CONCURRENT","ids":[]})"},
                               {"InstructionControl", "{}", false, R"({"behavior":"CONCURRENT"})"},
                               {"RequestControl", "{}", false, R"({"disabled":[]})"},
                           });
}

TEST(ExecutionPayloadsTest, GroupCategoryTakesAnyText) {
    expectCases(
        NAMESPACE,
        {
            {"Group", R"({"ids":[],"category":"SEQUENTIAL"})", true, R"({"category":"CONCURRENT","ids":[]})"},
            {"Group", R"({"ids":["x"],"category":""})", true, R"({"category":"CONCURRENT","ids":["x"]})"},
            {"Group", R"({"ids":["x"],"category":0})", false, R"({"category":"CONCURRENT","ids":["x"]})"},
            {"Group", R"({"ids":["x"]})", false, R"({"category":"CONCURRENT","ids":["x"]})"},
            // "ids" fails first: "category" is never looked at.
            {"Group", R"({"ids":"x","category":"CONCURRENT"})", false,
             R"({"category":"CONCURRENT","ids":[]})"},
            {"Group", R"({"ids":["x",1],"category":"CONCURRENT"})", false,
             R"({"category":"CONCURRENT","ids":[]})"},
        });
}

TEST(ExecutionPayloadsTest, DisabledListFollowsTheListRules) {
    expectCases(
        NAMESPACE,
        {
            {"RequestControl", R"({"disabled":["TTS","nlp"]})", true, R"({"disabled":["TTS","UNKNOWN"]})"},
            {"RequestControl", R"({"disabled":[]})", true, R"({"disabled":[]})"},
            {"RequestControl", R"({"disabled":["TTS",3]})", false, R"({"disabled":[]})"},
            {"RequestControl", R"({"disabled":["TTS",null]})", false, R"({"disabled":[]})"},
            {"RequestControl", R"({"disabled":"TTS"})", false, R"({"disabled":[]})"},
        });

    // A refused element empties a list that held values; a value that is no array leaves it as it was.
    RequestControl control;
    ASSERT_TRUE(control.fromJson(parse(R"({"disabled":["NLP","TTS","UNKNOWN"]})")));
    ASSERT_EQ(3u, control.disabled.size());
    EXPECT_EQ(DisabledType{1}, control.disabled[0]);
    EXPECT_FALSE(control.fromJson(parse(R"({"disabled":{"0":"NLP"}})")));
    EXPECT_EQ(3u, control.disabled.size());
    EXPECT_FALSE(control.fromJson(parse(R"({"disabled":["NLP",["TTS"]]})")));
    EXPECT_TRUE(control.disabled.empty());
}

TEST(ExecutionPayloadsTest, Behavior) {
    expectCases(
        NAMESPACE,
        {
            {"InstructionControl", R"({"behavior":"INSERT_FRONT"})", true, R"({"behavior":"INSERT_FRONT"})"},
            {"InstructionControl", R"({"behavior":"replace_all"})", true, R"({"behavior":"CONCURRENT"})"},
            {"InstructionControl", R"({"behavior":2})", false, R"({"behavior":"CONCURRENT"})"},
        });

    InstructionControl control;
    ASSERT_TRUE(control.fromJson(parse(R"({"behavior":"REPLACE_ALL"})")));
    EXPECT_EQ(Behavior{2}, control.behavior);
    control.behavior = Behavior{9};
    EXPECT_EQ(R"({"behavior":""})", render(control));
}

TEST(ExecutionPayloadsTest, Converters) {
    testing::expectLiterals<Behavior>({"CONCURRENT", "WAIT_PREVIOUS_FINISH", "REPLACE_ALL", "INSERT_FRONT"});
    testing::expectLiterals<GroupCategory>({"CONCURRENT"});
    testing::expectLiterals<DisabledType>({"UNKNOWN", "NLP", "TTS"});
    EXPECT_EQ("WAIT_PREVIOUS_FINISH", behaviorToString(Behavior{1}));
    EXPECT_EQ(Behavior{3}, behaviorFromString("INSERT_FRONT"));
    EXPECT_EQ(DisabledType{0}, disabledTypeFromString("TTS "));
    EXPECT_EQ("CONCURRENT", groupCategoryToString(GroupCategory{0}));
    EXPECT_EQ("Execution.RequestControl", RequestControl::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Execution
