#include "yelm/spec/RobotController/RobotControllerPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::RobotController {
namespace {

using testing::expectCases;
using testing::parse;

TEST(RobotControllerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {{"Operate", 'I', R"({"action":"HIGH_FIVE"})"}});
}

TEST(RobotControllerPayloadsTest, Action) {
    expectCases(NAMESPACE,
                {
                    {"Operate", "{}", false, R"({"action":"STANDING"})"},
                    {"Operate", R"({"action":"BACK_SOMERSAULT"})", true, R"({"action":"BACK_SOMERSAULT"})"},
                    {"Operate", R"({"action":"FLIP"})", true, R"({"action":"STANDING"})"},
                    {"Operate", R"({"action":"dance"})", true, R"({"action":"STANDING"})"},
                    {"Operate", R"({"action":6})", false, R"({"action":"STANDING"})"},
                });

    Operate operate;
    ASSERT_TRUE(operate.fromJson(parse(R"({"action":"BACK_SOMERSAULT"})")));
    EXPECT_EQ(RobotAction{6}, operate.action);
    // A failed read leaves the action as it was.
    EXPECT_FALSE(operate.fromJson(parse(R"({"action":null})")));
    EXPECT_EQ(RobotAction{6}, operate.action);
}

TEST(RobotControllerPayloadsTest, Converters) {
    testing::expectLiterals<RobotAction>(
        {"STANDING", "DOWN", "COME", "BACK", "GO_ROUND", "HIGH_FIVE", "BACK_SOMERSAULT", "DANCE"});
    EXPECT_EQ("DANCE", robotActionToString(RobotAction{7}));
    EXPECT_EQ(RobotAction{4}, robotActionFromString("GO_ROUND"));
    EXPECT_EQ("RobotController.Operate", Operate::FULL_NAME);
}

}  // namespace
}  // namespace yelm::RobotController
