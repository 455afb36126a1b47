#include "yelm/spec/WearableController/WearableControllerPayloads.h"

#include <gtest/gtest.h>

#include <utility>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::WearableController {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(WearableControllerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"CheckStatus", 'I',
             R"({"required_mode":"YOGA","required_properties":[{"enabled":true,"name":"HEART_RATE"}]})"},
            {"Execute", 'I', R"({"directive":"OPEN_SPORT_MODE"})"},
            {"PropertyResults", 'E',
             R"({"activity_status":"PAUSED","current_mode":"RUNNING_OUTDOOR","results":[{"enabled":true,)"
             R"("name":"MILEAGE_CONSUMED",)"
             R"("value":{"unitType":"KILOMETER","value":"3.2","valueType":"DOUBLE"}}]})"},
            {"SetProperty", 'I',
             R"({"mode":"BALLET","properties":[{"enabled":true,"name":"TIME_TARGET",)"
             R"("value":{"unitType":"MINUTE","value":"30","valueType":"INT"}},)"
             R"({"enabled":false,"name":"SPEED"}]})"},
            {"Switch", 'I', R"({"mode":"WAKING_OUTDOOR","operation":"RESUME","properties":[]})"},
        });
}

TEST(WearableControllerPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases(NAMESPACE,
                {
                    {"CheckStatus", "{}", false, R"({"required_properties":[]})"},
                    {"Execute", "{}", false, R"({"directive":"MEASURE_HEART_RATE"})"},
                    {"PropertyResults", "{}", false, R"({"results":[]})"},
                    {"SetProperty", "{}", false, R"({"mode":"UNKNOWN","properties":[]})"},
                    {"Switch", "{}", false, R"({"mode":"UNKNOWN","operation":"START","properties":[]})"},
                });
}

TEST(WearableControllerPayloadsTest, SportModes) {
    expectCases(
        NAMESPACE,
        {
            {"Switch", R"({"operation":"END","mode":"WALKING_OUTDOOR","properties":[]})", true,
             R"({"mode":"UNKNOWN","operation":"END","properties":[]})"},
            {"Switch", R"({"operation":"stop","mode":"BALLET","properties":[]})", true,
             R"({"mode":"BALLET","operation":"START","properties":[]})"},
            {"Switch", R"({"operation":"PAUSE","mode":"HIIT"})", false,
             R"({"mode":"HIIT","operation":"PAUSE","properties":[]})"},
            {"CheckStatus", R"({"required_properties":[]})", true, R"({"required_properties":[]})"},
            {"CheckStatus", R"({"required_properties":[],"required_mode":3})", false,
             R"({"required_mode":"UNKNOWN","required_properties":[]})"},
            {"PropertyResults", R"({"results":[{"name":"STEPS","enabled":true},{"name":"SLEEP"}]})", false,
             R"({"results":[]})"},
            {"PropertyResults", R"({"results":[],"activity_status":"RUNNING"})", true,
             R"({"activity_status":"ONGOING","results":[]})"},
            {"Execute", R"({"directive":"OPEN_STEP"})", true, R"({"directive":"OPEN_STEP"})"},
            {"Execute", R"({"directive":"OPEN_NOTHING"})", true, R"({"directive":"MEASURE_HEART_RATE"})"},
        });

    Switch change;
    ASSERT_TRUE(change.fromJson(parse(R"({"operation":"END","mode":"WAKING_OUTDOOR","properties":[]})")));
    EXPECT_EQ(SportMode{3}, change.mode);
    ASSERT_TRUE(change.fromJson(parse(R"({"operation":"END","mode":"BALLET","properties":[]})")));
    EXPECT_EQ(SportMode{75}, change.mode);
    change.mode = SportMode{76};
    EXPECT_EQ(R"({"mode":"","operation":"END","properties":[]})", render(change));
}

TEST(WearableControllerPayloadsTest, Properties) {
    struct Case {
        const char* input;
        bool ok;
        const char* written;
    };
    const Case values[] = {
        {R"({"value":"12.5","valueType":"DOUBLE","unitType":"KILOMETER"})", true,
         R"({"unitType":"KILOMETER","value":"12.5","valueType":"DOUBLE"})"},
        {R"({"value":12.5,"valueType":"DOUBLE"})", false, R"({"value":"","valueType":"STRING"})"},
        // Only the camelCase keys are read.
        {R"({"value":"1","value_type":"INT","unit_type":"HOUR"})", false,
         R"({"value":"1","valueType":"STRING"})"},
        {R"({"value":"1","valueType":"INT","unit_type":"HOUR"})", true, R"({"value":"1","valueType":"INT"})"},
        {R"({"value":"1","valueType":"LONG","unitType":"YARD"})", true,
         R"({"unitType":"METER","value":"1","valueType":"STRING"})"},
    };
    for (const Case& c : values) {
        SCOPED_TRACE(c.input);
        PropertyValue value;
        EXPECT_EQ(c.ok, value.fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(value));
    }
    const Case entities[] = {
        {R"({"name":"SPEED_LIMIT","enabled":true})", true, R"({"enabled":true,"name":"COUNTDOWN"})"},
        {R"({"name":"ETE_SLEEP_FEEDBACK","enabled":false,"value":null})", true,
         R"({"enabled":false,"name":"ETE_SLEEP_FEEDBACK"})"},
        // A refused value stays set without an object, written as null.
        {R"({"name":"STEPS","enabled":true,"value":{"value":"1"}})", false,
         R"({"enabled":true,"name":"STEPS","value":null})"},
        {R"({"name":"STEPS","enabled":"yes"})", false, R"({"enabled":false,"name":"STEPS"})"},
    };
    for (const Case& c : entities) {
        SCOPED_TRACE(c.input);
        PropertyEntity entity;
        EXPECT_EQ(c.ok, entity.fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(entity));
    }
    // Fresh objects name value 0 of their enumerations.
    EXPECT_EQ(R"({"enabled":false,"name":"COUNTDOWN"})", render(PropertyEntity()));
    EXPECT_EQ(R"({"value":"","valueType":"STRING"})", render(PropertyValue()));
}

TEST(WearableControllerPayloadsTest, Converters) {
    testing::expectLiterals<SportMode>({"UNKNOWN",
                                        "RUNNING_INDOOR",
                                        "RUNNING_OUTDOOR",
                                        "WAKING_OUTDOOR",
                                        "SWIMMING_INDOOR",
                                        "SWIMMING_OUTDOOR",
                                        "BIKING_INDOOR",
                                        "BIKING_OUTDOOR",
                                        "CROSS_COUNTRY",
                                        "ACTIVITY",
                                        "ELLIPTICAL_TRAINER",
                                        "SKIING",
                                        "TENNIS",
                                        "FOOTBALL",
                                        "JUMPING",
                                        "CLIMBING",
                                        "ZUMBA",
                                        "FREE_SPARRING",
                                        "DIRT_SKI",
                                        "BADMINTON",
                                        "YOGA",
                                        "BICYCLE_MOTOCROSS",
                                        "DANCE",
                                        "KONGFU",
                                        "GYMNASTICS",
                                        "THAI_BOXING",
                                        "TAI_CHI",
                                        "TEAKWONDO",
                                        "STEP_TRAINING",
                                        "STEPPER",
                                        "DOUBLE_BOARD_SKIING",
                                        "WRESTLING",
                                        "HANDBALL",
                                        "INDOOR_FITNESS",
                                        "INDOOR_SKATING",
                                        "ARCHERY",
                                        "MOUNTAIN_RIDE",
                                        "SOFT_TRAINING",
                                        "JUDO",
                                        "BOXING",
                                        "PILATES",
                                        "TABLE_TENNIS",
                                        "TREADMILL",
                                        "ROCK_CLIMBING",
                                        "VOLLEYBAL",
                                        "CLIMBE",
                                        "GATEBALL",
                                        "HORSEMANSHIP",
                                        "ROLLER_SKATING",
                                        "WEIGHT_TRAINING",
                                        "SOFTBALL",
                                        "BASKETBALL",
                                        "STRETCHING",
                                        "KARATE",
                                        "HIPHOP",
                                        "SOCIAL_DANCING",
                                        "SURFING",
                                        "FENCING",
                                        "MIXED_AEROBIC",
                                        "ROWING_MACHINE",
                                        "OUTDOOR_SKATING",
                                        "CORE_TRAINING",
                                        "SQUARE_DANCING",
                                        "MOUNTAIN_SKI",
                                        "HIIT",
                                        "YACHTING",
                                        "BELLY_DANCE",
                                        "FISHING",
                                        "SNOWBOARD_SKI",
                                        "HUNT",
                                        "CURLING",
                                        "SQUASH_RACKETS",
                                        "BOWLING",
                                        "BASEBALL",
                                        "CRICKET",
                                        "BALLET"});
    testing::expectLiterals<PropertyName>({"COUNTDOWN",
                                           "SPEED",
                                           "GRIPPING_HAND",
                                           "SPORTS_REPORT",
                                           "CALORIES",
                                           "CALORIES_TARGET",
                                           "CALORIES_BURNED",
                                           "CALORIES_REMAINING",
                                           "MILEAGE",
                                           "MILEAGE_TARGET",
                                           "MILEAGE_CONSUMED",
                                           "MILEAGE_REMAINING",
                                           "TIME",
                                           "TIME_TARGET",
                                           "TIME_CONSUMED",
                                           "TIME_REMAINING",
                                           "HEART_RATE",
                                           "PRESSURE",
                                           "ENERGY",
                                           "STEPS",
                                           "STANDING_TIME",
                                           "STANDING_FREQUENCY",
                                           "SLEEP",
                                           "SLEEP_TIME",
                                           "DEEP_SLEEP_TIME",
                                           "SLEEP_SCORE",
                                           "MAXIMAL_OXYGEN_UPTAKE",
                                           "JUMPING_FREQUENCY",
                                           "JUMPING_FREQUENCY_TARGET",
                                           "JUMPING_FREQUENCY_REMAINING",
                                           "JUMPING_FREQUENCY_CONSUMED",
                                           "CALORIES_TARGET_TODAY",
                                           "CALORIES_BURNED_TODAY",
                                           "CALORIES_REMAINING_TODAY",
                                           "ETE_SLEEP_FEEDBACK",
                                           "STEPS_TARGET",
                                           "STEPS_CONSUMED",
                                           "STEPS_REMAINING",
                                           "STANDING_FREQUENCY_TARGET",
                                           "STANDING_FREQUENCY_CONSUMED",
                                           "STANDING_FREQUENCY_REMAINING",
                                           "LATEST_HEART_RATE_MEASURING_PASSED",
                                           "HEART_RATE_MEASURE",
                                           "SLEEP_SUGGESTION",
                                           "SHALLOW_SLEEP_TIME",
                                           "RAPID_EYE_MOVE_TIME",
                                           "FALL_SLEEP_TIME",
                                           "WAKE_TIME",
                                           "BLOOD_OXYGEN_SATURATION",
                                           "TRAINING_EXERCISE",
                                           "WOMEN_HEALTH",
                                           "ACTIVITY_GOAL",
                                           "ACTIVITY_RECORD",
                                           "EXERCISE_RECORD",
                                           "SPORT_MODE"});
    testing::expectLiterals<Directive>(
        {"MEASURE_HEART_RATE", "OPEN_PRESSURE", "OPEN_ENERGY", "OPEN_STAND_FREQUENCY", "OPEN_SLEEP",
         "OPEN_MAXIMAL_OXYGEN_UPTAKE", "OPEN_STEP", "OPEN_CALORIES", "OPEN_SPORTS",
         "OPEN_BLOOD_OXYGEN_SATURATION", "OPEN_TRAINING_EXERCISE", "OPEN_WOMEN_HEALTH", "OPEN_ACTIVITY_GOAL",
         "OPEN_ACTIVITY_RECORD", "OPEN_EXERCISE_RECORD", "OPEN_SPORT_MODE"});
    testing::expectLiterals<SportOperation>({"START", "END", "PAUSE", "RESUME"});
    testing::expectLiterals<ActivityStatus>({"ONGOING", "PAUSED", "STOPPED"});
    testing::expectLiterals<ValueType>({"STRING", "INT", "DOUBLE"});
    testing::expectLiterals<UnitType>({"METER", "KILOMETER", "HOUR", "MINUTE", "SECOND", "KILOJOULE",
                                       "KILOCALORIES", "FREQUENCY", "PERCENT"});
    const std::pair<SportMode, const char*> modes[] = {
        {SportMode{27}, "TEAKWONDO"}, {SportMode{44}, "VOLLEYBAL"},      {SportMode{45}, "CLIMBE"},
        {SportMode{64}, "HIIT"},      {SportMode{71}, "SQUASH_RACKETS"},
    };
    for (const auto& [mode, text] : modes) {
        EXPECT_EQ(text, sportModeToString(mode));
    }
    EXPECT_EQ(PropertyName{34}, propertyNameFromString("ETE_SLEEP_FEEDBACK"));
    EXPECT_EQ(PropertyName{54}, propertyNameFromString("SPORT_MODE"));
    EXPECT_EQ(PropertyName{41}, propertyNameFromString("LATEST_HEART_RATE_MEASURING_PASSED"));
    EXPECT_EQ(Directive{9}, directiveFromString("OPEN_BLOOD_OXYGEN_SATURATION"));
    EXPECT_EQ(UnitType{6}, unitTypeFromString("KILOCALORIES"));
    EXPECT_EQ("WearableController.PropertyResults", PropertyResults::FULL_NAME);
}

}  // namespace
}  // namespace yelm::WearableController
