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
    testing::expectLiterals<SportMode>(76);
    testing::expectLiterals<PropertyName>(55);
    testing::expectLiterals<Directive>(16);
    testing::expectLiterals<SportOperation>(4);
    testing::expectLiterals<ActivityStatus>(3);
    testing::expectLiterals<ValueType>(3);
    testing::expectLiterals<UnitType>(9);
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
