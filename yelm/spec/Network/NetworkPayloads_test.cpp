#include "yelm/spec/Network/NetworkPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Network {
namespace {

using testing::expectCases;
using testing::parse;

TEST(NetworkPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {
                                       {"Switch", 'I', R"({"target":"HOTSPOT"})"},
                                       {"TurnOff", 'I', R"({"target":"DATA"})"},
                                       {"TurnOn", 'I', R"({"target":"WIFI"})"},
                                   });
}

TEST(NetworkPayloadsTest, Target) {
    expectCases(NAMESPACE, {
                               {"Switch", "{}", false, R"({"target":"UNKNOWN"})"},
                               {"Switch", R"({"target":null})", false, R"({"target":"UNKNOWN"})"},
                               {"TurnOn", R"({"target":"wifi"})", true, R"({"target":"UNKNOWN"})"},
                               {"TurnOff", R"({"target":"5G"})", true, R"({"target":"UNKNOWN"})"},
                               {"TurnOff", R"({"target":2})", false, R"({"target":"UNKNOWN"})"},
                           });

    Switch change;
    ASSERT_TRUE(change.fromJson(parse(R"({"target":"HOTSPOT"})")));
    EXPECT_EQ(NetworkType{3}, change.target);
    EXPECT_EQ("Network.Switch", Switch::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Network
