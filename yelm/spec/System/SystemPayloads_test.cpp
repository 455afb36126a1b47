#include "yelm/spec/System/SystemPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/testing/FuzzSeeds.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::System {
namespace {

Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(TextUtils::parseJson(text, value)) << text;
    return value;
}

std::string render(const Payload& payload) {
    Json::Value out;
    EXPECT_TRUE(payload.toJson(out));  // no System class ever fails to write
    std::string text;
    TextUtils::json2text(out, text);
    return text;
}

struct Case {
    const char* name;     // registered name
    const char* input;    // the payload object
    bool ok;              // fromJson's result
    const char* written;  // toJson of the object afterwards
};

// Reads input into a new object of the registered class and writes it back.
void expectCases(const std::vector<Case>& cases) {
    testing::LogCapture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.input);
        std::shared_ptr<Payload> payload;
        ASSERT_TRUE(createPayload(NAMESPACE, c.name, payload));
        testing::recordSeed(NAMESPACE, c.name, c.input);
        EXPECT_EQ(c.ok, payload->fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(*payload));
    }
    EXPECT_EQ(0u, logs.size());
}

TEST(SystemPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases({
        {"Abort", "{}", false, R"({"reason":""})"},
        {"Ack", "{}", false, R"({"id":"","type":""})"},
        {"AutoLock", "{}", true, "{}"},
        {"ChangeVoiceAssistantLogo", "{}", false, R"({"name":"","sha1":"","url":""})"},
        {"DeviceState", "{}", true, "{}"},
        {"DisplayState", "{}", true, "{}"},
        {"EnvSwitch", "{}", false, R"({"env":"PRODUCTION"})"},
        {"EventRoute", "{}", false, R"({"id":""})"},
        {"Exception", "{}", false, R"({"code":0,"http_status_code":0,"message":""})"},
        {"PhoneLag", "{}", false, R"({"data":null,"diagnose":"UNKNOWN"})"},
        {"Ping", "{}", false, R"({"id":"","type":""})"},
        {"Power", "{}", false, R"({"operation":"UNKNOWN"})"},
        {"Scene", "{}", false, R"({"category":"INPUT_METHOD"})"},
        {"SetKeluDatabase", "{}", false,
         R"({"database_name":"","property_name":"","property_type":"Int","property_value":""})"},
        {"SetProperty", "{}", false, R"({"name":"","value":""})"},
        {"Sleep", "{}", false, R"({"duration":0})"},
        {"SwitchKeluDatabase", "{}", false,
         R"({"database_name":"","property_name":"","property_type":"Int"})"},
        {"Theme", "{}", true, "{}"},
        {"TruncationNotification", "{}", false, R"({"received_bytes":0,"received_stream_finished":false})"},
    });
}

TEST(SystemPayloadsTest, RequiredFieldsRead) {
    expectCases({
        {"Abort", R"({"reason":"user"})", true, R"({"reason":"user"})"},
        {"ChangeVoiceAssistantLogo", R"({"name":"n","sha1":"s","url":"u"})", true,
         R"({"name":"n","sha1":"s","url":"u"})"},
        {"ChangeVoiceAssistantLogo", R"({"name":"n","sha1":1,"url":"u"})", false,
         R"({"name":"n","sha1":"","url":""})"},
        {"EventRoute", R"({"id":"route-9"})", true, R"({"id":"route-9"})"},
        {"SetProperty", R"({"name":"volume","value":"3"})", true, R"({"name":"volume","value":"3"})"},
        {"SetProperty", R"({"name":"volume","value":3})", false, R"({"name":"volume","value":""})"},
        {"Sleep", R"({"duration":-2147483648})", true, R"({"duration":-2147483648})"},
        {"Sleep", R"({"duration":-2147483649})", false, R"({"duration":0})"},
    });
}

TEST(SystemPayloadsTest, ClassesWithoutFieldsAcceptAnything) {
    for (const char* name : {"AudioStore", "AudioStoreStreamFinished", "ClientPing", "CheckScreenUnlocked",
                             "FileStoreFailedNotification", "Heartbeat", "LockScreen", "Pong",
                             "ReportPhoneLag", "UnlockScreen", "UpgradeRom"}) {
        expectCases({{name, "{}", true, "{}"}, {name, R"({"id":1,"x":[null]})", true, "{}"}});
    }
}

TEST(SystemPayloadsTest, AckAndPingReadTheSameFields) {
    const char* both = R"({"id":"i-1","type":"instruction","extra":1})";
    expectCases({
        {"Ack", both, true, R"({"id":"i-1","type":"instruction"})"},
        {"Ping", both, true, R"({"id":"i-1","type":"instruction"})"},
        {"Ack", R"({"id":"i-1"})", false, R"({"id":"i-1","type":""})"},
        {"Ping", R"({"id":"i-1"})", false, R"({"id":"i-1","type":""})"},
        {"Ping", R"({"id":1,"type":"t"})", false, R"({"id":"","type":""})"},
    });
}

TEST(SystemPayloadsTest, EnumerationFields) {
    expectCases({
        {"Power", R"({"operation":"SHUTDOWN"})", true, R"({"operation":"SHUTDOWN"})"},
        {"Power", R"({"operation":"shutdown","delay":5,"confirmation":false,"bluetooth_mac":"aa"})", true,
         R"({"bluetooth_mac":"aa","confirmation":false,"delay":5,"operation":"UNKNOWN"})"},
        {"Power", R"({"operation":5})", false, R"({"operation":"UNKNOWN"})"},
        {"SetKeluDatabase",
         R"({"database_name":"d","property_name":"p","property_type":"Long","property_value":"12"})", true,
         R"({"database_name":"d","property_name":"p","property_type":"Long","property_value":"12"})"},
        {"SetKeluDatabase",
         R"({"database_name":"d","property_name":"p","property_type":"LONG","property_value":"12"})", true,
         R"({"database_name":"d","property_name":"p","property_type":"Int","property_value":"12"})"},
        {"SetKeluDatabase",
         R"({"database_name":"d","property_name":"p","property_type":"Float","property_value":1})", false,
         R"({"database_name":"d","property_name":"p","property_type":"Float","property_value":""})"},
        {"SwitchKeluDatabase", R"({"database_name":"d","property_name":"p","property_type":"String"})", true,
         R"({"database_name":"d","property_name":"p","property_type":"String"})"},
        {"EnvSwitch", R"({"env":"PREVIEW4TEST"})", true, R"({"env":"PREVIEW4TEST"})"},
        {"Scene", R"({"category":"anything at all"})", true, R"({"category":"INPUT_METHOD"})"},
        {"Scene", R"({"category":""})", true, R"({"category":"INPUT_METHOD"})"},
        {"Scene", R"({"category":3})", false, R"({"category":"INPUT_METHOD"})"},
    });

    Power power;
    ASSERT_TRUE(power.fromJson(parse(R"({"operation":"SHUTDOWN"})")));
    EXPECT_EQ(PowerOperation{5}, power.operation);
    SetKeluDatabase database;
    database.fromJson(
        parse(R"({"database_name":"d","property_name":"p","property_type":"Long","property_value":""})"));
    EXPECT_EQ(PropertyType{1}, database.property_type);
}

TEST(SystemPayloadsTest, NumberFields) {
    expectCases({
        {"Exception", R"({"code":400.0,"message":"bad","http_status_code":400})", true,
         R"({"code":400,"http_status_code":400,"message":"bad"})"},
        {"Exception", R"({"code":2.5,"message":"bad","http_status_code":400})", false,
         R"({"code":0,"http_status_code":0,"message":""})"},
        {"Exception", R"({"code":1,"message":"m","http_status_code":500,"id":"x"})", true,
         R"({"code":1,"http_status_code":500,"id":"x","message":"m"})"},
        {"Sleep", R"({"duration":2147483648})", false, R"({"duration":0})"},
        {"AutoLock", R"({"delay":"5"})", false, R"({"delay":0})"},
        {"TruncationNotification", R"({"received_bytes":10,"received_stream_finished":true})", true,
         R"({"received_bytes":10,"received_stream_finished":true})"},
        {"TruncationNotification", R"({"received_bytes":10,"received_stream_finished":1})", false,
         R"({"received_bytes":10,"received_stream_finished":false})"},
    });
}

TEST(SystemPayloadsTest, PhoneLagDataIsAnyValueButNull) {
    expectCases({
        {"PhoneLag", R"({"diagnose":"CLIENT","data":null})", false, R"({"data":null,"diagnose":"CLIENT"})"},
        {"PhoneLag", R"({"diagnose":"CLIENT"})", false, R"({"data":null,"diagnose":"CLIENT"})"},
        {"PhoneLag", R"({"diagnose":"SERVER","data":3})", true, R"({"data":3,"diagnose":"SERVER"})"},
        {"PhoneLag", R"({"diagnose":"x","data":"s"})", true, R"({"data":"s","diagnose":"UNKNOWN"})"},
        {"PhoneLag", R"({"diagnose":"CLIENT","data":[]})", true, R"({"data":[],"diagnose":"CLIENT"})"},
        {"PhoneLag", R"({"diagnose":"CLIENT","data":{}})", true, R"({"data":{},"diagnose":"CLIENT"})"},
    });
}

TEST(SystemPayloadsTest, DeviceState) {
    expectCases({
        {"DeviceState", R"({"imeis":[]})", true, R"({"imeis":[]})"},
        {"DeviceState", R"({"imeis":5})", false, R"({"imeis":[]})"},
        {"DeviceState", R"({"imeis":["a",5]})", false, R"({"imeis":[]})"},
        {"DeviceState", R"({"mode":"m","screen":[]})", false, R"({"mode":"m","screen":null})"},
        {"DeviceState",
         R"({"screen":{"locked":true,"brightness":30,"locked_ops":{"call":true},"screen_lock":false}})", true,
         R"({"screen":{"brightness":30,"locked":true,"locked_ops":{"call":true},"screen_lock":false}})"},
        {"DeviceState", R"({"screen":{"locked_ops":{"device_control":"yes"}}})", false, R"({"screen":null})"},
        {"DeviceState",
         R"({"volume":{"media":3,"voice_assistant":4},"scenario":"SCHOOL","find_phone_enabled":true,)"
         R"("shutdown_password":false})",
         true,
         R"({"find_phone_enabled":true,"scenario":"SCHOOL","shutdown_password":false,)"
         R"("volume":{"media":3,"voice_assistant":4}})"},
        {"DeviceState", R"({"shutdown_password":"secret"})", false, R"({"shutdown_password":false})"},
        {"DeviceState",
         R"({"bluetooth_device_infos":[{"classic_address":"c","connect_state":"DEVICE_CONNECT_WAIT",)"
         R"("device_type":"SOUND_BOX","electric_infos":[{"electric_type":"L","electric_value":80,)"
         R"("electri_unit":"%"}]},{}]})",
         true,
         R"({"bluetooth_device_infos":[{"classic_address":"c","connect_state":"DEVICE_CONNECT_WAIT",)"
         R"("device_type":"SOUND_BOX","electric_infos":[{"electri_unit":"%","electric_type":"L",)"
         R"("electric_value":80}]},{}]})"},
        {"DeviceState", R"({"bluetooth_device_infos":[{},{"electric_infos":[1]}]})", false,
         R"({"bluetooth_device_infos":[]})"},
    });
}

TEST(SystemPayloadsTest, ElectricInfoKeepsTheCloudsSpelling) {
    BluetoothDeviceElectricInfo info;
    ASSERT_TRUE(info.fromJson(parse(R"({"electric_type":"R","electric_unit":"mAh"})")));
    EXPECT_EQ(ElectricType{1}, info.electric_type.value());
    EXPECT_FALSE(info.electri_unit.hasValue());
    EXPECT_EQ(R"({"electric_type":"R"})", render(info));
    ASSERT_TRUE(info.fromJson(parse(R"({"electric_type":"L","electri_unit":"mAh"})")));
    EXPECT_EQ(ElectricType{2}, info.electric_type.value());
    EXPECT_EQ(R"({"electri_unit":"mAh","electric_type":"L"})", render(info));
}

TEST(SystemPayloadsTest, Converters) {
    EXPECT_EQ("DEVICE_CONNECT_LOW_BATTERY", connectStateToString(ConnectState{3}));
    EXPECT_EQ(BluetoothDeviceType{2}, bluetoothDeviceTypeFromString("EARPHONE"));
    EXPECT_EQ(Scenario{7}, scenarioFromString("ENTERPRISE"));
    EXPECT_EQ(Scenario{0}, scenarioFromString("enterprise"));
    EXPECT_EQ(DiagnoseType{2}, diagnoseTypeFromString("SERVER"));
    EXPECT_EQ(Env{1}, envFromString("PREVIEW"));
    EXPECT_EQ("CANCEL_SHUTDOWN", powerOperationToString(PowerOperation{6}));
    EXPECT_EQ("", powerOperationToString(PowerOperation{7}));
    EXPECT_EQ("Float", propertyTypeToString(PropertyType{3}));
    EXPECT_EQ("INPUT_METHOD", sceneCategoryToString(SceneCategory{0}));
    EXPECT_EQ("", sceneCategoryToString(SceneCategory{1}));
    EXPECT_EQ("", electricTypeToString(ElectricType{-1}));
}

TEST(SystemPayloadsTest, EveryLiteralRoundTrips) {
    testing::expectLiterals<ConnectState>({"UNKNOWN", "DEVICE_CONNECT_DISCONNECT", "DEVICE_CONNECT_NORMAL",
                                           "DEVICE_CONNECT_LOW_BATTERY", "DEVICE_CONNECT_UPDATE",
                                           "DEVICE_CONNECT_WAIT"});
    testing::expectLiterals<ElectricType>({"UNKNOWN", "R", "L"});
    testing::expectLiterals<BluetoothDeviceType>({"UNKNOWN", "OTHER", "EARPHONE", "SOUND_BOX"});
    testing::expectLiterals<Scenario>({"HOTEL", "GOVERNMENT", "SCHOOL", "HOSPITAL", "FACTORY", "RESTAURANT",
                                       "ENTERTAINMENT", "ENTERPRISE"});
    testing::expectLiterals<DiagnoseType>({"UNKNOWN", "CLIENT", "SERVER"});
    testing::expectLiterals<Env>({"PRODUCTION", "PREVIEW", "PREVIEW4TEST"});
    testing::expectLiterals<PowerOperation>(
        {"UNKNOWN", "BOOT", "REBOOT", "SLEEP", "HIBERNATE", "SHUTDOWN", "CANCEL_SHUTDOWN"});
    testing::expectLiterals<PropertyType>({"Int", "Long", "String", "Float"});
    testing::expectLiterals<SceneCategory>({"INPUT_METHOD"});
}

TEST(SystemPayloadsTest, NameConstants) {
    EXPECT_EQ("System.TruncationNotification", TruncationNotification::FULL_NAME);
    EXPECT_EQ("System.Heartbeat", Heartbeat::FULL_NAME);
    EXPECT_EQ("System.BluetoothDeviceInfo", BluetoothDeviceInfo::FULL_NAME);  // named, yet not registered
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(SystemWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"AutoLock", testing::make<AutoLock>, R"({"delay":7})"},
        {"BluetoothDeviceElectricInfo", testing::make<BluetoothDeviceElectricInfo>,
         R"({"electric_value":7})"},
        {"DeviceScreen", testing::make<DeviceScreen>, R"({"brightness":7})"},
        {"DeviceVolume", testing::make<DeviceVolume>, R"({"media":7,"voice_assistant":7})"},
        {"Exception", testing::make<Exception>, R"({"code":7,"http_status_code":7,"message":""})"},
        {"Power", testing::make<Power>, R"({"delay":7,"operation":"UNKNOWN"})"},
        {"Sleep", testing::make<Sleep>, R"({"duration":7})"},
        {"TruncationNotification", testing::make<TruncationNotification>,
         R"({"received_bytes":7,"received_stream_finished":false})"},
    });
}

}  // namespace
}  // namespace yelm::System
