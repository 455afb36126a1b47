#include "yelm/spec/Map/MapPayloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Map {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(MapPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"AddMidPoi", 'I',
             R"({"poi":{"address":"1 Main St","id":"p-1","latitude":39.5,"longitude":116.25,"name":"Museum",)"
             R"("type":"NORMAL"}})"},
            {"AmbiguousPlaces", 'E', R"({"places":["Central Station","Central Park"],"tripMode":"WALKING"})"},
            {"BackToNavigation", 'i', "{}"},
            {"ExecuteDirective", 'I', R"({"directive":"ZOOM_IN_MAX","pkg_name":"com.example.map"})"},
            {"ModifyUsualAddress", 'I', R"({"poi_type":"COMPANY"})"},
            {"PlanRoute", 'I',
             R"({"end_poi":{"address":"b","name":"B","type":"HOME"},"map_display_page":"ROUTE_PLAN_PAGE",)"
             R"("pkg_name":"m","route_preference":["AVOID_CONGESTION","NO_HIGHWAY"],)"
             R"("start_poi":{"address":"a","name":"A","type":"MY_LOCATION"},"trip_mode":"DRIVING"})"},
            {"QueryTrafficCondition", 'I', R"({"name":"Ring Road"})"},
            {"RawPlanRoute", 'I',
             R"({"dest":{"city":"c","country":"cn","district":"d","keyword":"airport","province":"p"},)"
             R"("directive":"go","origin":{"keyword":"home"},"passing":[{"keyword":"gas station"}],)"
             R"("raw_dest":{"keyword":"the airport"},"route_preference":[],"tag":"t"})"},
            {"RefreshBuslines", 'E',
             R"({"lines":[{"description":"d","dest_station_id":"s-9","id":"l-1",)"
             R"("launcher":{"url":"https://example.com/line"},"name":"Line 1"}]})"},
            {"RefreshBuslinesInfo", 'I',
             R"({"lines":[{"description":"","dest_station_id":"","id":"l-2","launcher":{},"name":"2"}]})"},
            {"SearchAlong", 'I', R"({"name":"charging station"})"},
            {"SetBroadcastMode", 'I', R"({"mode":"BRIEF"})"},
            {"SetMapMode", 'I', R"({"map_mode":["THERE_D_MODE","NIGHT_MODE"]})"},
            {"SetPreference", 'I', R"({"route_preference":["UNDER_THE_VIADUCT"]})"},
            {"ShowTips", 'I',
             R"({"items":[{"distance":"1.2km","intent":{"pkg_name":"com.example.map","type":"activity",)"
             R"("uri":"geo:0,0"},"poi":{"address":"a","name":"Cafe","type":"NORMAL"},)"
             R"("start_poi":{"address":"s","name":"Here","type":"MY_LOCATION"}}],)"
             R"("map_display_page":"SEARCH_DETAILS_PAGE","pkg_name":"m","route_preference":["TIME_FIRST"],)"
             R"("skill_icon":{"description":"icon","sources":[{"url":"https://example.com/i.png"}]},)"
             R"("trip_mode":"TRANSIT"})"},
            {"TurnOff", 'I', R"({"feature":"REAL_TIME_TRAFFIC"})"},
            {"TurnOn", 'I', R"({"feature":"DESTINATION_PREDICTED"})"},
            {"ZoomIn", 'i', "{}"},
            {"ZoomOut", 'i', "{}"},
        });
}

TEST(MapPayloadsTest, NewObjectsWithoutRequiredObjects) {
    expectCases(NAMESPACE, {
                               {"AmbiguousPlaces", "{}", false, R"({"places":[],"tripMode":"UNKNOWN"})"},
                               {"ExecuteDirective", "{}", false, R"({"directive":"UNKNOWN"})"},
                               {"ModifyUsualAddress", "{}", false, R"({"poi_type":"UNKNOWN"})"},
                               {"RefreshBuslines", "{}", false, R"({"lines":[]})"},
                               {"SearchAlong", "{}", false, R"({"name":""})"},
                               {"SetMapMode", "{}", false, R"({"map_mode":[]})"},
                               {"ShowTips", "{}", false,
                                R"({"items":[],"map_display_page":"UNKNOWN","pkg_name":"",)"
                                R"("route_preference":[],"trip_mode":"UNKNOWN"})"},
                               {"TurnOn", "{}", false, R"({"feature":"UNKNOWN"})"},
                           });
}

// A null required object is written as null and ends the writing, with the line "toJson: <key> not set!".
TEST(MapPayloadsTest, NullRequiredObjectsFailTheWriting) {
    struct Case {
        const char* name;
        const char* input;  // read first; its result does not matter here
        const char* written;
        const char* key;
    };
    const Case cases[] = {
        {"AddMidPoi", "{}", R"({"poi":null})", "poi"},
        {"AddMidPoi", R"({"poi":{"type":"HOME","name":"n"}})", R"({"poi":null})", "poi"},
        {"AddMidPoi", R"({"poi":{"type":"HOME","name":"n","address":"a","longitude":"116"}})",
         R"({"poi":null})", "poi"},
        {"PlanRoute", "{}",
         R"({"map_display_page":"UNKNOWN","pkg_name":"","start_poi":null,"trip_mode":"UNKNOWN"})",
         "start_poi"},
        {"PlanRoute",
         R"({"pkg_name":"m","map_display_page":"NAVIGATION_PAGE","trip_mode":"RIDING",)"
         R"("start_poi":{"type":"HOME","name":"n","address":"a"}})",
         R"({"end_poi":null,"map_display_page":"NAVIGATION_PAGE","pkg_name":"m",)"
         R"("start_poi":{"address":"a","name":"n","type":"HOME"},"trip_mode":"RIDING"})",
         "end_poi"},
        {"RawPlanRoute", "{}", R"({"dest":null})", "dest"},
        {"RawPlanRoute", R"({"dest":{"keyword":"k"}})", R"({"dest":{"keyword":"k"},"raw_dest":null})",
         "raw_dest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.input);
        testing::LogCapture logs(Logger::WARN_LEVEL);
        std::shared_ptr<Payload> payload;
        ASSERT_TRUE(createPayload(NAMESPACE, c.name, payload));
        payload->fromJson(parse(c.input));
        EXPECT_EQ(c.written, render(*payload, false));
        EXPECT_EQ(1u, logs.size());
        EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Map", std::string("toJson: ") + c.key + " not set!"));
    }

    // Inside a list the element's failure does not count: the tips are written, and only the line is logged.
    testing::LogCapture logs(Logger::WARN_LEVEL);
    ShowTips tips;
    tips.items.push_back(std::make_shared<Place>());
    tips.items.push_back(nullptr);
    EXPECT_EQ(R"({"items":[{"poi":null},null],"map_display_page":"UNKNOWN","pkg_name":"",)"
              R"("route_preference":[],"trip_mode":"UNKNOWN"})",
              render(tips));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Map", "toJson: poi not set!"));
    Busline line;
    EXPECT_EQ(R"({"description":"","dest_station_id":"","id":"","launcher":null,"name":""})",
              render(line, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Map", "toJson: launcher not set!"));
    EXPECT_EQ(2u, logs.size());
}

TEST(MapPayloadsTest, EnumerationsAndLists) {
    const std::string route = R"("pkg_name":"m","map_display_page":"ROUTE_PLAN_PAGE","trip_mode":"DRIVING",)"
                              R"("start_poi":{"type":"HOME","name":"h","address":"a"},)"
                              R"("end_poi":{"type":"COMPANY","name":"c","address":"b"})";
    const std::string routeWritten = R"({"end_poi":{"address":"b","name":"c","type":"COMPANY"},)"
                                     R"("map_display_page":"ROUTE_PLAN_PAGE","pkg_name":"m",)";
    const std::string routeTail =
        R"("start_poi":{"address":"a","name":"h","type":"HOME"},"trip_mode":"DRIVING"})";
    const std::string emptyRoute = "{" + route + R"(,"route_preference":[]})";
    const std::string badRoute = "{" + route + R"(,"route_preference":["AVOID_CHARGES",7]})";
    const std::string emptyWritten = routeWritten + R"("route_preference":[],)" + routeTail;
    expectCases(
        NAMESPACE,
        {
            {"SetMapMode", R"({"map_mode":["THERE_D_MODE","NIGHT_MODE"]})", true,
             R"({"map_mode":["THERE_D_MODE","NIGHT_MODE"]})"},
            {"SetMapMode", R"({"map_mode":["THREE_D_MODE"]})", true, R"({"map_mode":["UNKNOWN"]})"},
            {"SetMapMode", R"({"map_mode":"DAY_MODE"})", false, R"({"map_mode":[]})"},
            {"ExecuteDirective", R"({"directive":"FLY"})", true, R"({"directive":"UNKNOWN"})"},
            {"ExecuteDirective", R"({"directive":5})", false, R"({"directive":"UNKNOWN"})"},
            {"ExecuteDirective", R"({"directive":"MUTE","pkg_name":null})", true, R"({"directive":"MUTE"})"},
            {"PlanRoute", emptyRoute.c_str(), true, emptyWritten.c_str()},
            {"PlanRoute", badRoute.c_str(), false, emptyWritten.c_str()},
            {"AmbiguousPlaces", R"({"tripMode":"RIDING","places":[]})", true,
             R"({"places":[],"tripMode":"RIDING"})"},
            {"AmbiguousPlaces", R"({"trip_mode":"RIDING","places":["a"]})", false,
             R"({"places":[],"tripMode":"UNKNOWN"})"},
            {"AmbiguousPlaces", R"({"tripMode":"RIDING","places":["a",null]})", false,
             R"({"places":[],"tripMode":"RIDING"})"},
            {"SetBroadcastMode", R"({"mode":"detail"})", true, R"({"mode":"UNKNOWN"})"},
            {"SetPreference", R"({"route_preference":[]})", true, R"({"route_preference":[]})"},
        });

    SetMapMode mode;
    ASSERT_TRUE(mode.fromJson(parse(R"({"map_mode":["THERE_D_MODE","NIGHT_MODE"]})")));
    EXPECT_EQ((std::vector<MapMode>{MapMode{4}, MapMode{6}}), mode.map_mode);
}

TEST(MapPayloadsTest, PlacesAndPoints) {
    expectCases(
        NAMESPACE,
        {
            {"AddMidPoi",
             R"({"poi":{"type":"NORMAL","name":"n","address":"a","longitude":116,"latitude":-40}})", true,
             R"({"poi":{"address":"a","latitude":-40.0,"longitude":116.0,"name":"n","type":"NORMAL"}})"},
            {"AddMidPoi", R"({"poi":{"type":"NORMAL","name":"n","address":"a"}})", true,
             R"({"poi":{"address":"a","name":"n","type":"NORMAL"}})"},
            {"RawPlanRoute", R"({"dest":{"keyword":"a"},"raw_dest":{"keyword":"b"},"route_preference":[]})",
             true, R"({"dest":{"keyword":"a"},"raw_dest":{"keyword":"b"},"route_preference":[]})"},
            {"RawPlanRoute",
             R"({"dest":{"keyword":"a"},"raw_dest":{"keyword":"b"},"passing":[],"route_preference":[]})",
             true,
             R"({"dest":{"keyword":"a"},"passing":[],"raw_dest":{"keyword":"b"},"route_preference":[]})"},
            {"RawPlanRoute",
             R"({"dest":{"keyword":"a"},"raw_dest":{"keyword":"b"},"origin":{"city":"c"},)"
             R"("route_preference":[]})",
             false,
             R"({"dest":{"keyword":"a"},"origin":null,"raw_dest":{"keyword":"b"},"route_preference":[]})"},
        });

    // A set optional object left without one by a failed read is written as null and does not fail.
    Place place;
    EXPECT_FALSE(place.fromJson(parse(R"({"poi":{"type":"HOME","name":"h","address":"a"},"distance":"5m",)"
                                      R"("intent":{"type":"activity"}})")));
    EXPECT_EQ(R"({"distance":"5m","intent":null,"poi":{"address":"a","name":"h","type":"HOME"}})",
              render(place));
    Place other;
    EXPECT_FALSE(other.fromJson(parse(R"({"poi":{"type":"HOME","name":"h","address":"a"},"distance":"5m",)"
                                      R"("start_poi":{"type":"HOME"}})")));
    EXPECT_EQ(R"({"distance":"5m","poi":{"address":"a","name":"h","type":"HOME"},"start_poi":null})",
              render(other));
}

TEST(MapPayloadsTest, Converters) {
    testing::expectLiterals<TripMode>({"UNKNOWN", "DRIVING", "RIDING", "WALKING", "TRANSIT"});
    testing::expectLiterals<PoiType>({"UNKNOWN", "NORMAL", "HOME", "COMPANY", "MY_LOCATION"});
    testing::expectLiterals<MapDisplayPage>(
        {"UNKNOWN", "ROUTE_PLAN_PAGE", "NAVIGATION_PAGE", "SEARCH_DETAILS_PAGE"});
    testing::expectLiterals<RoutePreference>({"UNKNOWN", "DEFAULT", "AVOID_CONGESTION", "NO_HIGHWAY",
                                              "HIGHWAY_FIRST", "AVOID_CHARGES", "TIME_FIRST",
                                              "DISTANCE_FIRST", "FOLLOW_MY_SETTINGS", "MAIN_ROAD",
                                              "SIDE_ROAD", "ON_THE_VIADUCT", "UNDER_THE_VIADUCT"});
    testing::expectLiterals<MapMode>(
        {"UNKNOWN", "FOLLOW_MODE", "NORTH_MODE", "TWO_D_MODE", "THERE_D_MODE", "DAY_MODE", "NIGHT_MODE"});
    testing::expectLiterals<BroadcastMode>({"UNKNOWN", "DETAIL", "BRIEF"});
    testing::expectLiterals<Feature>(
        {"UNKNOWN", "CRUISE_REPORT", "REAL_TIME_TRAFFIC", "RESTRICTION_REMIND", "DESTINATION_PREDICTED"});
    testing::expectLiterals<Directive>({"UNKNOWN",
                                        "ZOOM_IN",
                                        "ZOOM_OUT",
                                        "BACK_TO_NAVIGATION",
                                        "CANCEL_NAVIGATION",
                                        "QUERY_REST_OF_TIME",
                                        "QUERY_WHOLE_ROUTE",
                                        "DELETE_MID_POI",
                                        "QUERY_REST_OF_ROUTE",
                                        "SPEED_LIMIT",
                                        "NEARBY_TRAFFIC_CONDITION",
                                        "ZOOM_IN_MAX",
                                        "ZOOM_OUT_MIN",
                                        "SWITCH_MAP_MODE",
                                        "COLLECT_CURRENT_POI",
                                        "EXIT_WHOLE_ROUTE",
                                        "NAVIGATION",
                                        "SEARCH",
                                        "WHERE",
                                        "ROUTE_PLAN",
                                        "MUTE",
                                        "UNMUTE"});
    EXPECT_EQ("NEARBY_TRAFFIC_CONDITION", directiveToString(Directive{10}));
    EXPECT_EQ(Directive{11}, directiveFromString("ZOOM_IN_MAX"));
    EXPECT_EQ(Directive{21}, directiveFromString("UNMUTE"));
    EXPECT_EQ(RoutePreference{8}, routePreferenceFromString("FOLLOW_MY_SETTINGS"));
    EXPECT_EQ("Map.RefreshBuslinesInfo", RefreshBuslinesInfo::FULL_NAME);

    std::shared_ptr<Payload> payload;
    for (const char* nested : {"Busline", "Place", "Poi", "RawPlace"}) {
        EXPECT_FALSE(createPayload(NAMESPACE, nested, payload)) << nested;
    }
}

}  // namespace
}  // namespace yelm::Map
