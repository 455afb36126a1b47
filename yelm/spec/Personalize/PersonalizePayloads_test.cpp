#include "yelm/spec/Personalize/PersonalizePayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Personalize {
namespace {

TEST(PersonalizePayloadsTest, Execute) {
    testing::expectRows(NAMESPACE, {
                                       {"Execute", 'I', R"({"cmds":[]})"},
                                       {"Execute", 'I',
                                        R"({"cmds":[{"cmd":"light on","type":"iot"},)"
                                        R"({"cmd":"wait","duration":5000000000,"type":"delay"}]})"},
                                   });
    testing::expectCases(
        NAMESPACE,
        {
            {"Execute", "{}", false, R"({"cmds":[]})"},
            {"Execute", R"({"cmds":{}})", false, R"({"cmds":[]})"},
            {"Execute", R"({"cmds":[{"cmd":"a"}]})", false, R"({"cmds":[]})"},
            {"Execute", R"({"cmds":[{"cmd":"a","type":"b"},7]})", false, R"({"cmds":[]})"},
            {"Execute", R"({"cmds":[{"cmd":"a","type":"b","duration":"5"}]})", false, R"({"cmds":[]})"},
            {"Execute", R"({"cmds":[{"cmd":"a","type":"b","duration":null}]})", true,
             R"({"cmds":[{"cmd":"a","type":"b"}]})"},
        });

    // A list that does not parse leaves one read before it as it was.
    Execute execute;
    ASSERT_TRUE(execute.fromJson(testing::parse(R"({"cmds":[{"cmd":"a","type":"b","duration":-1}]})")));
    ASSERT_EQ(1u, execute.cmds.size());
    EXPECT_EQ(-1, execute.cmds[0]->duration.value());
    EXPECT_FALSE(execute.fromJson(testing::parse(R"({"cmds":"x"})")));
    EXPECT_EQ(1u, execute.cmds.size());
}

}  // namespace
}  // namespace yelm::Personalize
