#include "yelm/spec/Alerts/AlertsPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/Alerts/AlertsTypes.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Alerts {
namespace {

using testing::expectCases;
using testing::parse;

TEST(AlertsPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"AlertsResult", 'E',
             R"({"alerts":[{"advance_reminder":1,"birth_name":"bn","circle":"ONCE","circle_extra":"c",)"
             R"("date_type":"GREGORIAN","datetime":"d","disable_datetime":"dd","event":"e","icon":{)"
             R"("description":"i",)"
             R"("sources":[{"authentication":false,"bg_url":"b","height":20,"id":1,"md5":"m","size":"100",)"
             R"("token":"t",)"
             R"("url":"http://x/i.png","width":10}]},"id":"a","offset":"o","offset_remained":9000000000,)"
             R"("reminder":"r",)"
             R"("reminder_param":{"all_day":true,"circle_rule":"cr","cycle_count":3,"cycle_end_datetime":)"
             R"("ced",)"
             R"("end_datetime":"ed","event_location":"home"},"reminder_url":"ru","repeat_ringing":2,)"
             R"("ringtone":"bell",)"
             R"("ringtone_query":"rq","ringtone_type":"rt","ringtone_uri":"uri","status":"ON",)"
             R"("time_reminder":"tr",)"
             R"("type":"ALARM","update_datetime":"ud","use_year":false,"volume":80}]})"},
            {"AlertsResult", 'E', R"({"alerts":[]})"},
            {"ChimeHourly", 'e', "{}"},
            {"DeleteAlert", 'I', R"({"id":"a-1","type":"ANNIVERSARY"})"},
            {"DeleteAlerts", 'I',
             R"({"alerts":[{"disable_datetime":"x","id":"a","type":"ALARM"},{"id":"b","type":"TIMER"}]})"},
            {"DeliverAlertIntention", 'I',
             R"({"circle":"WEEKLY","circle_extra":"MON","event":"e","filter_type":"RECENTLY_SET",)"
             R"("operate_all":false,)"
             R"("operation":"QUERY","time":{"datetime":{"timestamp":1714521600000,"value":"v"},)"
             R"("end_datetime":{"timestamp":0,"value":"e"},"start_datetime":{"timestamp":-1,"value":"s"},)"
             R"("token":"t",)"
             R"("type":"DURATION"},"type":"REMINDER"})"},
            {"SetAlert", 'I',
             R"({"advance_reminder":7,"birth_name":"b","circle":"WORKDAY","circle_extra":"x","date_type":)"
             R"("LUNAR",)"
             R"("datetime":"2024-05-01 07:00:00","end_datetime":"e","event":"wake","exam_item_type":"EXAM",)"
             R"("id":"a-1",)"
             R"("invoke_nlp_request":{"query":"weather"},"offset":"PT10M","remind_type":"PUSH","reminder":)"
             R"("r",)"
             R"("repeat_ringing":7,"ringtone":{"request":{"query":"song"},"type":"MUSIC","uri":"u"},)"
             R"("time_reminder":"t","type":"ALARM","use_year":true})"},
            {"SetAlerts", 'I',
             R"({"alerts":[{"datetime":"d","id":"a","type":"TIMER"},{"datetime":"d","id":"b","ringtone":{},)"
             R"("type":"BIRTHDAY"}]})"},
            {"SetTODO", 'I', R"({"datetime":"tomorrow","todo":"call"})"},
            {"StopAlert", 'i', "{}"},
            {"StoreAlerts", 'E',
             R"({"alert_items":[{"circle":"YEARLY","datetime":"d","id":"x","status":"SUSPEND",)"
             R"("type":"BIRTHDAY"}]})"},
            {"UpdateAlertStatus", 'I',
             R"({"disable_datetime":"later","id":"a","operation":"PAUSE","type":"ALARM"})"},
            {"UpdateAlerts", 'I', R"({"alerts":[],"operation":"DELETE"})"},
            {"UploadAlerts", 'I', R"({"type":["ALARM","REMINDER","UNKNOWN"]})"},
        });
}

TEST(AlertsPayloadsTest, EnumerationFallbacks) {
    expectCases(
        NAMESPACE,
        {
            {"StoreAlerts",
             R"({"alert_items":[{"id":"x","type":"ALARM","status":"on","datetime":"d",)"
             R"("circle":"daily"}]})",
             true,
             R"({"alert_items":[{"circle":"UNKNOWN","datetime":"d","id":"x","status":"UNKNOWN","type":)"
             R"("ALARM"}]})"},
            {"SetAlert", R"({"id":"a","type":"ALARM","datetime":"d","date_type":""})", true,
             R"({"date_type":"GREGORIAN","datetime":"d","id":"a","type":"ALARM"})"},
            {"SetAlert", R"({"id":"a","type":"ALARM","datetime":"d","date_type":"lunar"})", true,
             R"({"date_type":"GREGORIAN","datetime":"d","id":"a","type":"ALARM"})"},
            {"UploadAlerts", R"({"type":["ALARM","ALARMS"]})", true, R"({"type":["ALARM","UNKNOWN"]})"},
            {"UploadAlerts", R"({"type":[]})", true, R"({"type":[]})"},
            // An element that is no text empties the list.
            {"UploadAlerts", R"({"type":["ALARM",1]})", false, R"({"type":[]})"},
            {"UploadAlerts", R"({"type":"ALARM"})", false, R"({"type":[]})"},
            {"UploadAlerts", "{}", false, R"({"type":[]})"},
        });

    SetAlert alert;
    ASSERT_TRUE(alert.fromJson(parse(R"({"id":"a","type":"ALARM","datetime":"d","date_type":"LUNAR"})")));
    EXPECT_EQ(DateType{1}, alert.date_type.value());
    AlertItem item;
    ASSERT_TRUE(
        item.fromJson(parse(R"({"id":"a","type":"ALARM","status":"ON","datetime":"d","circle":"ONCE"})")));
    EXPECT_EQ(Status{2}, item.status);
}

TEST(AlertsPayloadsTest, RequiredAndOptionalFields) {
    expectCases(
        NAMESPACE,
        {
            {"AlertsResult", "{}", false, R"({"alerts":[]})"},
            {"DeliverAlertIntention", R"({"type":"ALARM","operation":"OPEN"})", false,
             R"({"operate_all":false,"operation":"OPEN","type":"ALARM"})"},
            {"DeliverAlertIntention",
             R"({"type":"ALARM","operation":"OPEN","filter_type":null,"operate_all":true})", true,
             R"({"operate_all":true,"operation":"OPEN","type":"ALARM"})"},
            // A time whose date-time stamp is not an integer fails the order that holds it.
            {"DeliverAlertIntention",
             R"({"type":"ALARM","operation":"OPEN","operate_all":true,"time":{"type":"OFFSET","token":"t",)"
             R"("datetime":{"value":"v","timestamp":1.5}}})",
             false, R"({"operate_all":true,"operation":"OPEN","time":null,"type":"ALARM"})"},
            {"DeliverAlertIntention",
             R"({"type":"ALARM","operation":"OPEN","operate_all":true,"time":{"type":"OFFSET","token":"t",)"
             R"("datetime":{"value":"v","timestamp":"1"}}})",
             false, R"({"operate_all":true,"operation":"OPEN","time":null,"type":"ALARM"})"},
            {"SetAlert", R"({"id":"a","type":"ALARM","datetime":"d","ringtone":{}})", true,
             R"({"datetime":"d","id":"a","ringtone":{},"type":"ALARM"})"},
            {"SetAlert", R"({"id":"a","type":"ALARM","datetime":"d","ringtone":"bell"})", false,
             R"({"datetime":"d","id":"a","ringtone":null,"type":"ALARM"})"},
            {"SetAlert", R"({"id":"a","type":"ALARM","datetime":"d","invoke_nlp_request":{}})", false,
             R"({"datetime":"d","id":"a","invoke_nlp_request":null,"type":"ALARM"})"},
            {"SetAlerts",
             R"({"alerts":[{"id":"a","type":"ALARM","datetime":"d"},{"id":"b","type":"ALARM"}]})", false,
             R"({"alerts":[]})"},
            {"SetTODO", R"({"todo":"t","datetime":7})", false, R"({"datetime":"","todo":"t"})"},
            {"UpdateAlertStatus", R"({"id":"a","type":"ALARM"})", false,
             R"({"id":"a","operation":"UNKNOWN","type":"ALARM"})"},
            {"UpdateAlerts", R"({"operation":"CLOSE","alerts":[{"id":"a"}]})", false,
             R"({"alerts":[],"operation":"CLOSE"})"},
            {"DeleteAlert", R"({"id":"a","type":null})", false, R"({"id":"a","type":"UNKNOWN"})"},
        });
}

TEST(AlertsPayloadsTest, AlertItemNumberRanges) {
    const char* head = R"({"id":"a","type":"ALARM","status":"ON","datetime":"d","circle":"ONCE",)";
    AlertItem item;
    EXPECT_TRUE(item.fromJson(parse(std::string(head) + R"("offset_remained":4294967296})")));
    EXPECT_EQ(4294967296LL, item.offset_remained.value());
    EXPECT_FALSE(item.fromJson(parse(std::string(head) + R"("volume":4294967296})")));
    EXPECT_FALSE(item.fromJson(parse(std::string(head) + R"("icon":{"sources":[]}})")));
    EXPECT_TRUE(item.icon.hasValue());
    EXPECT_EQ(nullptr, item.icon.value());
}

TEST(AlertsPayloadsTest, Converters) {
    testing::expectLiterals<AlertType>({"UNKNOWN", "ALARM", "REMINDER", "TIMER", "BIRTHDAY", "ANNIVERSARY"});
    testing::expectLiterals<Circle>({"UNKNOWN", "ONCE", "EVERYDAY", "WORKDAY", "MONDAY_TO_FRIDAY", "HOLIDAY",
                                     "WEEKEND", "WEEKLY", "MONTHLY", "YEARLY"});
    testing::expectLiterals<Status>({"UNKNOWN", "OFF", "ON", "SUSPEND"});
    testing::expectLiterals<Operation>({"UNKNOWN", "OPEN", "CLOSE", "PAUSE", "PROCEED", "QUERY", "DELETE"});
    testing::expectLiterals<FilterType>(
        {"UNKNOWN", "RECENTLY_SET", "RECENTLY_CALL", "ON_STATUS", "OFF_STATUS"});
    testing::expectLiterals<TimeType>({"UNKNOWN", "DATETIME", "DURATION", "OFFSET", "INDETER_DATETIME"});
    testing::expectLiterals<DateType>({"GREGORIAN", "LUNAR"});
    testing::expectLiterals<RemindType>({"UNKNOWN", "PUSH", "ALARM"});
    testing::expectLiterals<ExamItemType>(
        {"UNKNOWN", "SIGN_UP", "PRINT_ADMISSION_CARD", "EXAM", "QUERY_SCORE"});
    EXPECT_EQ(Operation{6}, operationFromString("DELETE"));
    EXPECT_EQ("MONDAY_TO_FRIDAY", circleToString(Circle{4}));
    EXPECT_EQ(DateType{0}, dateTypeFromString("UNKNOWN"));
    EXPECT_EQ("Alerts.SetTODO", SetTODO::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(AlertsWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"AlertItem", testing::make<AlertItem>,
         R"({"advance_reminder":7,"circle":"UNKNOWN","datetime":"","id":"","repeat_ringing":7,"status":"UNKNOWN","type":"UNKNOWN","volume":7})"},
        {"ReminderParam", testing::make<ReminderParam>, R"({"cycle_count":7})"},
    });
}

}  // namespace
}  // namespace yelm::Alerts
