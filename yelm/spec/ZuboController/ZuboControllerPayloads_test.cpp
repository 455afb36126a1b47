#include "yelm/spec/ZuboController/ZuboControllerPayloads.h"

#include <gtest/gtest.h>

#include <vector>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::ZuboController {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(ZuboControllerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"OfflineExecute", 'I',
             R"({"action_param":{"a":[1,{"b":null}]},"property_param":"p","timing_param":[1,2],)"
             R"("tts_info":{"action":"OPERATE","device_extra_info":"x","device_infos":[{"category":"light",)"
             R"("did":"d-1","name":"lamp","rid":"r-1",)"
             R"("slots":[{"name":"brightness","value":{"bool_value":true,)"
             R"("int_value":50,"string_value":"half"}},{}],"type":"bulb"}],"entity":"e",)"
             R"("is_device_extended":false,"offline_number":3,"rooms":[{"id":"r-1","name":"bedroom"}],)"
             R"("sub_device":"s","timing_value":4102444800000}})"},
            {"Operate", 'I', R"({"device":"SOUNDBOX_LAMP_EFFECT","op":"OPEN","params":{"color":"blue"}})"},
        });
}

TEST(ZuboControllerPayloadsTest, OperateParams) {
    expectCases(NAMESPACE,
                {
                    {"Operate", "{}", false, R"({"device":"UNKNOWN","op":"UNKNOWN","params":null})"},
                    {"Operate", R"({"device":"CAMERA","op":"ZOOM_IN","params":{}})", true,
                     R"({"device":"CAMERA","op":"ZOOM_IN","params":{}})"},
                    {"Operate", R"({"device":"CAMERA","op":"zoom_in","params":0})", true,
                     R"({"device":"CAMERA","op":"UNKNOWN","params":0})"},
                    {"Operate", R"({"device":"CAMERA","op":"OPEN"})", false,
                     R"({"device":"CAMERA","op":"OPEN","params":null})"},
                    {"Operate", R"({"device":"CAMERA","op":"OPEN","params":null})", false,
                     R"({"device":"CAMERA","op":"OPEN","params":null})"},
                    {"Operate", R"({"device":1,"op":"OPEN","params":[]})", false,
                     R"({"device":"UNKNOWN","op":"UNKNOWN","params":null})"},
                });

    Operate operate;
    ASSERT_TRUE(operate.fromJson(parse(R"({"device":"CAMERA","op":"ZOOM_IN","params":[true]})")));
    EXPECT_EQ(Operation{3}, operate.op);
    EXPECT_EQ(OperateDevice{1}, operate.device);
}

TEST(ZuboControllerPayloadsTest, OfflineExecute) {
    expectCases(NAMESPACE,
                {
                    {"OfflineExecute", "{}", true, "{}"},
                    {"OfflineExecute", R"({"timing_param":[1,2]})", true, R"({"timing_param":[1,2]})"},
                    {"OfflineExecute", R"({"timing_param":null,"action_param":false})", true,
                     R"({"action_param":false})"},
                    {"OfflineExecute", R"({"tts_info":{}})", true, R"({"tts_info":{}})"},
                    {"OfflineExecute", R"({"tts_info":{"action":"OPERATE"}})", true,
                     R"({"tts_info":{"action":"OPERATE"}})"},
                    {"OfflineExecute", R"({"tts_info":{"action":"operate"}})", true,
                     R"({"tts_info":{"action":"QUERY"}})"},
                    // A refused information block stays set without an object, written as null; the blocks
                    // after it are not read.
                    {"OfflineExecute", R"({"tts_info":{"rooms":[{"name":"kitchen"}]},"action_param":1})",
                     false, R"({"tts_info":null})"},
                    {"OfflineExecute", R"({"tts_info":[],"action_param":1})", false, R"({"tts_info":null})"},
                });
}

struct NestedCase {
    const char* input;
    bool ok;
    const char* written;
};

// Each input read into a new T, then written back.
template <class T>
void expectNested(const std::vector<NestedCase>& cases) {
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.input);
        T payload;
        EXPECT_EQ(c.ok, payload.fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(payload));
    }
}

TEST(ZuboControllerPayloadsTest, NestedTypes) {
    expectNested<OfflineExecuteTTSInfo>({
        {R"({"timing_value":4294967296})", true, R"({"timing_value":4294967296})"},
        {R"({"timing_value":-9223372036854775808})", true, R"({"timing_value":-9223372036854775808})"},
        {R"({"timing_value":1.5})", false, R"({"timing_value":0})"},
        {R"({"timing_value":9223372036854775808})", false, R"({"timing_value":0})"},
        {R"({"offline_number":2147483648})", false, R"({"offline_number":0})"},
        {R"({"device_infos":[],"rooms":[]})", true, R"({"device_infos":[],"rooms":[]})"},
        // Not an array: the list is left set and empty, and the read stops there.
        {R"({"device_infos":{},"rooms":[]})", false, R"({"device_infos":[]})"},
    });
    expectNested<OfflineExecuteDeviceInfo>({
        {R"({"type":"bulb"})", false, R"({"name":""})"},
        {R"({"name":"lamp"})", true, R"({"name":"lamp"})"},
        {R"({"name":"lamp","slots":[{"value":{}},{"name":1}]})", false, R"({"name":"lamp","slots":[]})"},
    });
    expectNested<OfflineExecuteDeviceSlot>({
        {R"({"name":"s","value":{"int_value":"1"}})", false, R"({"name":"s","value":null})"},
        {R"({"value":null})", true, "{}"},
    });
    expectNested<OfflineExecuteDeviceSlotValue>({
        {R"({"int_value":1,"string_value":"one","bool_value":true})", true,
         R"({"bool_value":true,"int_value":1,"string_value":"one"})"},
        {R"({"bool_value":1})", false, R"({"bool_value":false})"},
    });
    expectNested<OfflineExecuteRoomInfo>({
        {R"({"name":"kitchen","id":"r-2"})", true, R"({"id":"r-2","name":"kitchen"})"},
        {R"({"name":"kitchen"})", false, R"({"id":"","name":"kitchen"})"},
    });
}

TEST(ZuboControllerPayloadsTest, Converters) {
    testing::expectLiterals<OperateDevice>({"UNKNOWN", "CAMERA", "SOUNDBOX_LAMP_EFFECT"});
    testing::expectLiterals<Operation>({"UNKNOWN", "OPEN", "CLOSE", "ZOOM_IN", "ZOOM_OUT"});
    testing::expectLiterals<OfflineAction>({"QUERY", "OPERATE"});
    EXPECT_EQ(OfflineAction{1}, offlineActionFromString("OPERATE"));
    EXPECT_EQ(OfflineAction{0}, offlineActionFromString("UNKNOWN"));
    EXPECT_EQ("ZOOM_OUT", operationToString(Operation{4}));
    EXPECT_EQ("ZuboController.OfflineExecute", OfflineExecute::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(ZuboControllerWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"OfflineExecuteDeviceSlotValue", testing::make<OfflineExecuteDeviceSlotValue>, R"({"int_value":7})"},
        {"OfflineExecuteTTSInfo", testing::make<OfflineExecuteTTSInfo>, R"({"offline_number":7})"},
    });
}

}  // namespace
}  // namespace yelm::ZuboController
