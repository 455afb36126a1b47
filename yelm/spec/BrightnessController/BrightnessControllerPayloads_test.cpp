#include "yelm/spec/BrightnessController/BrightnessControllerPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::BrightnessController {
namespace {

using testing::expectCases;
using testing::parse;

TEST(BrightnessControllerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {
                                       {"AdjustBrightness", 'I', R"({"brightness_delta":7})"},
                                       {"SetBrightness", 'I', R"({"brightness":7})"},
                                   });
}

TEST(BrightnessControllerPayloadsTest, WholeNumbersOnly) {
    expectCases(
        NAMESPACE,
        {
            {"SetBrightness", "{}", false, R"({"brightness":0})"},
            {"SetBrightness", R"({"brightness":"80"})", false, R"({"brightness":0})"},
            {"SetBrightness", R"({"brightness":80.0})", true, R"({"brightness":80})"},
            {"SetBrightness", R"({"brightness":80.5})", false, R"({"brightness":0})"},
            {"AdjustBrightness", "{}", false, R"({"brightness_delta":0})"},
            {"AdjustBrightness", R"({"brightness_delta":-2147483648})", true,
             R"({"brightness_delta":-2147483648})"},
            {"AdjustBrightness", R"({"brightness_delta":-2147483649})", false, R"({"brightness_delta":0})"},
            {"AdjustBrightness", R"({"brightness_delta":true})", false, R"({"brightness_delta":0})"},
        });

    AdjustBrightness adjust;
    ASSERT_TRUE(adjust.fromJson(parse(R"({"brightness_delta":-10})")));
    EXPECT_EQ(-10, adjust.brightness_delta);
    EXPECT_EQ("BrightnessController.SetBrightness", SetBrightness::FULL_NAME);
}

}  // namespace
}  // namespace yelm::BrightnessController
