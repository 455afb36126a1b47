#include <gtest/gtest.h>

#include "yelm/spec/AutoController/AutoControllerCabinPayloads.h"
#include "yelm/spec/AutoController/AutoControllerComponentPayloads.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::AutoController {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(AutoControllerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"AdjustACTemperature", 'I',
             R"({"decimal_value":22.5,"position":"DRIVER","state":"UP","value":2})"},
            {"AdjustACWindSpeed", 'I', R"({"position":"WHOLE","state":"MAX","value":1})"},
            {"AdjustBrightness", 'I',
             R"({"identifier":"id-1","name":"reading light","state":"DOWN","value":10})"},
            {"AdjustHeight", 'I', R"({"identifier":"seat","name":"headrest","value":-3})"},
            {"AdjustSeat", 'I', R"({"position":"PASSENGER","state":"MIN","unit":"LUMBAR","value":7})"},
            {"AdjustSeatTemperature", 'I', R"({"decimal_value":-1.25,"position":"REAR_LEFT"})"},
            {"AdjustSeatWindSpeed", 'I', R"({"position":"RIGHT_SEAT_OF_SECOND_ROW","state":"UP"})"},
            {"AdjustSunroofStepless", 'I', R"({"state":"UP","value":30})"},
            {"AdjustSunshade", 'I', R"({"value":0})"},
            {"AdjustWindow", 'I', R"({"position":"RIGHT_WINDOW","state":"DOWN","step":7})"},
            {"AdjustWiperSpeed", 'I', R"({"position":"FRONT","state":"UP","value":7})"},
            {"ControlAmbientLight", 'I', R"({"cmd":"TURN_ON","mode":"RHYTHM"})"},
            {"Downdip", 'I', R"({"identifier":"mirror-l","name":"mirror"})"},
            {"ExecuteCameraDirective", 'I',
             R"({"directive":"VIDEO_IN_CAR","identifier":"cam-1","name":"camera"})"},
            {"ExecuteDRDirective", 'I', R"({"directive":"STOP_SOUND_RECORDING"})"},
            {"Fold", 'I', R"({"identifier":"","name":"mirror"})"},
            {"QueryAirCleaner", 'i', "{}"},
            {"QueryEndurance", 'I', R"({"type":"TOTAL"})"},
            {"QueryVehicleCondition", 'I', R"({"type":"ENERGY"})"},
            {"RotateScreen", 'i', "{}"},
            {"SetACMode", 'I', R"({"mode":["STRONG_HEATING","DEFROST"],"position":"FRONT_RIGHT"})"},
            {"SetACTemperature", 'I', R"({"decimal_value":0.5,"position":"DRIVER","value":7})"},
            {"SetACWindSpeed", 'I', R"({"position":"REAR","value":5})"},
            {"SetAirCleanerMode", 'I', R"({"mode":"MUTE"})"},
            {"SetBrightness", 'I', R"({"identifier":"dash","level":"bright","name":"screen","value":7})"},
            {"SetColor", 'I', R"({"identifier":"amb","name":"ambient light","value":"#00ff00"})"},
            {"SetDrivingMode", 'I', R"({"mode":"CUSTOM"})"},
            {"SetEnergyRecoveryLevel", 'I', R"({"level":"strong"})"},
            {"SetHeight", 'I', R"({"identifier":"susp","name":"suspension","value":7})"},
            {"SetScreenMode", 'I', R"({"mode":"CINEMA"})"},
            {"SetSeat", 'I', R"({"position":"DRIVER","unit":"FRONT_BACK","value":7})"},
            {"SetSeatMode", 'I', R"({"mode":"DEFAULT","position":"DRIVER","unit":"BACK"})"},
            {"SetSeatTemperature", 'I', R"({"level":"MIDDLE","position":"PASSENGER","value":7})"},
            {"SetSeatWindSpeed", 'I', R"({"value":2})"},
            {"SetSteeringMode", 'I', R"({"mode":"comfort"})"},
            {"SetSunroofStepless", 'I', R"({"value":100})"},
            {"SetSunshade", 'I', R"({"value":50})"},
            {"SetWindow", 'I',
             R"({"more_position":["REAR_LEFT","REAR_RIGHT"],"position":"FRONT_LEFT","value":7})"},
            {"SetWiperMode", 'I', R"({"mode":"CLEAN","position":"REAR"})"},
            {"SetWiperSpeed", 'I', R"({"value":7})"},
            {"Stop", 'I', R"({"identifier":"trunk","name":"tailgate"})"},
            {"SwitchACMode", 'I', R"({"general_mode":"RECIRCULATION_MODE"})"},
            {"TurnOff", 'I',
             R"({"identifier":"fog","identifiers":["fog-1","fog-2"],"name":"light","position":"REAR"})"},
            {"TurnOn", 'I', R"({"identifier":"ac","name":"air conditioner"})"},
            {"TurnUp", 'I', R"({"identifier":"hud","name":"display"})"},
        });
}

TEST(AutoControllerPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases(
        NAMESPACE,
        {
            {"AdjustBrightness", "{}", false, R"({"identifier":"","name":"","value":0})"},
            {"AdjustSeat", "{}", false, R"({"position":"UNKNOWN","unit":"UNKNOWN","value":0})"},
            {"AdjustSunshade", "{}", false, R"({"value":0})"},
            {"AdjustWindow", "{}", false, R"({"position":"UNKNOWN","state":"UNKNOWN"})"},
            {"AdjustWiperSpeed", "{}", false, R"({"value":0})"},
            {"ControlAmbientLight", "{}", false, R"({"cmd":"UNKNOWN","mode":"UNKNOWN"})"},
            {"ExecuteCameraDirective", "{}", false, R"({"directive":"UNKNOWN","identifier":"","name":""})"},
            {"ExecuteDRDirective", "{}", false, R"({"directive":"UNKNOWN"})"},
            {"QueryEndurance", "{}", false, R"({"type":"UNKNOWN"})"},
            {"SetACMode", "{}", false, R"({"mode":[]})"},
            {"SetAirCleanerMode", "{}", false, R"({"mode":"UNKNOWN"})"},
            {"SetColor", "{}", false, R"({"identifier":"","name":"","value":""})"},
            {"SetEnergyRecoveryLevel", "{}", false, R"({"level":""})"},
            {"SetSeatMode", "{}", false, R"({"mode":"UNKNOWN","position":"UNKNOWN"})"},
            {"SetWindow", "{}", false, R"({"position":"UNKNOWN","value":0})"},
            {"SetWiperMode", "{}", false, R"({"mode":"UNKNOWN"})"},
            {"Stop", "{}", false, R"({"identifier":"","name":""})"},
            {"SwitchACMode", "{}", false, R"({"general_mode":"UNKNOWN"})"},
            {"TurnOn", "{}", false, R"({"identifier":"","name":""})"},
        });
    // Every field of these is optional: {} reads and writes {}.
    for (const char* name :
         {"AdjustACTemperature", "AdjustSeatTemperature", "AdjustACWindSpeed", "AdjustSeatWindSpeed",
          "SetACTemperature", "SetACWindSpeed", "SetSeatWindSpeed", "SetSeatTemperature"}) {
        expectCases(NAMESPACE, {{name, "{}", true, "{}"}});
    }
}

TEST(AutoControllerPayloadsTest, TemperatureValues) {
    expectCases(NAMESPACE,
                {
                    {"AdjustACTemperature", R"({"decimal_value":22.5,"state":"UP"})", true,
                     R"({"decimal_value":22.5,"state":"UP"})"},
                    {"AdjustACTemperature", R"({"decimal_value":23})", true, R"({"decimal_value":23.0})"},
                    // Narrowed to 32 bits on reading, widened again on writing.
                    {"SetACTemperature", R"({"decimal_value":0.1})", true,
                     R"({"decimal_value":0.10000000149011612})"},
                    // Beyond the float range: refused like a wrong type, the holder left set at 0.
                    {"SetSeatTemperature", R"({"value":1,"decimal_value":1e39,"level":"HIGH"})", false,
                     R"({"decimal_value":0.0,"value":1})"},
                    {"AdjustSeatTemperature", R"({"decimal_value":"22.5","state":"UP"})", false,
                     R"({"decimal_value":0.0})"},
                    {"AdjustACTemperature", R"({"position":"DRIVER","value":22.5})", false,
                     R"({"position":"DRIVER","value":0})"},
                    {"SetACWindSpeed", R"({"value":2147483648})", false, R"({"value":0})"},
                    {"SetSeatWindSpeed", R"({"value":3.0,"position":"rear"})", true,
                     R"({"position":"UNKNOWN","value":3})"},
                });

    AdjustACTemperature adjust;
    ASSERT_TRUE(adjust.fromJson(parse(R"({"decimal_value":22.5,"state":"UP"})")));
    EXPECT_FALSE(adjust.position.hasValue());
    EXPECT_FALSE(adjust.value.hasValue());
    EXPECT_EQ(22.5f, adjust.decimal_value.value());
    EXPECT_EQ(AdjustState{1}, adjust.state.value());
}

TEST(AutoControllerPayloadsTest, RequiredAndOptionalDirections) {
    expectCases(
        NAMESPACE,
        {
            {"AdjustSeat", R"({"position":"DRIVER","value":3})", false,
             R"({"position":"DRIVER","unit":"UNKNOWN","value":0})"},
            {"SetSeatMode", R"({"position":"DRIVER","mode":"DEFAULT"})", true,
             R"({"mode":"DEFAULT","position":"DRIVER"})"},
            {"AdjustWindow", R"({"position":"LEFT_WINDOW","step":1})", false,
             R"({"position":"LEFT_WINDOW","state":"UNKNOWN"})"},
            {"AdjustSunroofStepless", R"({"value":20})", true, R"({"value":20})"},
            {"AdjustWiperSpeed", R"({"position":"FRONT","state":"UP"})", false,
             R"({"position":"FRONT","value":0})"},
            {"SetWiperMode", R"({"mode":"INTERMITTENT"})", true, R"({"mode":"UNKNOWN"})"},
            {"SetWiperMode", R"({"mode":1})", false, R"({"mode":"UNKNOWN"})"},
            {"ControlAmbientLight", R"({"cmd":"TURN_OFF"})", false, R"({"cmd":"TURN_OFF","mode":"UNKNOWN"})"},
            {"QueryVehicleCondition", R"({"type":"TYRE_PRESSURE"})", true, R"({"type":"TYRE_PRESSURE"})"},
            {"QueryVehicleCondition", R"({"type":"tyre_pressure"})", true, R"({"type":"UNKNOWN"})"},
        });

    QueryVehicleCondition condition;
    ASSERT_TRUE(condition.fromJson(parse(R"({"type":"TYRE_PRESSURE"})")));
    EXPECT_EQ(VehicleConditionType{5}, condition.type);
}

TEST(AutoControllerPayloadsTest, EnumerationLists) {
    expectCases(
        NAMESPACE,
        {
            {"SetACMode", R"({"mode":[]})", true, R"({"mode":[]})"},
            {"SetACMode", R"({"mode":"HEATING"})", false, R"({"mode":[]})"},
            {"SetACMode", R"({"position":"DRIVER","mode":["HEATING",3]})", false,
             R"({"mode":[],"position":"DRIVER"})"},
            {"SetWindow", R"({"position":"WHOLE","value":0,"more_position":["LEFT_WINDOW","SUNROOF"]})", true,
             R"({"more_position":["LEFT_WINDOW","UNKNOWN"],"position":"WHOLE","value":0})"},
            {"SetWindow", R"({"position":"WHOLE","value":0,"more_position":null})", true,
             R"({"position":"WHOLE","value":0})"},
            {"SetWindow", R"({"position":"WHOLE","value":0,"more_position":[]})", true,
             R"({"more_position":[],"position":"WHOLE","value":0})"},
            // Present but not an array: the holder is left set with an empty list.
            {"SetWindow", R"({"position":"WHOLE","value":0,"more_position":"REAR"})", false,
             R"({"more_position":[],"position":"WHOLE","value":0})"},
            {"SetWindow", R"({"position":"WHOLE","value":0,"more_position":["REAR",null]})", false,
             R"({"more_position":[],"position":"WHOLE","value":0})"},
        });

    SetACMode mode;
    ASSERT_TRUE(mode.fromJson(parse(R"({"mode":["REFRIGERATION","BLOW_FACE"]})")));
    EXPECT_EQ((std::vector<ACMode>{ACMode{1}, ACMode{6}}), mode.mode);
    SetWindow window;
    ASSERT_TRUE(
        window.fromJson(parse(R"({"position":"REAR","value":1,"more_position":["LEFT_WINDOW","x"]})")));
    EXPECT_EQ((std::vector<Position>{Position{12}, Position{0}}), window.more_position.value());
    // A value outside the table writes "".
    window.more_position.value().push_back(Position{14});
    window.position = Position{-1};
    EXPECT_EQ(R"({"more_position":["LEFT_WINDOW","UNKNOWN",""],"position":"","value":1})", render(window));
}

TEST(AutoControllerPayloadsTest, NamedComponents) {
    expectCases(NAMESPACE,
                {
                    {"SetColor", R"({"name":"n","identifier":"i","value":"red"})", true,
                     R"({"identifier":"i","name":"n","value":"red"})"},
                    {"SetColor", R"({"name":"n","identifier":"i","value":255})", false,
                     R"({"identifier":"i","name":"n","value":""})"},
                    {"SetHeight", R"({"name":"n","identifier":"i","value":255})", true,
                     R"({"identifier":"i","name":"n","value":255})"},
                    {"SetHeight", R"({"name":"n","identifier":"i","value":"255"})", false,
                     R"({"identifier":"i","name":"n","value":0})"},
                    {"SetBrightness", R"({"name":"n","identifier":"i","value":1})", true,
                     R"({"identifier":"i","name":"n","value":1})"},
                    {"SetBrightness", R"({"name":"n","identifier":"i","value":1,"level":"Level 3"})", true,
                     R"({"identifier":"i","level":"Level 3","name":"n","value":1})"},
                    {"TurnOn", R"({"name":"n","identifier":"i","identifiers":[]})", true,
                     R"({"identifier":"i","identifiers":[],"name":"n"})"},
                    {"TurnOn", R"({"name":"n","identifier":"i"})", true, R"({"identifier":"i","name":"n"})"},
                    {"TurnOff", R"({"name":"n","identifier":"i","identifiers":["a",1],"position":"REAR"})",
                     false, R"({"identifier":"i","identifiers":[],"name":"n"})"},
                    {"Fold", R"({"name":"n"})", false, R"({"identifier":"","name":"n"})"},
                    {"SetSteeringMode", R"({"mode":"UNKNOWN"})", true, R"({"mode":"UNKNOWN"})"},
                    {"SetSteeringMode", R"({"mode":""})", true, R"({"mode":""})"},
                    {"SetEnergyRecoveryLevel", R"({"level":2})", false, R"({"level":""})"},
                });
}

TEST(AutoControllerPayloadsTest, Converters) {
    testing::expectLiterals<Position>({"UNKNOWN", "DRIVER", "PASSENGER", "FRONT", "REAR", "WHOLE",
                                       "LEFT_SEAT_OF_SECOND_ROW", "RIGHT_SEAT_OF_SECOND_ROW", "FRONT_LEFT",
                                       "FRONT_RIGHT", "REAR_LEFT", "REAR_RIGHT", "LEFT_WINDOW",
                                       "RIGHT_WINDOW"});
    testing::expectLiterals<AdjustState>({"UNKNOWN", "UP", "DOWN", "MAX", "MIN"});
    testing::expectLiterals<ACMode>(
        {"UNKNOWN", "REFRIGERATION", "HEATING", "INNER_RECIRCULATION", "OUTER_RECIRCULATION",
         "AUTOMATIC_RECIRCULATION", "BLOW_FACE", "BLOW_FOOT", "DEFROST", "AUTO", "COMFORTABLE", "VENTILATION",
         "ENERGY_SAVING", "BLOW_WINDOW", "STRONG_REFRIGERATION", "STRONG_HEATING"});
    testing::expectLiterals<GeneralMode>({"UNKNOWN", "BLOW_MODE", "RECIRCULATION_MODE", "AC_MODE"});
    testing::expectLiterals<AirCleanerMode>({"UNKNOWN", "AUTO", "OPERATION", "MUTE"});
    testing::expectLiterals<Level>({"UNKNOWN", "HIGH", "MIDDLE", "LOW"});
    testing::expectLiterals<SeatUnit>({"UNKNOWN", "BACK", "LUMBAR", "FRONT_BACK"});
    testing::expectLiterals<SeatMode>({"UNKNOWN", "DEFAULT"});
    testing::expectLiterals<WiperMode>({"UNKNOWN", "FAST", "SLOW", "CLEAN"});
    testing::expectLiterals<AmbientLightCommand>({"UNKNOWN", "TURN_ON", "TURN_OFF"});
    testing::expectLiterals<AmbientLightMode>({"UNKNOWN", "DYNAMIC", "STATIC", "RHYTHM"});
    testing::expectLiterals<ScreenMode>({"UNKNOWN", "LANDSCAPE", "PORTRAIT", "CINEMA"});
    testing::expectLiterals<CameraDirective>(
        {"UNKNOWN", "SELFIE_PHOTO", "SELFIE_VIDEO", "PHOTO_IN_CAR", "VIDEO_IN_CAR"});
    testing::expectLiterals<DRDirective>(
        {"UNKNOWN", "PHOTOGRAPH", "CAPTURE_VIDEO", "SWITCH_FRONT_VIDEO_RECORDING",
         "SWITCH_BACK_VIDEO_RECORDING", "OPEN_STOP_MONITOR", "CLOSE_STOP_MONITOR", "START_VIDEO_RECORDING",
         "STOP_VIDEO_RECORDING", "START_SOUND_RECORDING", "STOP_SOUND_RECORDING"});
    testing::expectLiterals<DrivingMode>({"UNKNOWN", "NORMAL", "ECONOMICAL", "DEFAULT", "HYBRID_FIRST",
                                          "ELECTRIC_FIRST", "DRIVING_CHARGE", "SPORT", "PERFORMANCE",
                                          "CUSTOM"});
    testing::expectLiterals<EnduranceType>({"UNKNOWN", "COMPREHENSIVE", "TOTAL"});
    testing::expectLiterals<VehicleConditionType>(
        {"UNKNOWN", "COMPREHENSIVE_ENDURANCE", "TOTAL_ENDURANCE", "EV_ENDURANCE", "FUEL_ENDURANCE",
         "TYRE_PRESSURE", "TYRE_TEMPERATURE", "TYRE_CONDITION", "MILEAGE", "TOTAL_ENERGY_CONSUMPTION",
         "AVERAGE_ENERGY_CONSUMPTION", "TRAVEL_TIME", "SERVICE_CYCLE", "ECU_AND_SENSOR_FAULT", "BATTERY",
         "VEHICLE_CONFIGURATION", "ENERGY"});

    EXPECT_EQ("RIGHT_WINDOW", positionToString(Position{13}));
    EXPECT_EQ(ACMode{15}, acModeFromString("STRONG_HEATING"));
    EXPECT_EQ("SWITCH_BACK_VIDEO_RECORDING", drDirectiveToString(DRDirective{4}));
    EXPECT_EQ(DrivingMode{3}, drivingModeFromString("DEFAULT"));
    EXPECT_EQ(VehicleConditionType{13}, vehicleConditionTypeFromString("ECU_AND_SENSOR_FAULT"));
    EXPECT_EQ(Position{0}, positionFromString("driver"));
    EXPECT_EQ("AutoController.AdjustACTemperature", AdjustACTemperature::FULL_NAME);
    EXPECT_EQ("AutoController.TurnUp", TurnUp::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(AutoControllerWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"SetSunroofStepless", testing::make<SetSunroofStepless>, R"({"value":7})"},
        {"SetSunshade", testing::make<SetSunshade>, R"({"value":7})"},
        {"SetACWindSpeed", testing::make<SetACWindSpeed>, R"({"value":7})"},
        {"SetSeatWindSpeed", testing::make<SetSeatWindSpeed>, R"({"value":7})"},
        {"AdjustBrightness", testing::make<AdjustBrightness>, R"({"identifier":"","name":"","value":7})"},
        {"AdjustHeight", testing::make<AdjustHeight>, R"({"identifier":"","name":"","value":7})"},
        {"AdjustSunroofStepless", testing::make<AdjustSunroofStepless>, R"({"value":7})"},
        {"AdjustSunshade", testing::make<AdjustSunshade>, R"({"value":7})"},
        {"AdjustACTemperature", testing::make<AdjustACTemperature>, R"({"decimal_value":0.5,"value":7})"},
        {"AdjustSeatTemperature", testing::make<AdjustSeatTemperature>, R"({"decimal_value":0.5,"value":7})"},
        {"AdjustACWindSpeed", testing::make<AdjustACWindSpeed>, R"({"value":7})"},
        {"AdjustSeatWindSpeed", testing::make<AdjustSeatWindSpeed>, R"({"value":7})"},
        {"SetSeatTemperature", testing::make<SetSeatTemperature>, R"({"decimal_value":0.5,"value":7})"},
    });
}

}  // namespace
}  // namespace yelm::AutoController
