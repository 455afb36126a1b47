#include "yelm/spec/Bluetooth/BluetoothPayloads.h"

#include <gtest/gtest.h>

#include <memory>

#include "yelm/spec/GPS/GPSPayloads.h"
#include "yelm/spec/MultiModal/MultiModalPayloads.h"
#include "yelm/spec/Network/NetworkPayloads.h"
#include "yelm/spec/WearableController/WearableControllerPayloads.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Bluetooth {
namespace {

TEST(BluetoothPayloadsTest, RegisteredClassesRoundTrip) {
    // Each row also reads a payload with keys of its own and writes {}.
    testing::expectRows(NAMESPACE, {
                                       {"Connect", 'i', "{}"},
                                       {"Disconnect", 'i', "{}"},
                                       {"Switch", 'i', "{}"},
                                       {"TurnOff", 'i', "{}"},
                                       {"TurnOn", 'i', "{}"},
                                   });
}

// "Switch" stands in five namespaces, each time for a class of its own.
TEST(BluetoothPayloadsTest, SwitchOfEachNamespaceIsItsOwnClass) {
    std::shared_ptr<Payload> bluetooth, gps, multiModal, network, wearable;
    ASSERT_TRUE(createPayload("Bluetooth", "Switch", bluetooth));
    ASSERT_TRUE(createPayload("GPS", "Switch", gps));
    ASSERT_TRUE(createPayload("MultiModal", "Switch", multiModal));
    ASSERT_TRUE(createPayload("Network", "Switch", network));
    ASSERT_TRUE(createPayload("WearableController", "Switch", wearable));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<Switch>(bluetooth));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<GPS::Switch>(gps));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<MultiModal::Switch>(multiModal));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<Network::Switch>(network));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<WearableController::Switch>(wearable));
    EXPECT_EQ(nullptr, std::dynamic_pointer_cast<Switch>(gps));
    EXPECT_EQ(nullptr, std::dynamic_pointer_cast<GPS::Switch>(bluetooth));

    std::shared_ptr<Payload> none;
    EXPECT_FALSE(createPayload("Bluetooth", "switch", none));
    EXPECT_FALSE(createPayload("Bluetooth", "Bluetooth.Switch", none));
    EXPECT_EQ(nullptr, none);
}

}  // namespace
}  // namespace yelm::Bluetooth
