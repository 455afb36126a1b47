// Enumerations of the AutoController namespace. Position and AdjustState are shared by every group of
// commands; the others belong to one command each.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::AutoController {

// Which seat, row, side or window a command applies to.
YELM_ENUM(Position, position, "UNKNOWN", "DRIVER", "PASSENGER", "FRONT", "REAR", "WHOLE",
          "LEFT_SEAT_OF_SECOND_ROW", "RIGHT_SEAT_OF_SECOND_ROW", "FRONT_LEFT", "FRONT_RIGHT", "REAR_LEFT",
          "REAR_RIGHT", "LEFT_WINDOW", "RIGHT_WINDOW")
// The direction of a relative adjustment.
YELM_ENUM(AdjustState, adjustState, "UNKNOWN", "UP", "DOWN", "MAX", "MIN")

// ---- Climate, seat, window and wiper commands.
YELM_ENUM(ACMode, acMode, "UNKNOWN", "REFRIGERATION", "HEATING", "INNER_RECIRCULATION", "OUTER_RECIRCULATION",
          "AUTOMATIC_RECIRCULATION", "BLOW_FACE", "BLOW_FOOT", "DEFROST", "AUTO", "COMFORTABLE",
          "VENTILATION", "ENERGY_SAVING", "BLOW_WINDOW", "STRONG_REFRIGERATION", "STRONG_HEATING")
YELM_ENUM(GeneralMode, generalMode, "UNKNOWN", "BLOW_MODE", "RECIRCULATION_MODE", "AC_MODE")
YELM_ENUM(AirCleanerMode, airCleanerMode, "UNKNOWN", "AUTO", "OPERATION", "MUTE")
YELM_ENUM(Level, level, "UNKNOWN", "HIGH", "MIDDLE", "LOW")
YELM_ENUM(SeatUnit, seatUnit, "UNKNOWN", "BACK", "LUMBAR", "FRONT_BACK")
YELM_ENUM(SeatMode, seatMode, "UNKNOWN", "DEFAULT")
YELM_ENUM(WiperMode, wiperMode, "UNKNOWN", "FAST", "SLOW", "CLEAN")

// ---- Light, screen, camera, driving and status commands.
YELM_ENUM(AmbientLightCommand, ambientLightCommand, "UNKNOWN", "TURN_ON", "TURN_OFF")
YELM_ENUM(AmbientLightMode, ambientLightMode, "UNKNOWN", "DYNAMIC", "STATIC", "RHYTHM")
YELM_ENUM(ScreenMode, screenMode, "UNKNOWN", "LANDSCAPE", "PORTRAIT", "CINEMA")
YELM_ENUM(CameraDirective, cameraDirective, "UNKNOWN", "SELFIE_PHOTO", "SELFIE_VIDEO", "PHOTO_IN_CAR",
          "VIDEO_IN_CAR")
// The driving recorder's directives.
YELM_ENUM(DRDirective, drDirective, "UNKNOWN", "PHOTOGRAPH", "CAPTURE_VIDEO", "SWITCH_FRONT_VIDEO_RECORDING",
          "SWITCH_BACK_VIDEO_RECORDING", "OPEN_STOP_MONITOR", "CLOSE_STOP_MONITOR", "START_VIDEO_RECORDING",
          "STOP_VIDEO_RECORDING", "START_SOUND_RECORDING", "STOP_SOUND_RECORDING")
YELM_ENUM(DrivingMode, drivingMode, "UNKNOWN", "NORMAL", "ECONOMICAL", "DEFAULT", "HYBRID_FIRST",
          "ELECTRIC_FIRST", "DRIVING_CHARGE", "SPORT", "PERFORMANCE", "CUSTOM")
YELM_ENUM(EnduranceType, enduranceType, "UNKNOWN", "COMPREHENSIVE", "TOTAL")
YELM_ENUM(VehicleConditionType, vehicleConditionType, "UNKNOWN", "COMPREHENSIVE_ENDURANCE", "TOTAL_ENDURANCE",
          "EV_ENDURANCE", "FUEL_ENDURANCE", "TYRE_PRESSURE", "TYRE_TEMPERATURE", "TYRE_CONDITION", "MILEAGE",
          "TOTAL_ENERGY_CONSUMPTION", "AVERAGE_ENERGY_CONSUMPTION", "TRAVEL_TIME", "SERVICE_CYCLE",
          "ECU_AND_SENSOR_FAULT", "BATTERY", "VEHICLE_CONFIGURATION", "ENERGY")

}  // namespace yelm::AutoController
