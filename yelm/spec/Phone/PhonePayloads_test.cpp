#include "yelm/spec/Phone/PhonePayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Phone {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(PhonePayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"DialBack", 'i', "{}"},
            {"HangUp", 'i', "{}"},
            {"LocalCallingData", 'C',
             R"({"action":"make_call","contacts":[{"category":"WATCH","id":"c-1","name":"Mum",)"
             R"("number":"10086"}]})"},
            {"MakeCall", 'I',
             R"({"call_mode":"HANDS_FREE","call_type":"RECENT_MISSED_CALL","card_type":"CARD_TWO",)"
             R"("contact":{"auto_dial":true,"category":"APP","id":"c-2",)"
             R"("intent":{"pkg_name":"com.example.dialer","type":"activity","uri":"tel:10010"},)"
             R"("name":"Office","name_type":"YELLOW_PAGE","number":"10010","tag":"work"},)"
             R"("skill_icon":{"description":"phone","sources":[{"url":"https://example.com/p.png"}]}})"},
            {"PickUp", 'i', "{}"},
            {"Redial", 'i', "{}"},
            {"SetNickname", 'I', R"({"id":"c-3","name":"Robert","nickname":"Bob"})"},
            {"ShowContacts", 'I',
             R"({"call_mode":"VIDEO","card_type":"DEFAULT","click_purpose":"CONTACT_DETAIL",)"
             R"("contacts":[{"id":"c-4","name":"Ann","name_type":"RELATIVE","number":"+86 10 1234"},)"
             R"({"id":"c-5","name":"Ann B","number":"5678"}],)"
             R"("match_recent_and_call":false,"one_person":true,)"
             R"("skill_icon":{"description":"","sources":[]}})"},
        });
}

TEST(PhonePayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases(NAMESPACE, {
                               {"LocalCallingData", "{}", false, R"({"action":""})"},
                               {"MakeCall", "{}", false, R"({"card_type":"UNKNOWN"})"},
                               {"SetNickname", "{}", false, R"({"name":"","nickname":""})"},
                               {"ShowContacts", "{}", false, R"({"contacts":[],"one_person":false})"},
                           });
}

TEST(PhonePayloadsTest, Calls) {
    expectCases(
        NAMESPACE,
        {
            {"MakeCall", R"({"call_type":"RECENT_ALL_CALL"})", false, R"({"card_type":"UNKNOWN"})"},
            {"MakeCall", R"({"card_type":"SIM_CARD"})", true, R"({"card_type":"SIM_CARD"})"},
            {"MakeCall", R"({"card_type":"SIM_CARD","call_mode":"SPEAKER"})", true,
             R"({"call_mode":"DEFAULT","card_type":"SIM_CARD"})"},
            {"MakeCall", R"({"card_type":"CARD_ONE","call_type":"missed"})", true,
             R"({"call_type":"UNKNOWN","card_type":"CARD_ONE"})"},
            // A refused contact stays set without an object: written as null, without failing the writing.
            {"MakeCall", R"({"card_type":"CARD_ONE","contact":{"name":"n","id":"i"},"call_mode":"VOICE"})",
             false, R"({"card_type":"CARD_ONE","contact":null})"},
            {"MakeCall", R"({"card_type":"CARD_ONE","skill_icon":{"sources":[]}})", false,
             R"({"card_type":"CARD_ONE","skill_icon":null})"},
            {"ShowContacts", R"({"contacts":[],"one_person":false})", true,
             R"({"contacts":[],"one_person":false})"},
            {"ShowContacts",
             R"({"contacts":[{"name":"a","number":"1","id":"x"},{"name":"b","number":"2"}],)"
             R"("one_person":false})",
             false, R"({"contacts":[],"one_person":false})"},
            {"ShowContacts", R"({"contacts":[],"one_person":"no"})", false,
             R"({"contacts":[],"one_person":false})"},
            {"ShowContacts",
             R"({"contacts":[],"one_person":true,"card_type":"CARD_THREE","click_purpose":1})", false,
             R"({"card_type":"UNKNOWN","click_purpose":"UNKNOWN","contacts":[],"one_person":true})"},
            {"LocalCallingData", R"({"action":"a","contacts":null})", true, R"({"action":"a"})"},
            {"LocalCallingData", R"({"action":"a","contacts":[]})", true, R"({"action":"a","contacts":[]})"},
            {"LocalCallingData", R"({"action":"a","contacts":{}})", false, R"({"action":"a","contacts":[]})"},
            {"SetNickname", R"({"name":"n","nickname":"k","id":null})", true,
             R"({"name":"n","nickname":"k"})"},
        });
}

TEST(PhonePayloadsTest, Contact) {
    struct Case {
        const char* input;
        bool ok;
        const char* written;
    };
    const Case cases[] = {
        {R"({"name":"n","number":"1","id":"i","category":"TV"})", true,
         R"({"category":"TV","id":"i","name":"n","number":"1"})"},
        {R"({"name":"n","id":"i","category":"TV"})", false, R"({"id":"","name":"n","number":""})"},
        {R"({"name":"n","number":10086,"id":"i"})", false, R"({"id":"","name":"n","number":""})"},
        {R"({"name":"n","number":"1","id":"i","intent":{"type":"t","pkg_name":"p"},"auto_dial":true})", false,
         R"({"id":"i","intent":null,"name":"n","number":"1"})"},
        {R"({"name":"n","number":"1","id":"i","name_type":"NICKNAME","category":"PHONE"})", true,
         R"({"category":"UNKNOWN","id":"i","name":"n","name_type":"UNKNOWN","number":"1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Contact contact;
        EXPECT_EQ(c.ok, contact.fromJson(parse(c.input)));
        EXPECT_EQ(c.written, render(contact));
    }

    Contact contact;
    ASSERT_TRUE(contact.fromJson(parse(R"({"name":"n","number":"1","id":"i","category":"TV"})")));
    EXPECT_EQ(ContactCategory{3}, contact.category.value());
}

TEST(PhonePayloadsTest, Converters) {
    testing::expectLiterals<CardType>({"UNKNOWN", "DEFAULT", "CARD_ONE", "CARD_TWO", "SIM_CARD"});
    testing::expectLiterals<CallType>({"UNKNOWN", "RECENT_MISSED_CALL", "RECENT_ANSWERED_CALL",
                                       "RECENT_OUTGOING_CALL", "RECENT_ALL_CALL", "RECENT_INCOMING_CALL"});
    testing::expectLiterals<CallMode>({"DEFAULT", "VOICE", "VIDEO", "HANDS_FREE"});
    testing::expectLiterals<ClickPurpose>({"UNKNOWN", "MAKE_CALL", "CONTACT_DETAIL", "ACTIVE_CARD"});
    testing::expectLiterals<NameType>({"UNKNOWN", "NORMAL", "DIGIT", "FAMOUS", "RELATIVE", "YELLOW_PAGE"});
    testing::expectLiterals<ContactCategory>({"UNKNOWN", "APP", "WATCH", "TV"});
    EXPECT_EQ(CallMode{0}, callModeFromString("UNKNOWN"));
    EXPECT_EQ(CallType{5}, callTypeFromString("RECENT_INCOMING_CALL"));
    EXPECT_EQ("SIM_CARD", cardTypeToString(CardType{4}));
    EXPECT_EQ("Phone.LocalCallingData", LocalCallingData::FULL_NAME);
    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "Contact", payload));
}

}  // namespace
}  // namespace yelm::Phone
