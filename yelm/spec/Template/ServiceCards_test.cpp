// The personal-assistant, life-service, sports, switch-panel, device-list and table cards.
#include <gtest/gtest.h>

#include <string>

#include "yelm/spec/Template/AssistantCards.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/LifeServiceCards.h"
#include "yelm/spec/Template/PanelCards.h"
#include "yelm/spec/Template/SportsCards.h"
#include "yelm/spec/Template/TemplateTesting.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {
namespace {

using testing::expectCards;
using testing::expectNestedCases;
using testing::make;
using testing::parse;
using testing::render;

const std::string kImage = R"({"description":"","sources":[]})";
const std::string kTitle = R"({"main_title":"m","sub_title":"s"})";

TEST(ServiceCardsTest, Alarms) {
    const std::string item = R"({"id":"a","type":"ALARM","datetime":"d")";
    expectCards({
        {"Alarm", R"({"operation":"PAUSE","items":[]})", true, R"({"items":[],"operation":"PAUSE"})"},
        {"Alarm", R"({"operation":"SNOOZE","items":[]})", true, R"({"items":[],"operation":"UNKNOWN"})"},
        {"Alarm", R"({"operation":5,"items":[]})", false, R"({"items":[],"operation":"UNKNOWN"})"},
        {"Alarm", R"({"operation":"OPEN","items":[)" + item + R"(,"repeat_ringing":"2"}]})", false,
         R"({"items":[],"operation":"OPEN"})"},
        {"Alarm", R"({"operation":"OPEN","items":[)" + item + R"(,"display":{"time":"7:00"}}]})", false,
         R"({"items":[],"operation":"OPEN"})"},
        {"Alarm",
         R"({"operation":"OPEN","items":[)" + item +
             R"(,"circle":"WEEKEND","status":"ON","exam_item_type":"EXAM","ringtone":{"uri":"r"},)"
             R"("display":{"time":"7:00","date":"today","circle":"weekends"}}]})",
         true,
         R"({"items":[{"circle":"WEEKEND","datetime":"d","display":{"circle":"weekends","date":"today",)"
         R"("time":"7:00"},"exam_item_type":"EXAM","id":"a","ringtone":{"uri":"r"},"status":"ON","type":"ALARM"}],)"
         R"("operation":"OPEN"})"},
    });

    expectNestedCases({
        {"AlarmItem", make<AlarmItem>, item + R"(,"circle":null})", true,
         R"({"datetime":"d","id":"a","type":"ALARM"})"},
        {"AlarmItem", make<AlarmItem>, item + R"(,"circle":"FORTNIGHTLY"})", true,
         R"({"circle":"UNKNOWN","datetime":"d","id":"a","type":"ALARM"})"},
    });

    Alarm alarm;
    ASSERT_TRUE(alarm.fromJson(parse(R"({"operation":"PAUSE","items":[)" + item + R"(,"type":"TIMER"}]})")));
    EXPECT_EQ(AlarmOperation{5}, alarm.operation);
    EXPECT_EQ(Alerts::AlertType{3}, alarm.items[0]->type);
}

TEST(ServiceCardsTest, AssistantCards) {
    expectCards({
        {"Menstruation", R"({"operation_type":"FORECAST","items":[],"intent":{"url":"u"}})", true,
         R"({"intent":{"url":"u"},"items":[],"operation_type":"SETTING"})"},
        {"Menstruation", R"({"operation_type":"PREDICTION","items":[{"start_date":"s"},{}]})", true,
         R"({"items":[{"start_date":"s"},{}],"operation_type":"PREDICTION"})"},
        {"CourseSchedule", "{}", true, "{}"},
        {"CourseSchedule", R"({"week_courses":[]})", true, R"({"week_courses":[]})"},
        {"CourseSchedule", R"({"day_courses":{"week_day":"FUNDAY","courses":[{"name":"math"}]}})", true,
         R"({"day_courses":{"courses":[{"name":"math"}],"week_day":"MONDAY"}})"},
        {"CourseSchedule", R"({"week_courses":[{"week_day":"SUNDAY"}]})", false, R"({"week_courses":[]})"},
        {"Time", R"({"type":"TIME","time":"10:00"})", true, R"({"time":"10:00","type":"TIME"})"},
        {"Time", R"({"type":"TIME","skill_icon":null})", true, R"({"type":"TIME"})"},
        {"Memo",
         R"({"title":)" + kTitle + R"(,"skill_icon":)" + kImage +
             R"(,"items":[{"item_id":"i","text":"t","create_time":8589934592}]})",
         true,
         R"({"items":[{"create_time":8589934592,"item_id":"i","text":"t"}],"skill_icon":{"description":"",)"
         R"("sources":[]},"title":{"main_title":"m","sub_title":"s"}})"},
    });

    Time time;
    ASSERT_TRUE(time.fromJson(parse(R"({"type":"TIME"})")));
    EXPECT_EQ(TimeType{1}, time.type);
    testing::expectUnset(ToDo(), R"({"content":null})", "content");
    testing::expectUnset(Memo(), R"({"title":null})", "title");
    ToDo todo;
    ASSERT_FALSE(todo.fromJson(parse(R"({"content":{"todo":"call","time":"now"}})")));
    testing::expectUnset(todo, R"({"content":{"time":"now","todo":"call"},"skill_icon":null})", "skill_icon");
}

TEST(ServiceCardsTest, LifeServiceCards) {
    expectCards({
        {"Stock", R"({"stocks":[{"cur_price":12,"change_ratio":-0.5}]})", true,
         R"({"stocks":[{"change_ratio":-0.5,"cur_price":12.0}]})"},
        {"Stock", R"({"stocks":[{"cur_price":"12"}]})", false, R"({"stocks":[]})"},
        {"Stock", R"({"stocks":[],"intent":{}})", true, R"({"intent":{},"stocks":[]})"},
        {"SmartHotels", R"({"hotels":[{}]})", true, R"({"hotels":[{}]})"},
        {"SmartHotels", R"({"hotels":[{"category":"POOL"},{"category":"SAUNA"}]})", true,
         R"({"hotels":[{"category":"POOL"},{"category":"SUMMARY"}]})"},
        {"SmartHotels", R"({"hotels":[{"facilities":[{"name":"gym","location":{"icon":)" + kImage + "}}]}]}",
         false, R"({"hotels":[]})"},
        {"SmartHotels",
         R"({"hotels":[{"summary":{"content":"c","wifi":{"wifi":"w"},"base_infos":[{"text":"t"}]},)"
         R"("facilities":[{"name":"gym","location":{"location":"2F"},"time":{"time":"24h"}}]}]})",
         true,
         R"({"hotels":[{"facilities":[{"location":{"location":"2F"},"name":"gym","time":{"time":"24h"}}],)"
         R"("summary":{"base_infos":[{"text":"t"}],"content":"c","wifi":{"wifi":"w"}}}]})"},
        {"ShopRecommendation", R"({"items":[{"shop_info":{"name":"s","score":4.5,"open":false}}]})", true,
         R"({"items":[{"shop_info":{"name":"s","open":false,"score":4.5}}]})"},
        {"ShopRecommendation", R"({"items":[{"button":{"text":"go","launcher":{}}}]})", false,
         R"({"items":[]})"},
        {"RestrictDriving", R"({"description":"d","numbers":[1,6]})", true,
         R"({"description":"d","numbers":[1,6]})"},
        {"RestrictDriving", R"({"description":"d","numbers":[1.5]})", false,
         R"({"description":"d","numbers":[]})"},
        {"RestrictDriving", R"({"description":"d","numbers":[],"week_day":"FRIDAY"})", true,
         R"({"description":"d","numbers":[],"week_day":"FRIDAY"})"},
        {"BuslineInfo", R"({"lines":[],"bus_name":"b"})", false,
         R"({"bus_name":"b","current_station":"","lines":[]})"},
        {"BuslineInfo", R"({"lines":[{"id":"1"}],"bus_name":"b","current_station":"c"})", false,
         R"({"bus_name":"","current_station":"","lines":[]})"},
        {"BuslineInfo",
         R"({"lines":[{"id":"1","dest_station_id":"d","name":"n","description":"x","launcher":{}}],)"
         R"("bus_name":"b","current_station":"c"})",
         true,
         R"({"bus_name":"b","current_station":"c","lines":[{"description":"x","dest_station_id":"d","id":"1",)"
         R"("launcher":{},"name":"n"}]})"},
    });

    // A shop without its facts fails only its own toJson; the card still succeeds, with the item in its list.
    ShopRecommendation card;
    card.items.push_back(std::make_shared<ShopRecommendationItem>());
    testing::LogCapture logs(Logger::WARN_LEVEL);
    EXPECT_EQ(R"({"items":[{"shop_info":null}]})", render(card));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Template", "toJson: shop_info not set!"));

    SmartHotel hotel;
    ASSERT_TRUE(hotel.fromJson(parse(R"({"category":"POOL"})")));
    EXPECT_EQ(SmartHotelCategory{16}, hotel.category.value());
}

TEST(ServiceCardsTest, SportsCards) {
    const std::string schedule = R"({"team1":{"name":"a"},"team2":{"name":"b"}})";
    expectCards({
        {"MatchUp",
         R"({"data":[{"title":)" + kTitle + R"(,"schedule":{"team1":{"name":"a"}}}],"skill_icon":)" + kImage +
             "}",
         false, R"({"data":[],"skill_icon":null})", "skill_icon"},
        {"MatchUp",
         R"({"data":[{"title":)" + kTitle + R"(,"schedule":)" + schedule + R"(,"more_link":{"title":)" +
             kTitle + R"(,"launcher":{}}}],"skill_icon":)" + kImage + "}",
         true,
         R"({"data":[{"more_link":{"launcher":{},"title":{"main_title":"m","sub_title":"s"}},)"
         R"("schedule":{"team1":{"name":"a"},"team2":{"name":"b"}},"title":{"main_title":"m","sub_title":"s"}}],)"
         R"("skill_icon":{"description":"","sources":[]}})"},
        {"PlayerRecord",
         R"({"player":{"name":"p"},"data":[{"name":"goals","value":"3"}],"skill_icon":)" + kImage +
             R"(,"recent_match":null})",
         true,
         R"({"data":[{"name":"goals","value":"3"}],"player":{"name":"p"},"skill_icon":{"description":"",)"
         R"("sources":[]}})"},
    });

    expectNestedCases({
        {"PredictRate", make<PredictRate>, R"({"home_win":1,"away_win":0.25})", true,
         R"({"away_win":0.25,"home_win":1.0})"},
        {"PredictRate", make<PredictRate>, R"({"home_win":"0.5","away_win":0.25})", false,
         R"({"away_win":0.0,"home_win":0.0})"},
        {"PredictRate", make<PredictRate>, R"({"home_win":null,"away_win":0.25})", false,
         R"({"away_win":0.0,"home_win":0.0})"},
        {"PredictRate", make<PredictRate>, R"({"home_win":0.5,"away_win":0.25,"draw":0})", true,
         R"({"away_win":0.25,"draw":0.0,"home_win":0.5})"},
        {"Team", make<Team>, R"({"name":"t","home":true})", true, R"({"home":true,"name":"t"})"},
        {"Team", make<Team>, R"({"name":"t","home":"yes"})", false, R"({"home":false,"name":"t"})"},
        {"MatchSchedule", make<MatchSchedule>, R"({"team1":{"name":"a"}})", false,
         R"({"team1":{"name":"a"},"team2":null})", "team2"},
    });
    testing::expectUnset(MatchSchedule(), R"({"team1":null})", "team1");
    testing::expectUnset(Match(), R"({"title":null})", "title");
    testing::expectUnset(PlayerRecord(), R"({"player":null})", "player");

    // A match without its schedule fails only its own toJson: the card is written, the match as far as it
    // got.
    MatchUp card;
    card.skill_icon = std::make_shared<Image>();
    card.data.push_back(std::make_shared<Match>());
    card.data[0]->title = std::make_shared<Title>();
    testing::LogCapture logs(Logger::WARN_LEVEL);
    EXPECT_EQ(R"({"data":[{"schedule":null,"title":{"main_title":"","sub_title":""}}],)"
              R"("skill_icon":{"description":"","sources":[]}})",
              render(card));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Template", "toJson: schedule not set!"));
}

TEST(ServiceCardsTest, PanelsAndTables) {
    expectCards({
        {"DeviceList", R"({"items":[]})", false, R"({"items":[],"show_index":false})"},
        {"DeviceList", R"({"items":[],"show_index":1})", false, R"({"items":[],"show_index":false})"},
        {"DeviceList",
         R"({"items":[{"title":)" + kTitle +
             R"(,"info":{"device_id":"d","category":"light"}}],)"
             R"("show_index":true})",
         true,
         R"({"items":[{"info":{"category":"light","device_id":"d"},"title":{"main_title":"m","sub_title":"s"}}],)"
         R"("show_index":true})"},
        {"SwitchPanelList", R"({"titles":[],"skill_icon":)" + kImage + "}", true,
         R"({"skill_icon":{"description":"","sources":[]},"titles":[]})"},
        {"SwitchPanelList", R"({"titles":[],"skill_icon":)" + kImage + R"(,"items":[],"type":"COUNTDOWN"})",
         true, R"({"items":[],"skill_icon":{"description":"","sources":[]},"titles":[],"type":"COUNTDOWN"})"},
        {"Table", R"({"values":[],"skill_icon":)" + kImage + R"(,"type":"WORLD_CUP_SQUAD_LISTS"})", true,
         R"({"skill_icon":{"description":"","sources":[]},"type":"WORLD_CUP_SQUAD_LISTS","values":[]})"},
        {"Table", R"({"values":[],"skill_icon":)" + kImage + R"(,"type":"NFL_STANDINGS"})", true,
         R"({"skill_icon":{"description":"","sources":[]},"type":"UNKNOWN","values":[]})"},
        {"Table", R"({"values":[{"headers":[],"data":[[{"text":"a"}],[1]]}],"skill_icon":)" + kImage + "}",
         false, R"({"skill_icon":null,"values":[]})", "skill_icon"},
        {"Table", R"({"title":{"text":)" + kTitle + R"(},"values":[],"skill_icon":)" + kImage + "}", true,
         R"({"skill_icon":{"description":"","sources":[]},"title":{"text":{"main_title":"m","sub_title":"s"}},)"
         R"("values":[]})"},
    });

    expectNestedCases({
        {"TableData", make<TableData>, R"({"headers":[],"data":[[{"text":"a"},{"text":"b"}],[]]})", true,
         R"({"data":[[{"text":"a"},{"text":"b"}],[]],"headers":[]})"},
        {"TableData", make<TableData>, R"({"headers":[],"data":[[{"text":"a"}],[1]]})", false,
         R"({"data":[],"headers":[]})"},
        {"TableData", make<TableData>, R"({"headers":[],"data":[{"text":"a"}]})", false,
         R"({"data":[],"headers":[]})"},
        {"TableData", make<TableData>, R"({"headers":[],"data":[]})", true, R"({"data":[],"headers":[]})"},
        {"TableData", make<TableData>, R"({"headers":[],"data":{}})", false, R"({"data":[],"headers":[]})"},
        {"TableHeader", make<TableHeader>, R"({"text":"h","attributes":{"align":{}}})", true,
         R"({"attributes":{"align":{}},"text":"h"})"},
        {"TableHeader", make<TableHeader>, R"({"text":"h","attributes":{"align":{"h_align":"left"}}})", true,
         R"({"attributes":{"align":{"h_align":"left"}},"text":"h"})"},
        {"TableTitle", make<TableTitle>, R"({"text":"t"})", false, R"({"text":null})", "text"},
    });

    // Rows already held are dropped by a refused read, not kept.
    TableData table;
    ASSERT_TRUE(table.fromJson(parse(R"({"headers":[],"data":[[{"text":"a"}],[{"text":"b"}]]})")));
    ASSERT_EQ(2u, table.data.size());
    ASSERT_TRUE(table.fromJson(parse(R"({"headers":[],"data":[[]]})")));
    EXPECT_EQ(1u, table.data.size());
    EXPECT_FALSE(table.fromJson(parse(R"({"headers":[],"data":[[{"text":"c"}],[{}]]})")));
    EXPECT_TRUE(table.data.empty());
    // A null cell is written as null.
    table.data.push_back({nullptr});
    EXPECT_EQ(R"({"data":[[null]],"headers":[]})", render(table));

    testing::expectUnset(SwitchPanel(), R"({"title":null})", "title");
    testing::expectUnset(TableTitle(), R"({"text":null})", "text");
}

}  // namespace
}  // namespace yelm::Template
