#include "yelm/spec/DeviceBinding/DeviceBindingPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::DeviceBinding {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(DeviceBindingPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"PairBluetooth", 'C', R"({"bound":[{"bluetooth_mac":"aa:bb","friendly_name":"earbuds"}]})"},
            {"PairDevices", 'I', R"({"exec_bind":true})"},
            {"PairDevicesResult", 'E',
             R"({"failed":[{"distance":"FAR","friendly_name":"lamp","uuid":"u-2"}],)"
             R"("succeeded":[{"friendly_name":"plug","mac":"01:02"},{"friendly_name":"tv"}]})"},
            {"ScanDeviceState", 'C', R"({"devices":[]})"},
            {"ScanDevices", 'I', R"({"type":"ble"})"},
            {"ScanDevicesResult", 'E',
             R"({"devices":[{"beacon_count":3,"bluetooth_mac":"cc","distance":"IMMEDIATE",)"
             R"("friendly_name":"speaker","mac":"dd","uuid":"u-1"}],"dialog_id":"d-1","succeeded":true})"},
        });
}

TEST(DeviceBindingPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases(NAMESPACE, {
                               {"PairBluetooth", "{}", false, R"({"bound":[]})"},
                               {"PairDevices", "{}", false, R"({"exec_bind":false})"},
                               {"PairDevicesResult", "{}", false, R"({"failed":[],"succeeded":[]})"},
                               {"ScanDeviceState", "{}", false, R"({"devices":[]})"},
                               {"ScanDevices", "{}", true, "{}"},
                               {"ScanDevicesResult", "{}", false, R"({"devices":[],"succeeded":false})"},
                           });
}

TEST(DeviceBindingPayloadsTest, SucceededIsAFlagOrAList) {
    expectCases(
        NAMESPACE,
        {
            {"ScanDevicesResult", R"({"succeeded":true,"devices":[]})", true,
             R"({"devices":[],"succeeded":true})"},
            {"ScanDevicesResult", R"({"succeeded":[],"devices":[]})", false,
             R"({"devices":[],"succeeded":false})"},
            {"PairDevicesResult", R"({"succeeded":[],"failed":[]})", true, R"({"failed":[],"succeeded":[]})"},
            {"PairDevicesResult", R"({"succeeded":true,"failed":[]})", false,
             R"({"failed":[],"succeeded":[]})"},
            // A device without its name fails the whole list, which is left empty.
            {"ScanDeviceState", R"({"devices":[{"friendly_name":"a"},{"mac":"m"}]})", false,
             R"({"devices":[]})"},
            {"PairBluetooth", R"({"bound":[{"friendly_name":"a"},null]})", false, R"({"bound":[]})"},
            {"PairDevices", R"({"exec_bind":"true"})", false, R"({"exec_bind":false})"},
            {"ScanDevices", R"({"type":7})", false, R"({"type":""})"},
        });
}

TEST(DeviceBindingPayloadsTest, DeviceResult) {
    struct Case {
        const char* input;
        bool ok;
        const char* written;
    };
    const Case cases[] = {
        {R"({"friendly_name":"a"})", true, R"({"friendly_name":"a"})"},
        {R"({"friendly_name":"a","distance":"NEAR"})", true, R"({"distance":"NEAR","friendly_name":"a"})"},
        {R"({"friendly_name":"a","distance":"near"})", true, R"({"distance":"UNKNOWN","friendly_name":"a"})"},
        {R"({"friendly_name":"a","beacon_count":3.0})", true, R"({"beacon_count":3,"friendly_name":"a"})"},
        {R"({"friendly_name":"a","beacon_count":2.5})", false, R"({"beacon_count":0,"friendly_name":"a"})"},
        {R"({"uuid":"u"})", false, R"({"friendly_name":""})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        DeviceResult device;
        EXPECT_EQ(c.ok, device.fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(device));
    }

    DeviceResult device;
    ASSERT_TRUE(device.fromJson(parse(R"({"friendly_name":"a","distance":"NEAR"})")));
    EXPECT_EQ(Distance{2}, device.distance.value());
    testing::expectLiterals<Distance>({"UNKNOWN", "IMMEDIATE", "NEAR", "FAR"});

    // A null element, as code may leave it, is written as null.
    ScanDeviceState state;
    state.devices.push_back(nullptr);
    EXPECT_EQ(R"({"devices":[null]})", render(state));
    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "DeviceResult", payload));
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(DeviceBindingWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"DeviceResult", testing::make<DeviceResult>, R"({"beacon_count":7,"friendly_name":""})"},
    });
}

}  // namespace
}  // namespace yelm::DeviceBinding
