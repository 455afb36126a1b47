// The personal-assistant cards: alarms, memos, a to-do, period tracking, course schedules and the time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Alerts/AlertsEnums.h"
#include "yelm/spec/Alerts/AlertsTypes.h"
#include "yelm/spec/AudioPlayer/AudioPlayerTypes.h"
#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/LocalTarget.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

YELM_ENUM(AlarmOperation, alarmOperation, "UNKNOWN", "CREATE", "QUERY", "OPEN", "CLOSE", "PAUSE", "PROCEED",
          "DELETE", "STOP")
YELM_ENUM(MenstruationOperationType, menstruationOperationType, "SETTING", "QUERY", "PREDICTION")
YELM_ENUM(TimeType, timeType, "DATE", "TIME")

// The display texts of one alarm.
struct AlarmDisplay : BoundPayload<AlarmDisplay> {
    static constexpr char LOG_TAG[] = "Template";
    std::string time;
    std::string date;
    Optional<std::string> weekday;
    Optional<std::string> circle;  // repetition as display text (not the enumeration)

    template <class V>
    void fields(V& v) {
        v.field("time", time);
        v.field("date", date);
        v.field("weekday", weekday);
        v.field("circle", circle);
    }
};

// One alert (alarm, reminder, timer, birthday or anniversary, as its type says).
struct AlarmItem : BoundPayload<AlarmItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::string id;
    Alerts::AlertType type{};
    std::string datetime;  // date and time of the alert, as text
    Optional<Alerts::Circle> circle;
    Optional<std::string> circle_extra;
    Optional<std::string> event;
    Optional<std::string> reminder;
    Optional<int32_t> repeat_ringing;
    Optional<std::string> offset;
    Optional<int32_t> advance_reminder;
    Optional<std::shared_ptr<Alerts::Ringtone>> ringtone;
    Optional<std::string> time_reminder;
    Optional<std::string> end_datetime;
    Optional<std::shared_ptr<AlarmDisplay>> display;
    Optional<std::string> circle_rule;
    Optional<Alerts::Status> status;
    Optional<std::shared_ptr<LocalTarget>> target;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<Image>> icon;
    Optional<Alerts::ExamItemType> exam_item_type;

    template <class V>
    void fields(V& v) {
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
};

// "Template.Alarm", an instruction: a list of alarms, reminders or timers and the operation done on them.
struct Alarm : BoundPayload<Alarm, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Alarm");
    AlarmOperation operation{};
    std::vector<std::shared_ptr<AlarmItem>> items;
    Optional<std::shared_ptr<Image>> icon;
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v) {
        v.field("operation", operation);
        v.field("items", items);
        v.field("icon", icon);
        v.field("launcher", launcher);
    }
};

// One memo.
struct MemoItem : BoundPayload<MemoItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::string item_id;
    std::string text;
    Optional<std::shared_ptr<AudioPlayer::Stream>> audio;
    Optional<std::shared_ptr<Image>> image;
    Optional<int64_t> create_time;

    template <class V>
    void fields(V& v) {
        v.field("item_id", item_id);
        v.field("text", text);
        v.field("audio", audio);
        v.field("image", image);
        v.field("create_time", create_time);
    }
};

// "Template.Memo", an instruction: a list of memos.
struct Memo : BoundPayload<Memo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Memo");
    std::shared_ptr<Title> title;
    std::shared_ptr<Image> skill_icon;
    std::vector<std::shared_ptr<MemoItem>> items;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("skill_icon", skill_icon);
        v.field("items", items);
        v.field("background", background);
        v.field("display", display);
    }
};

// The task of a to-do and its time.
struct ToDoContent : BoundPayload<ToDoContent> {
    static constexpr char LOG_TAG[] = "Template";
    std::string todo;
    std::string time;

    template <class V>
    void fields(V& v) {
        v.field("todo", todo);
        v.field("time", time);
    }
};

// "Template.ToDo", an instruction: one to-do.
struct ToDo : BoundPayload<ToDo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "ToDo");
    std::shared_ptr<ToDoContent> content;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v) {
        v.field("content", content);
        v.field("skill_icon", skill_icon);
        v.field("launcher", launcher);
    }
};

// One period.
struct PeriodTime : BoundPayload<PeriodTime> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> start_date;
    Optional<std::string> end_time;

    template <class V>
    void fields(V& v) {
        v.field("start_date", start_date);
        v.field("end_time", end_time);
    }
};

// "Template.Menstruation", an instruction: period tracking.
struct Menstruation : BoundPayload<Menstruation, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Menstruation");
    MenstruationOperationType operation_type{};
    std::vector<std::shared_ptr<PeriodTime>> items;
    Optional<std::shared_ptr<Launcher>> intent;  // the launch target travels under the key "intent"

    template <class V>
    void fields(V& v) {
        v.field("operation_type", operation_type);
        v.field("items", items);
        v.field("intent", intent);
    }
};

// One course.
struct Course : BoundPayload<Course> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> name;
    Optional<std::string> classroom;
    Optional<std::string> teacher;
    Optional<std::string> time_range;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("classroom", classroom);
        v.field("teacher", teacher);
        v.field("time_range", time_range);
    }
};

// The courses of one weekday.
struct DayCourseSchedule : BoundPayload<DayCourseSchedule> {
    static constexpr char LOG_TAG[] = "Template";
    Common::WeekDay week_day{};
    std::vector<std::shared_ptr<Course>> courses;

    template <class V>
    void fields(V& v) {
        v.field("week_day", week_day);
        v.field("courses", courses);
    }
};

// "Template.CourseSchedule", an instruction: a timetable of one day or one week.
struct CourseSchedule : BoundPayload<CourseSchedule, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "CourseSchedule");
    Optional<std::shared_ptr<DayCourseSchedule>> day_courses;
    Optional<std::vector<std::shared_ptr<DayCourseSchedule>>> week_courses;

    template <class V>
    void fields(V& v) {
        v.field("day_courses", day_courses);
        v.field("week_courses", week_courses);
    }
};

// "Template.Time", an instruction: the date-and-time card.
struct Time : BoundPayload<Time, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Time");
    TimeType type{};
    Optional<std::string> date;
    Optional<std::string> festival;
    Optional<std::string> week;
    Optional<std::string> lunar;  // lunar calendar date, as text
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::string> time;
    Optional<std::string> period;
    Optional<std::shared_ptr<Image>> icon;
    Optional<std::string> location;
    Optional<std::shared_ptr<Image>> skill_icon;  // optional here, unlike most cards

    template <class V>
    void fields(V& v) {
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
};

}  // namespace yelm::Template
