#include "yelm/spec/NFC/NFCPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::NFC {
namespace {

using testing::expectCases;
using testing::parse;

TEST(NFCPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(NAMESPACE, {
                                       {"TurnOff", 'I', R"({"card":"DEFAULT"})"},
                                       {"TurnOn", 'I', R"({"card":"ACCESS"})"},
                                   });
}

TEST(NFCPayloadsTest, Card) {
    expectCases(NAMESPACE, {
                               {"TurnOn", "{}", false, R"({"card":"BANK"})"},
                               {"TurnOn", R"({"card":"TRAFFIC"})", true, R"({"card":"TRAFFIC"})"},
                               {"TurnOn", R"({"card":"UNKNOWN"})", true, R"({"card":"BANK"})"},
                               {"TurnOff", R"({"card":"traffic"})", true, R"({"card":"BANK"})"},
                               {"TurnOff", R"({"card":["TRAFFIC"]})", false, R"({"card":"BANK"})"},
                           });

    TurnOn on;
    ASSERT_TRUE(on.fromJson(parse(R"({"card":"TRAFFIC"})")));
    EXPECT_EQ(CardType{1}, on.card);
    testing::expectLiterals<CardType>({"BANK", "TRAFFIC", "ACCESS", "DEFAULT"});
    EXPECT_EQ("NFC.TurnOff", TurnOff::FULL_NAME);
}

}  // namespace
}  // namespace yelm::NFC
