// Enumerations of the System namespace. The literals of ElectricType are single capitals and those of
// PropertyType capitalised words, exactly as the cloud sends them.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::System {

YELM_ENUM(ConnectState, connectState, "UNKNOWN", "DEVICE_CONNECT_DISCONNECT", "DEVICE_CONNECT_NORMAL",
          "DEVICE_CONNECT_LOW_BATTERY", "DEVICE_CONNECT_UPDATE", "DEVICE_CONNECT_WAIT")
YELM_ENUM(ElectricType, electricType, "UNKNOWN", "R", "L")
YELM_ENUM(BluetoothDeviceType, bluetoothDeviceType, "UNKNOWN", "OTHER", "EARPHONE", "SOUND_BOX")
YELM_ENUM(Scenario, scenario, "HOTEL", "GOVERNMENT", "SCHOOL", "HOSPITAL", "FACTORY", "RESTAURANT",
          "ENTERTAINMENT", "ENTERPRISE")
YELM_ENUM(DiagnoseType, diagnoseType, "UNKNOWN", "CLIENT", "SERVER")
YELM_ENUM(Env, env, "PRODUCTION", "PREVIEW", "PREVIEW4TEST")
YELM_ENUM(PowerOperation, powerOperation, "UNKNOWN", "BOOT", "REBOOT", "SLEEP", "HIBERNATE", "SHUTDOWN",
          "CANCEL_SHUTDOWN")
YELM_ENUM(PropertyType, propertyType, "Int", "Long", "String", "Float")
// Single literal: its field reads through returnZero.
YELM_ENUM(SceneCategory, sceneCategory, "INPUT_METHOD")

}  // namespace yelm::System
