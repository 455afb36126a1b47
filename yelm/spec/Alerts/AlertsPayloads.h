// The registered classes of the Alerts namespace: the cloud's orders about alerts and the device's reports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Alerts/AlertsEnums.h"
#include "yelm/spec/Alerts/AlertsNamespace.h"
#include "yelm/spec/Alerts/AlertsTypes.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Nlp/NlpPayloads.h"

namespace yelm::Alerts {

// ---- Instruction payloads.

// Create one alert; also the element of SetAlerts.
struct SetAlert : BoundPayload<SetAlert, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "SetAlert");
    std::string id;
    AlertType type{};
    std::string datetime;
    Optional<Circle> circle;
    Optional<std::string> circle_extra;
    Optional<std::string> event;
    Optional<std::string> reminder;
    Optional<int32_t> repeat_ringing;
    Optional<std::string> offset;
    Optional<std::shared_ptr<Nlp::InvokeNlpRequest>> invoke_nlp_request;
    Optional<int32_t> advance_reminder;
    Optional<std::shared_ptr<Ringtone>> ringtone;
    Optional<std::string> time_reminder;
    Optional<std::string> end_datetime;
    Optional<RemindType> remind_type;
    Optional<DateType> date_type;
    Optional<bool> use_year;
    Optional<std::string> birth_name;
    Optional<ExamItemType> exam_item_type;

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
        v.field("invoke_nlp_request", invoke_nlp_request);
        v.field("advance_reminder", advance_reminder);
        v.field("ringtone", ringtone);
        v.field("time_reminder", time_reminder);
        v.field("end_datetime", end_datetime);
        v.field("remind_type", remind_type);
        v.field("date_type", date_type);
        v.field("use_year", use_year);
        v.field("birth_name", birth_name);
        v.field("exam_item_type", exam_item_type);
    }
};

struct SetAlerts : BoundPayload<SetAlerts, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "SetAlerts");
    std::vector<std::shared_ptr<SetAlert>> alerts;

    template <class V>
    void fields(V& v) {
        v.field("alerts", alerts);
    }
};

struct SetTODO : BoundPayload<SetTODO, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "SetTODO");
    std::string todo;
    Optional<std::string> datetime;

    template <class V>
    void fields(V& v) {
        v.field("todo", todo);
        v.field("datetime", datetime);
    }
};

struct DeleteAlert : BoundPayload<DeleteAlert, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "DeleteAlert");
    std::string id;
    AlertType type{};

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("type", type);
    }
};

struct DeleteAlerts : BoundPayload<DeleteAlerts, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "DeleteAlerts");
    std::vector<std::shared_ptr<AlertOpItem>> alerts;

    template <class V>
    void fields(V& v) {
        v.field("alerts", alerts);
    }
};

struct UpdateAlertStatus : BoundPayload<UpdateAlertStatus, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "UpdateAlertStatus");
    std::string id;
    AlertType type{};
    Operation operation{};
    Optional<std::string> disable_datetime;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("type", type);
        v.field("operation", operation);
        v.field("disable_datetime", disable_datetime);
    }
};

struct UpdateAlerts : BoundPayload<UpdateAlerts, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "UpdateAlerts");
    Operation operation{};
    std::vector<std::shared_ptr<AlertOpItem>> alerts;

    template <class V>
    void fields(V& v) {
        v.field("operation", operation);
        v.field("alerts", alerts);
    }
};

// An operation on the alerts that match a filter or a time.
struct DeliverAlertIntention : BoundPayload<DeliverAlertIntention, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "DeliverAlertIntention");
    AlertType type{};
    Operation operation{};
    Optional<Circle> circle;
    Optional<std::string> circle_extra;
    Optional<std::string> event;
    Optional<FilterType> filter_type;
    bool operate_all = false;
    Optional<std::shared_ptr<AlertTimeInfo>> time;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("operation", operation);
        v.field("circle", circle);
        v.field("circle_extra", circle_extra);
        v.field("event", event);
        v.field("filter_type", filter_type);
        v.field("operate_all", operate_all);
        v.field("time", time);
    }
};

// Asks the device to report its alerts of the given types.
struct UploadAlerts : BoundPayload<UploadAlerts, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "UploadAlerts");
    std::vector<AlertType> type;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
    }
};

struct StopAlert : BoundPayload<StopAlert, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "StopAlert");
};

// ---- Event payloads.

struct AlertsResult : BoundPayload<AlertsResult, EventPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "AlertsResult");
    std::vector<std::shared_ptr<AlertItem>> alerts;

    template <class V>
    void fields(V& v) {
        v.field("alerts", alerts);
    }
};

struct StoreAlerts : BoundPayload<StoreAlerts, EventPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "StoreAlerts");
    std::vector<std::shared_ptr<AlertItem>> alert_items;

    template <class V>
    void fields(V& v) {
        v.field("alert_items", alert_items);
    }
};

struct ChimeHourly : BoundPayload<ChimeHourly, EventPayload> {
    YELM_PAYLOAD_NAMES("Alerts", "ChimeHourly");
};

}  // namespace yelm::Alerts
