// The payload classes of the Phone namespace: calls to a contact or from the recent-call lists, contact
// choices, nicknames, redial, call-back, pick-up and hang-up, and the contacts of a calling action.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Phone/PhoneEnums.h"
#include "yelm/spec/Phone/PhoneNamespace.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"

namespace yelm::Phone {

// ---- Nested value type.

// One contact or call target.
struct Contact : BoundPayload<Contact> {
    static constexpr char LOG_TAG[] = "Phone";
    std::string name;
    std::string number;  // the number as text
    std::string id;
    Optional<std::string> tag;
    Optional<std::shared_ptr<Template::AndroidIntent>> intent;
    Optional<bool> auto_dial;
    Optional<NameType> name_type;
    Optional<ContactCategory> category;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("number", number);
        v.field("id", id);
        v.field("tag", tag);
        v.field("intent", intent);
        v.field("auto_dial", auto_dial);
        v.field("name_type", name_type);
        v.field("category", category);
    }
};

// ---- Instruction payloads.

struct MakeCall : BoundPayload<MakeCall, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Phone", "MakeCall");
    CardType card_type{};
    Optional<std::shared_ptr<Contact>> contact;
    Optional<CallType> call_type;
    Optional<CallMode> call_mode;
    Optional<std::shared_ptr<Template::Image>> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("card_type", card_type);
        v.field("contact", contact);
        v.field("call_type", call_type);
        v.field("call_mode", call_mode);
        v.field("skill_icon", skill_icon);
    }
};

struct ShowContacts : BoundPayload<ShowContacts, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Phone", "ShowContacts");
    std::vector<std::shared_ptr<Contact>> contacts;
    bool one_person = false;
    Optional<std::shared_ptr<Template::Image>> skill_icon;
    Optional<CardType> card_type;  // optional here, required in MakeCall
    Optional<bool> match_recent_and_call;
    Optional<ClickPurpose> click_purpose;
    Optional<CallMode> call_mode;

    template <class V>
    void fields(V& v) {
        v.field("contacts", contacts);
        v.field("one_person", one_person);
        v.field("skill_icon", skill_icon);
        v.field("card_type", card_type);
        v.field("match_recent_and_call", match_recent_and_call);
        v.field("click_purpose", click_purpose);
        v.field("call_mode", call_mode);
    }
};

struct SetNickname : BoundPayload<SetNickname, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Phone", "SetNickname");
    std::string name;
    std::string nickname;
    Optional<std::string> id;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("nickname", nickname);
        v.field("id", id);
    }
};

// Instructions without fields.
struct DialBack : BoundPayload<DialBack, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Phone", "DialBack");
};
struct HangUp : BoundPayload<HangUp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Phone", "HangUp");
};
struct PickUp : BoundPayload<PickUp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Phone", "PickUp");
};
struct Redial : BoundPayload<Redial, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Phone", "Redial");
};

// ---- Context payloads.

struct LocalCallingData : BoundPayload<LocalCallingData, ContextPayload> {
    YELM_PAYLOAD_NAMES("Phone", "LocalCallingData");
    std::string action;  // free text
    Optional<std::vector<std::shared_ptr<Contact>>> contacts;

    template <class V>
    void fields(V& v) {
        v.field("action", action);
        v.field("contacts", contacts);
    }
};

}  // namespace yelm::Phone
