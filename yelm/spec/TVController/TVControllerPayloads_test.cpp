#include "yelm/spec/TVController/TVControllerPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::TVController {
namespace {

using testing::expectCases;

TEST(TVControllerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"Operate", 'I',
             R"({"action":"power on","ble_action":"BOOT","bluetooth_mac":"aa:bb","query":"q"})"},
            {"State", 'C', R"({"bluetooth_mac":"aa:bb","name":"living room","tv_binded":true,"tv_num":7})"},
        });
}

TEST(TVControllerPayloadsTest, EveryFieldIsOptional) {
    expectCases(
        NAMESPACE,
        {
            {"Operate", "{}", true, "{}"},
            {"State", "{}", true, "{}"},
            {"Operate", R"({"ble_action":"anything"})", true, R"({"ble_action":"BOOT"})"},
            {"Operate", R"({"ble_action":""})", true, R"({"ble_action":"BOOT"})"},
            {"Operate", R"({"action":"x","ble_action":1,"bluetooth_mac":"m"})", false,
             R"({"action":"x","ble_action":"BOOT"})"},
            {"Operate", R"({"action":"UNKNOWN","ble_action":null})", true, R"({"action":"UNKNOWN"})"},
            {"State", R"({"tv_binded":"true","name":"n"})", false, R"({"tv_binded":false})"},
            {"State", R"({"tv_binded":false,"tv_num":1.5})", false, R"({"tv_binded":false,"tv_num":0})"},
        });
    EXPECT_EQ("BOOT", bleActionToString(BleAction{0}));
    EXPECT_EQ("", bleActionToString(BleAction{1}));
    EXPECT_EQ("TVController.State", State::FULL_NAME);
}

}  // namespace
}  // namespace yelm::TVController
