// Nested value types of the Alerts namespace. Ringtone is also embedded by the display template's alarm card.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/Alerts/AlertsEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Nlp/NlpPayloads.h"
#include "yelm/spec/Template/Image.h"

namespace yelm::Alerts {

struct Ringtone : BoundPayload<Ringtone> {
    static constexpr char LOG_TAG[] = "Alerts";
    Optional<std::string> uri;
    Optional<std::string> type;
    Optional<std::shared_ptr<Nlp::InvokeNlpRequest>> request;

    template <class V>
    void fields(V& v) {
        v.field("uri", uri);
        v.field("type", type);
        v.field("request", request);
    }
};

struct ReminderParam : BoundPayload<ReminderParam> {
    static constexpr char LOG_TAG[] = "Alerts";
    Optional<std::string> end_datetime;
    Optional<int32_t> cycle_count;
    Optional<bool> all_day;
    Optional<std::string> cycle_end_datetime;
    Optional<std::string> event_location;
    Optional<std::string> circle_rule;

    template <class V>
    void fields(V& v) {
        v.field("end_datetime", end_datetime);
        v.field("cycle_count", cycle_count);
        v.field("all_day", all_day);
        v.field("cycle_end_datetime", cycle_end_datetime);
        v.field("event_location", event_location);
        v.field("circle_rule", circle_rule);
    }
};

// One alert as the device holds it.
struct AlertItem : BoundPayload<AlertItem> {
    static constexpr char LOG_TAG[] = "Alerts";
    std::string id;
    AlertType type{};
    Status status{};
    std::string datetime;
    Circle circle{};
    Optional<std::string> circle_extra;
    Optional<std::string> offset;
    Optional<std::string> event;
    Optional<std::string> reminder;
    Optional<std::string> reminder_url;
    Optional<int32_t> volume;
    Optional<std::string> ringtone;  // a text here, unlike SetAlert's object
    Optional<std::string> update_datetime;
    Optional<std::string> disable_datetime;
    Optional<std::string> ringtone_uri;
    Optional<std::string> ringtone_type;
    Optional<std::string> ringtone_query;
    Optional<int32_t> advance_reminder;
    Optional<int32_t> repeat_ringing;
    Optional<std::string> time_reminder;
    Optional<int64_t> offset_remained;
    Optional<std::shared_ptr<ReminderParam>> reminder_param;
    Optional<DateType> date_type;
    Optional<bool> use_year;
    Optional<std::string> birth_name;
    Optional<std::shared_ptr<Template::Image>> icon;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("type", type);
        v.field("status", status);
        v.field("datetime", datetime);
        v.field("circle", circle);
        v.field("circle_extra", circle_extra);
        v.field("offset", offset);
        v.field("event", event);
        v.field("reminder", reminder);
        v.field("reminder_url", reminder_url);
        v.field("volume", volume);
        v.field("ringtone", ringtone);
        v.field("update_datetime", update_datetime);
        v.field("disable_datetime", disable_datetime);
        v.field("ringtone_uri", ringtone_uri);
        v.field("ringtone_type", ringtone_type);
        v.field("ringtone_query", ringtone_query);
        v.field("advance_reminder", advance_reminder);
        v.field("repeat_ringing", repeat_ringing);
        v.field("time_reminder", time_reminder);
        v.field("offset_remained", offset_remained);
        v.field("reminder_param", reminder_param);
        v.field("date_type", date_type);
        v.field("use_year", use_year);
        v.field("birth_name", birth_name);
        v.field("icon", icon);
    }
};

// One alert named for an operation.
struct AlertOpItem : BoundPayload<AlertOpItem> {
    static constexpr char LOG_TAG[] = "Alerts";
    std::string id;
    AlertType type{};
    Optional<std::string> disable_datetime;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("type", type);
        v.field("disable_datetime", disable_datetime);
    }
};

struct AlertDateTime : BoundPayload<AlertDateTime> {
    static constexpr char LOG_TAG[] = "Alerts";
    std::string value;
    int64_t timestamp = 0;

    template <class V>
    void fields(V& v) {
        v.field("value", value);
        v.field("timestamp", timestamp);
    }
};

struct AlertTimeInfo : BoundPayload<AlertTimeInfo> {
    static constexpr char LOG_TAG[] = "Alerts";
    TimeType type{};
    std::string token;
    Optional<std::shared_ptr<AlertDateTime>> datetime;
    Optional<std::shared_ptr<AlertDateTime>> start_datetime;
    Optional<std::shared_ptr<AlertDateTime>> end_datetime;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("token", token);
        v.field("datetime", datetime);
        v.field("start_datetime", start_datetime);
        v.field("end_datetime", end_datetime);
    }
};

}  // namespace yelm::Alerts
