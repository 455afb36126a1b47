/*
 * Checks which Microphone payload names are registered and how their JSON is read and rendered
 * again.
 */
#include "yelm/spec/Microphone/MicrophonePayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Microphone {
namespace {

TEST(MicrophonePayloadsTest, RegisteredClasses) {
    testing::expectRows(NAMESPACE, {
                                       {"TurnOff", 'I', R"({"duration":7})"},
                                       {"TurnOff", 'I', "{}"},
                                       {"TurnOn", 'i', "{}"},
                                   });
    // A null duration counts as unset and is not rendered. The string "600" is refused, yet leaves
    // the duration set to 0. An empty array is accepted like an object without members.
    testing::expectCases(NAMESPACE, {
                                        {"TurnOff", R"({"duration":null})", true, "{}"},
                                        {"TurnOff", R"({"duration":"600"})", false, R"({"duration":0})"},
                                        {"TurnOff", "[]", true, "{}"},
                                    });
    EXPECT_EQ("Microphone.TurnOn", TurnOn::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Microphone
