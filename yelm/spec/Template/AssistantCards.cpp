#include "yelm/spec/Template/AssistantCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void AlarmDisplay::fields(V& v) {
    v.field("time", time);
    v.field("date", date);
    v.field("weekday", weekday);
    v.field("circle", circle);
}
YELM_TEMPLATE_FIELDS(AlarmDisplay);

template <class V>
void AlarmItem::fields(V& v) {
    v.field("id", id);
    v.field("type", type);
    v.field("datetime", datetime);
    v.field("circle", circle);
    v.field("circle_extra", circle_extra);
    v.field("event", event);
    v.field("reminder", reminder);
    v.field("repeat_ringing", repeat_ringing);
    v.field("offset", offset);
    v.field("advance_reminder", advance_reminder);
    v.field("ringtone", ringtone);
    v.field("time_reminder", time_reminder);
    v.field("end_datetime", end_datetime);
    v.field("display", display);
    v.field("circle_rule", circle_rule);
    v.field("status", status);
    v.field("target", target);
    v.field("launcher", launcher);
    v.field("icon", icon);
    v.field("exam_item_type", exam_item_type);
}
YELM_TEMPLATE_FIELDS(AlarmItem);

template <class V>
void Alarm::fields(V& v) {
    v.field("operation", operation);
    v.field("items", items);
    v.field("icon", icon);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(Alarm);

template <class V>
void MemoItem::fields(V& v) {
    v.field("item_id", item_id);
    v.field("text", text);
    v.field("audio", audio);
    v.field("image", image);
    v.field("create_time", create_time);
}
YELM_TEMPLATE_FIELDS(MemoItem);

template <class V>
void Memo::fields(V& v) {
    v.field("title", title);
    v.field("skill_icon", skill_icon);
    v.field("items", items);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(Memo);

template <class V>
void ToDoContent::fields(V& v) {
    v.field("todo", todo);
    v.field("time", time);
}
YELM_TEMPLATE_FIELDS(ToDoContent);

template <class V>
void ToDo::fields(V& v) {
    v.field("content", content);
    v.field("skill_icon", skill_icon);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(ToDo);

template <class V>
void PeriodTime::fields(V& v) {
    v.field("start_date", start_date);
    v.field("end_time", end_time);
}
YELM_TEMPLATE_FIELDS(PeriodTime);

template <class V>
void Menstruation::fields(V& v) {
    v.field("operation_type", operation_type);
    v.field("items", items);
    v.field("intent", intent);
}
YELM_TEMPLATE_FIELDS(Menstruation);

template <class V>
void Course::fields(V& v) {
    v.field("name", name);
    v.field("classroom", classroom);
    v.field("teacher", teacher);
    v.field("time_range", time_range);
}
YELM_TEMPLATE_FIELDS(Course);

template <class V>
void DayCourseSchedule::fields(V& v) {
    v.field("week_day", week_day);
    v.field("courses", courses);
}
YELM_TEMPLATE_FIELDS(DayCourseSchedule);

template <class V>
void CourseSchedule::fields(V& v) {
    v.field("day_courses", day_courses);
    v.field("week_courses", week_courses);
}
YELM_TEMPLATE_FIELDS(CourseSchedule);

template <class V>
void Time::fields(V& v) {
    v.field("type", type);
    v.field("date", date);
    v.field("festival", festival);
    v.field("week", week);
    v.field("lunar", lunar);
    v.field("launcher", launcher);
    v.field("time", time);
    v.field("period", period);
    v.field("icon", icon);
    v.field("location", location);
    v.field("skill_icon", skill_icon);
}
YELM_TEMPLATE_FIELDS(Time);

}  // namespace yelm::Template
