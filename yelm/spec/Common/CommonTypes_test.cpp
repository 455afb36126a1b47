/*
 * Tests the nested Common types and the shared enum converters. The types have no registry rows,
 * so a local expectCases takes the type as a template argument: parse turns the input into JSON,
 * fromJson fills an object, and render gives the text to compare. The converters are checked at
 * their edges first and then literal by literal.
 */
#include "yelm/spec/Common/CommonTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Common {
namespace {

// EXPECT_TRUE and not ASSERT_TRUE, because the fatal assertions of gtest work only in functions
// that return void.
Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(TextUtils::parseJson(text, value)) << text;
    return value;
}

// An unset Optional leaves no key in the text and a set one does, so comparing texts also tells
// these two states apart.
std::string render(const Payload& payload) {
    Json::Value out;
    EXPECT_TRUE(payload.toJson(out));
    std::string text;
    TextUtils::json2text(out, text);
    return text;
}

struct Case {
    const char* input;
    bool ok;
    const char* written;  // toJson of the object afterwards
};

// Each case starts with a fresh T, so nothing carries over from the case before, and the object is
// rendered even if fromJson failed.
template <class T>
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        T object;
        EXPECT_EQ(c.ok, object.fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(object));
    }
}

TEST(CommonTypesTest, UserInfo) {
    // 4294967296 is 2^32 and needs the int64_t user_id. The order in fields() decides what a
    // failure leaves: a missing gender keeps the 7 read before it, but "7" as a text stops the
    // read with user_id set to 0 and MALE not taken over.
    expectCases<UserInfo>({
        {R"({"gender":"ROBOT"})", true, R"({"gender":"UNKNOWN"})"},
        {R"({"gender":"FEMALE","user_id":4294967296})", true, R"({"gender":"FEMALE","user_id":4294967296})"},
        {R"({"user_id":7})", false, R"({"gender":"UNKNOWN","user_id":7})"},
        {R"({"gender":2})", false, R"({"gender":"UNKNOWN"})"},
        {R"({"user_id":"7","gender":"MALE"})", false, R"({"gender":"UNKNOWN","user_id":0})"},
    });
}

TEST(CommonTypesTest, MultiExecutionSequences) {
    expectCases<MultiExecutionSequences>({
        {"{}", false, R"({"secondaries":[]})"},
        {R"({"secondaries":[]})", true, R"({"secondaries":[]})"},
        {R"({"secondaries":[{"a":[1]},2,"three"]})", true, R"({"secondaries":[{"a":[1]},2,"three"]})"},
        {R"({"secondaries":[1,null,3]})", false, R"({"secondaries":[]})"},
        {R"({"secondaries":{"a":1}})", false, R"({"secondaries":[]})"},
    });
    // Only reading rejects null elements. An object filled by code writes them, and the resulting
    // text would fail if it were read back.
    MultiExecutionSequences withNull;
    withNull.secondaries = {Json::Value(1), Json::Value()};
    EXPECT_EQ(R"({"secondaries":[1,null]})", render(withNull));
}

TEST(CommonTypesTest, LoadmoreInfo) {
    // All four fields are optional, so an empty object reads well. A fraction is not rounded: 2.5
    // fails the read and leaves delta set to 0, not unset.
    expectCases<LoadmoreInfo>({
        {"{}", true, "{}"},
        {R"({"needs_loadmore":true,"origin_id":"o","delta":3,"token":"t"})", true,
         R"({"delta":3,"needs_loadmore":true,"origin_id":"o","token":"t"})"},
        {R"({"delta":2.5})", false, R"({"delta":0})"},
        {R"({"needs_loadmore":"true"})", false, R"({"needs_loadmore":false})"},
    });
}

TEST(CommonTypesTest, GeneralQuickAppInfo) {
    expectCases<GeneralQuickAppInfo>({
        {R"({"pkg_name":"p","path":"/x","extra":null})", true, R"({"path":"/x","pkg_name":"p"})"},
        {R"({"pkg_name":"p","path":"/x","parameters":"a=1","extra":{"list":[1,{"b":true}]}})", true,
         R"({"extra":{"list":[1,{"b":true}]},"parameters":"a=1","path":"/x","pkg_name":"p"})"},
        {R"({"pkg_name":"p","path":"/x","extra":0})", true, R"({"extra":0,"path":"/x","pkg_name":"p"})"},
        {R"({"pkg_name":"p"})", false, R"({"path":"","pkg_name":"p"})"},
    });
    // The Optional is set around a JSON null, so the key is written; reading that null back would
    // give an unset extra.
    GeneralQuickAppInfo setToNull;
    setToNull.extra.emplace(Json::Value());
    EXPECT_EQ(R"({"extra":null,"path":"","pkg_name":""})", render(setToNull));
}

TEST(CommonTypesTest, PropItem) {
    expectCases<PropItem>({
        {R"({"name":"n","value":"v"})", true, R"({"name":"n","value":"v"})"},
        {R"({"name":"n","value":1})", false, R"({"name":"n","value":""})"},
    });
}

TEST(CommonTypesTest, ConverterEdgeCases) {
    // An enum value is the position of its literal, and matching depends on case. AudioType has 12
    // literals, 0 to 11, so 12 and -1 both give an empty text. Region and Codec have no UNKNOWN,
    // so unmatched text becomes MAINLAND and MP3.
    EXPECT_EQ(AudioType{1}, audioTypeFromString("MUSIC"));
    EXPECT_EQ(AudioType{0}, audioTypeFromString("music"));
    EXPECT_EQ(AudioType{0}, audioTypeFromString(""));
    EXPECT_EQ("", audioTypeToString(AudioType{12}));
    EXPECT_EQ("", audioTypeToString(AudioType{-1}));
    EXPECT_EQ("ALERT_SOUND", audioTypeToString(AudioType{11}));
    EXPECT_EQ(Region{1}, regionFromString("SINGAPORE"));
    EXPECT_EQ(Region{0}, regionFromString("Singapore"));
    EXPECT_EQ(Codec{0}, codecFromString("AAC"));
    EXPECT_EQ(Codec{3}, codecFromString("OPUS2"));
    EXPECT_EQ(Scene::SceneType{3}, Scene::sceneTypeFromString("ZUBO"));
    EXPECT_EQ("", Scene::sceneTypeToString(Scene::SceneType{9}));
    EXPECT_EQ("APP_APPLICATION", deviceTypeToString(DeviceType{13}));
    EXPECT_EQ("HOTSPOT", Network::networkTypeToString(Network::NetworkType{3}));
    EXPECT_EQ(Application::Gender{3}, Application::genderFromString("CHILD"));
    EXPECT_EQ(Template::LengthType{1}, Template::lengthTypeFromString("SHORT"));
    EXPECT_EQ("OPEN_CLASS_VIDEO", videoMediaTypeToString(VideoMediaType{9}));
    EXPECT_EQ("SUNDAY", weekDayToString(WeekDay{6}));
    EXPECT_EQ(TimeFormat{1}, timeFormatFromString("HOUR_24"));
    EXPECT_EQ(LoadType{2}, loadTypeFromString("PARTIAL_REFRESH"));
    EXPECT_EQ(ExperimentType{1}, experimentTypeFromString("EXPLORE_CARD"));
}

TEST(CommonTypesTest, EveryLiteralRoundTrips) {
    // These lists repeat those given to YELM_ENUM, so a literal added, renamed or moved there has
    // to be changed here too; moving one also changes the number behind it.
    testing::expectLiterals<AudioType>({"UNKNOWN", "MUSIC", "NEWS", "RADIO_STATION", "BOOKS", "ANCIENT_POEM",
                                        "WHITE_NOISE", "VOICE", "JOKE", "TRANSLATION", "TTS", "ALERT_SOUND"});
    testing::expectLiterals<DeviceType>(
        {"UNKNOWN", "DEVICE_SOUNDBOX", "DEVICE_STORYTELLER", "DEVICE_TV", "DEVICE_APPLIANCES",
         "DEVICE_SMARTHOME", "DEVICE_WEARABLES", "DEVICE_PHONE", "DEVICE_ROBOTS", "DEVICE_HEADPHONES",
         "DEVICE_AUTOMOTIVE", "DEVICE_PC", "DEVICE_TRANSPORTATIONS", "APP_APPLICATION"});
    testing::expectLiterals<Region>({"MAINLAND", "SINGAPORE"});
    testing::expectLiterals<LoadType>({"REFRESH", "APPEND", "PARTIAL_REFRESH"});
    testing::expectLiterals<Codec>({"MP3", "WAV", "OPUS", "OPUS2", "PCM"});
    testing::expectLiterals<TimeFormat>({"HOUR_12", "HOUR_24"});
    testing::expectLiterals<VideoMediaType>({"LONG_VIDEO", "SHORT_VIDEO", "STATION", "NEWS", "GAME",
                                             "OPEN_CLASS", "STATION_VIDEO", "NEWS_VIDEO", "GAME_VIDEO",
                                             "OPEN_CLASS_VIDEO"});
    testing::expectLiterals<WeekDay>(
        {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"});
    testing::expectLiterals<ExperimentType>({"UNKNOWN", "EXPLORE_CARD"});
    testing::expectLiterals<Application::Gender>({"UNKNOWN", "MALE", "FEMALE", "CHILD"});
    testing::expectLiterals<Network::NetworkType>({"UNKNOWN", "WIFI", "DATA", "HOTSPOT"});
    testing::expectLiterals<Scene::SceneType>({"VIDEO", "MUSIC", "STATION", "ZUBO", "VOICE", "TRANSLATION",
                                               "CALCULATION", "OPEN_PLATFORM", "MULTI_DOMAIN"});
    testing::expectLiterals<Template::LengthType>({"LONG", "SHORT"});
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(CommonWidthsTest, NumberFieldsKeepTheirWidth) {
    // delta is the one int32_t field of these types. The int64_t user_id gets its large number in
    // the UserInfo test above.
    testing::expectNestedRows({
        {"LoadmoreInfo", testing::make<LoadmoreInfo>, R"({"delta":7})"},
    });
}

}  // namespace
}  // namespace yelm::Common
