/*
 * Checks that directive carries an object, a bool or a text unchanged, and that a missing or null
 * one fails the read.
 */
#include "yelm/spec/CustomDirective/CustomDirectivePayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::CustomDirective {
namespace {

TEST(CustomDirectivePayloadsTest, ExecuteDeviceSkill) {
    testing::expectRows(NAMESPACE,
                        {
                            {"ExecuteDeviceSkill", 'I', R"({"directive":{"skill":"x","steps":[1,2]}})"},
                            {"ExecuteDeviceSkill", 'I', R"({"directive":false})"},
                        });
    // A default Json::Value is null, so a failed read leaves an object that writes null, a text it
    // could not read back. An empty string is a value and passes.
    testing::expectCases(NAMESPACE,
                         {
                             {"ExecuteDeviceSkill", "{}", false, R"({"directive":null})"},
                             {"ExecuteDeviceSkill", R"({"directive":null})", false, R"({"directive":null})"},
                             {"ExecuteDeviceSkill", R"({"directive":""})", true, R"({"directive":""})"},
                         });
    EXPECT_EQ("CustomDirective.ExecuteDeviceSkill", ExecuteDeviceSkill::FULL_NAME);
}

}  // namespace
}  // namespace yelm::CustomDirective
