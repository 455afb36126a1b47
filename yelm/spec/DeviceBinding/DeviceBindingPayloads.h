// The payload classes of the DeviceBinding namespace. Every device found by a scan or met by a pairing is a
// DeviceResult.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/DeviceBinding/DeviceBindingNamespace.h"
#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::DeviceBinding {

// Text that matches no literal exactly reads as UNKNOWN, index 0, so "near" is UNKNOWN too.
YELM_ENUM(Distance, distance, "UNKNOWN", "IMMEDIATE", "NEAR", "FAR")

// ---- Nested value type.

struct DeviceResult : BoundPayload<DeviceResult> {
    static constexpr char LOG_TAG[] = "DeviceBinding";
    // The one required key: a device without it fails the read of the whole list that holds it.
    std::string friendly_name;
    Optional<std::string> uuid;
    Optional<std::string> mac;
    Optional<int32_t> beacon_count;
    // Unset means that the key was absent, while unmatched text gives a set UNKNOWN, so the two
    // can be told apart.
    Optional<Distance> distance;
    Optional<std::string> bluetooth_mac;

    // Reading follows this order and stops at the first failure: a beacon_count of 2.5 leaves that
    // field at 0 and the two after it unset.
    template <class V>
    void fields(V& v) {
        v.field("friendly_name", friendly_name);
        v.field("uuid", uuid);
        v.field("mac", mac);
        v.field("beacon_count", beacon_count);
        v.field("distance", distance);
        v.field("bluetooth_mac", bluetooth_mac);
    }
};

using DeviceList = std::vector<std::shared_ptr<DeviceResult>>;

// ---- Instruction payloads.

struct ScanDevices : BoundPayload<ScanDevices, InstructionPayload> {
    YELM_PAYLOAD_NAMES("DeviceBinding", "ScanDevices");
    Optional<std::string> type;  // free text

    template <class V>
    void fields(V& v) {
        v.field("type", type);
    }
};

struct PairDevices : BoundPayload<PairDevices, InstructionPayload> {
    YELM_PAYLOAD_NAMES("DeviceBinding", "PairDevices");
    // Required, and only a JSON bool will do: 1 or a missing key fails the read and leaves false
    // here.
    bool exec_bind = false;

    template <class V>
    void fields(V& v) {
        v.field("exec_bind", exec_bind);
    }
};

// ---- Event payloads.

struct ScanDevicesResult : BoundPayload<ScanDevicesResult, EventPayload> {
    YELM_PAYLOAD_NAMES("DeviceBinding", "ScanDevicesResult");
    bool succeeded = false;  // a flag here, a device list in PairDevicesResult
    // Required even if the scan found nothing: an empty list is written as [], and a missing key
    // fails the read.
    DeviceList devices;
    Optional<std::string> dialog_id;

    template <class V>
    void fields(V& v) {
        v.field("succeeded", succeeded);
        v.field("devices", devices);
        v.field("dialog_id", dialog_id);
    }
};

// Both lists are required, so a pairing without failures still has to carry "failed":[]. A bad
// device in succeeded empties that list and ends the read before failed is reached.
struct PairDevicesResult : BoundPayload<PairDevicesResult, EventPayload> {
    YELM_PAYLOAD_NAMES("DeviceBinding", "PairDevicesResult");
    DeviceList succeeded;
    DeviceList failed;

    template <class V>
    void fields(V& v) {
        v.field("succeeded", succeeded);
        v.field("failed", failed);
    }
};

// ---- Context payloads.

struct ScanDeviceState : BoundPayload<ScanDeviceState, ContextPayload> {
    YELM_PAYLOAD_NAMES("DeviceBinding", "ScanDeviceState");
    DeviceList devices;

    template <class V>
    void fields(V& v) {
        v.field("devices", devices);
    }
};

// The list travels under "bound" and not under "devices" as in ScanDeviceState; it is required
// here too and may be empty.
struct PairBluetooth : BoundPayload<PairBluetooth, ContextPayload> {
    YELM_PAYLOAD_NAMES("DeviceBinding", "PairBluetooth");
    DeviceList bound;

    template <class V>
    void fields(V& v) {
        v.field("bound", bound);
    }
};

}  // namespace yelm::DeviceBinding
