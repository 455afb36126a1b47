#include "yelm/spec/InputController/InputControllerPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::InputController {
namespace {

using testing::expectCases;
using testing::parse;

TEST(InputControllerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {
                                       {"SelectInput", 'I', R"({"index":7,"input":"DTMB"})"},
                                   });
}

TEST(InputControllerPayloadsTest, SelectInput) {
    expectCases(NAMESPACE,
                {
                    {"SelectInput", R"({"input":"AV"})", true, R"({"input":"AV"})"},
                    {"SelectInput", R"({"input":"hdmi"})", true, R"({"input":"HDMI"})"},
                    {"SelectInput", R"({"input":"AV","index":"2"})", false, R"({"index":0,"input":"AV"})"},
                    {"SelectInput", R"({"input":"TV","index":3.0})", true, R"({"index":3,"input":"TV"})"},
                    {"SelectInput", R"({"index":1})", false, R"({"input":"HDMI"})"},
                    {"SelectInput", R"({"input":1})", false, R"({"input":"HDMI"})"},
                });

    SelectInput select;
    ASSERT_TRUE(select.fromJson(parse(R"({"input":"AV"})")));
    EXPECT_EQ(InputSource{1}, select.input);
}

TEST(InputControllerPayloadsTest, Converters) {
    testing::expectLiterals<InputSource>({"HDMI", "AV", "DTMB", "TV"});
    EXPECT_EQ("DTMB", inputSourceToString(InputSource{2}));
    EXPECT_EQ("InputController.SelectInput", SelectInput::FULL_NAME);
}

}  // namespace
}  // namespace yelm::InputController
