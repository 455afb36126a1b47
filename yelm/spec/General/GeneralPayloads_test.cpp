#include "yelm/spec/General/GeneralPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/PayloadRegistry.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::General {
namespace {

using testing::expectCases;
using testing::expectRows;
using testing::parse;
using testing::render;

std::string compact(const Json::Value& value) {
    std::string text;
    TextUtils::json2text(value, text);
    return text;
}

// Each row's class comes from the registry by its wire name, travels inside a message of its kind and comes
// back as the same text.
TEST(GeneralPayloadsTest, EveryRegisteredClassRoundTripsThroughItsMessage) {
    const std::vector<testing::Row> rows = {
        {"CacheResource", 'I', R"({"instructions":[{"header":{"name":"Speak"}}]})"},
        {"ContextUpdate", 'E', R"({"id":"ctx-1"})"},
        {"DeviceStateReport", 'E',
         R"({"audio_player_state":{"audio_id":"a1","play_mode":"RANDOM","status":"PLAYING"},"is_idle":false,)"
         R"("video_player_state":{"status":"PLAYING"}})"},
        {"Experiment", 'I', R"({"eid":"e7","param":{"k":[1,2]},"type":"EXPLORE_CARD"})"},
        {"FetchDeviceState", 'I', "{}"},
        {"FetchResource", 'E', R"({"command":"fetch","needs_cache":true,"type":"SONG_LIST"})"},
        {"ModeOp", 'I', R"({"action":"SWITCH","mode":"TV"})"},
        {"PickDevice", 'I', R"({"pid":"p","vid":"v"})"},
        {"Push", 'I',
         R"({"instructions":[{"header":{"name":"Toast","namespace":"Template"},"payload":{"text":"hi"}}],)"
         R"("msg_meta":{"expiration_in_seconds":600,"id":"m-9","send_timestamp":1700000000123,"sub_type":"pc"}})"},
        {"QueryClientStatus", 'I', R"({"item":"ALARM_REMAINING_BATTERY"})"},
        {"RenewSession", 'C', "{}"},
        {"RequestState", 'C',
         R"({"client_info":{"device_id":"d1","engine_id":"main_42"},"executing_device_picking":true,)"
         R"("is_init_wakeup":false,"origin":"pc","speaker":"s","tts_vendor":"v"})"},
        {"SetClientTracker", 'I', R"({"token":"t"})"},
        {"Success", 'I', R"({"id":"ok-1"})"},
        {"SwitchTone", 'I',
         R"({"speaker":"s","tone_id":"t1","user":{"gender":"CHILD","user_id":5000000000},"vendor_id":"v"})"},
        {"ThirdPartyWakeupState", 'C', R"({"activity_id":"a","encrypted_user_info":"e","wakeup_id":"w"})"},
        {"UpdateGlobalContexts", 'E',
         R"({"create_or_update_items":[{"header":{"name":"PowerState","namespace":"Settings"},)"
         R"("payload":{"scheduled_shutdown":true}}],"delete_items":[{"name":"Theme","namespace":"System"}]})"},
    };
    expectRows(NAMESPACE, rows);
}

TEST(GeneralPayloadsTest, NewObjectsWriteTheirRequiredFields) {
    expectCases(NAMESPACE,
                {
                    {"CacheResource", "{}", false, R"({"instructions":null})"},
                    {"ContextUpdate", "{}", true, "{}"},
                    {"DeviceStateReport", "{}", true, "{}"},
                    {"Experiment", "{}", false, R"({"eid":""})"},
                    {"FetchResource", "{}", false, R"({"command":"","needs_cache":false,"type":"MUSIC"})"},
                    {"ModeOp", "{}", false, R"({"action":"OPEN","mode":"UNKNOWN"})"},
                    {"PickDevice", "{}", false, R"({"pid":"","vid":""})"},
                    {"Push", "{}", false, R"({"instructions":null})"},
                    {"QueryClientStatus", "{}", false, R"({"item":"UNKNOWN"})"},
                    {"RequestState", "{}", true, "{}"},
                    {"SetClientTracker", "{}", false, R"({"token":""})"},
                    {"Success", "{}", false, R"({"id":""})"},
                    {"SwitchTone", "{}", false, R"({"tone_id":""})"},
                    {"ThirdPartyWakeupState", "{}", false,
                     R"({"activity_id":"","encrypted_user_info":"","wakeup_id":""})"},
                    {"UpdateGlobalContexts", "{}", true, "{}"},
                });
    for (const char* name : {"FetchDeviceState", "RenewSession"}) {
        expectCases(NAMESPACE, {{name, "{}", true, "{}"},
                                {name, R"({"id":1,"x":[null]})", true, "{}"},
                                {name, "[1]", true, "{}"}});
    }
}

// "instructions" is any value but null, kept exactly; "msg_meta" is read only after it.
TEST(GeneralPayloadsTest, PushInstructionsAndMeta) {
    const char* meta =
        R"("msg_meta":{"expiration_in_seconds":60,"id":"m","send_timestamp":2,"sub_type":"s"})";
    expectCases(
        NAMESPACE,
        {
            {"Push", R"({"instructions":"text"})", true, R"({"instructions":"text"})"},
            {"Push", R"({"instructions":-7})", true, R"({"instructions":-7})"},
            {"Push", R"({"instructions":18446744073709551615})", true,
             R"({"instructions":18446744073709551615})"},
            {"Push", R"({"instructions":0.5})", true, R"({"instructions":0.5})"},
            {"Push", R"({"instructions":true})", true, R"({"instructions":true})"},
            {"Push", R"({"instructions":false})", true, R"({"instructions":false})"},
            {"Push", R"({"instructions":[]})", true, R"({"instructions":[]})"},
            {"Push", R"({"instructions":{}})", true, R"({"instructions":{}})"},
            {"Push", R"({"instructions":[null,{"b":1,"a":"\u4e2d"}]})", true,
             R"({"instructions":[null,{"a":"\u4e2d","b":1}]})"},
            // Absent or null: refused before "msg_meta" is looked at, however malformed that is.
            {"Push", R"({"instructions":null,"msg_meta":{"id":"m"}})", false, R"({"instructions":null})"},
            {"Push", R"({"msg_meta":{"id":"m"}})", false, R"({"instructions":null})"},
            {"Push", R"({"msg_meta":7})", false, R"({"instructions":null})"},
            // "msg_meta" absent or null: no key written.
            {"Push", R"({"instructions":[1],"msg_meta":null})", true, R"({"instructions":[1]})"},
            {"Push", (std::string(R"({"instructions":[1],)") + meta + "}").c_str(), true,
             (std::string(R"({"instructions":[1],)") + meta + "}").c_str()},
            {"Push",
             R"({"instructions":[1],"msg_meta":{"expiration_in_seconds":60.0,"id":"m","send_timestamp":2.0,)"
             R"("sub_type":"s"}})",
             true, (std::string(R"({"instructions":[1],)") + meta + "}").c_str()},
            // A failed "msg_meta" stays set without an object: written as null, "instructions" already
            // stored.
            {"Push", R"({"instructions":[1],"msg_meta":{"id":"m","send_timestamp":2,"sub_type":"s"}})", false,
             R"({"instructions":[1],"msg_meta":null})"},
            {"Push",
             R"({"instructions":[1],"msg_meta":{"expiration_in_seconds":1,"id":"m","send_timestamp":1.5,)"
             R"("sub_type":"s"}})",
             false, R"({"instructions":[1],"msg_meta":null})"},
            {"Push", R"({"instructions":[1],"msg_meta":[]})", false,
             R"({"instructions":[1],"msg_meta":null})"},
            {"CacheResource", R"({"instructions":{"x":[true]}})", true, R"({"instructions":{"x":[true]}})"},
            {"CacheResource", R"({"instructions":null})", false, R"({"instructions":null})"},
        });
}

TEST(GeneralPayloadsTest, PushMetaFieldsAndReadOrder) {
    Push push;
    ASSERT_TRUE(
        push.fromJson(parse(R"({"instructions":{"a":1},"msg_meta":{"expiration_in_seconds":3600,"id":"id-1",)"
                            R"("send_timestamp":9007199254740993,"sub_type":"pc_push"}})")));
    ASSERT_TRUE(push.msg_meta.hasValue());
    const PushMsgMeta& meta = *push.msg_meta.value();
    EXPECT_EQ("id-1", meta.id);
    EXPECT_EQ("pc_push", meta.sub_type);
    EXPECT_EQ(9007199254740993LL, meta.send_timestamp);  // beyond a double's exact range
    EXPECT_EQ(3600, meta.expiration_in_seconds);

    // A second read without "instructions" clears the stored value and leaves the earlier meta alone.
    EXPECT_FALSE(push.fromJson(parse(R"({"msg_meta":null})")));
    EXPECT_TRUE(push.instructions.isNull());
    EXPECT_TRUE(push.msg_meta.hasValue());

    // A push built in code without instructions still writes.
    Push empty;
    Json::Value out;
    EXPECT_TRUE(empty.toJson(out));
    EXPECT_EQ(R"({"instructions":null})", compact(out));
}

// The push host hands a push's instructions to its clients as styled text: tab indentation, a line feed at
// the end.
TEST(GeneralPayloadsTest, PushInstructionsRenderAsTheStyledTextThePushHostForwards) {
    struct StyledCase {
        const char* instructions;
        const char* styled;
    };
    const std::vector<StyledCase> cases = {
        {R"([{"header":{"namespace":"Template","name":"Toast","id":"t-1"},"payload":{"text":"hi","n":[1,2]}}])",
         "[\n"
         "\t{\n"
         "\t\t\"header\" : \n"
         "\t\t{\n"
         "\t\t\t\"id\" : \"t-1\",\n"
         "\t\t\t\"name\" : \"Toast\",\n"
         "\t\t\t\"namespace\" : \"Template\"\n"
         "\t\t},\n"
         "\t\t\"payload\" : \n"
         "\t\t{\n"
         "\t\t\t\"n\" : [ 1, 2 ],\n"  // a short array of numbers stays on one line
         "\t\t\t\"text\" : \"hi\"\n"
         "\t\t}\n"
         "\t}\n"
         "]\n"},
        {"[]", "[]\n"},
        {R"("just text")", "\"just text\"\n"},
        {R"({"note":"a // b","v":1.5})", "{\n\t\"note\" : \"a // b\",\n\t\"v\" : 1.5\n}\n"},
        // A comment in the cloud's text is dropped, never forwarded.
        {"{\"a\": 1 // why\n}", "{\n\t\"a\" : 1\n}\n"},
    };
    for (const StyledCase& c : cases) {
        SCOPED_TRACE(c.instructions);
        const std::string frame =
            std::string(R"({"header":{"namespace":"General","name":"Push","id":"p-1"},)") +
            R"("payload":{"instructions":)" + c.instructions +
            R"(,"msg_meta":{"id":"m","sub_type":"s","send_timestamp":1,)" + R"("expiration_in_seconds":2}}})";
        std::shared_ptr<Instruction> instruction;
        ASSERT_TRUE(buildInstructionFromString(frame, instruction));
        ASSERT_EQ(Push::FULL_NAME, instruction->getHeader()->getFullName());
        auto push = std::dynamic_pointer_cast<Push>(instruction->getPayload());
        ASSERT_NE(nullptr, push);
        EXPECT_EQ(c.styled, TextUtils::json2styledText(push->instructions));
    }
}

TEST(GeneralPayloadsTest, EnumerationFields) {
    expectCases(
        NAMESPACE,
        {
            {"ModeOp", R"({"action":"switch","mode":"SOUNDBOX"})", true,
             R"({"action":"OPEN","mode":"SOUNDBOX"})"},
            {"ModeOp", R"({"action":"CLOSE","mode":"tv"})", true, R"({"action":"CLOSE","mode":"UNKNOWN"})"},
            {"ModeOp", R"({"action":2,"mode":"TV"})", false, R"({"action":"OPEN","mode":"UNKNOWN"})"},
            {"ModeOp", R"({"action":"SWITCH"})", false, R"({"action":"SWITCH","mode":"UNKNOWN"})"},
            {"QueryClientStatus", R"({"item":3})", false, R"({"item":"UNKNOWN"})"},
            {"QueryClientStatus", R"({"item":"VOLUME"})", true, R"({"item":"UNKNOWN"})"},
            {"QueryClientStatus", R"({"item":"DATA_TRAFFIC"})", true, R"({"item":"DATA_TRAFFIC"})"},
            {"FetchResource", R"({"type":"VOICE","needs_cache":1,"command":"c"})", false,
             R"({"command":"","needs_cache":false,"type":"VOICE"})"},
            {"FetchResource", R"({"type":"song_list","needs_cache":false,"command":"c"})", true,
             R"({"command":"c","needs_cache":false,"type":"MUSIC"})"},
            {"Experiment", R"({"eid":"e","type":"NEW"})", true, R"({"eid":"e","type":"UNKNOWN"})"},
            {"Experiment", R"({"eid":"e","type":1})", false, R"({"eid":"e","type":"UNKNOWN"})"},
        });

    QueryClientStatus status;
    status.item = QueryItem{12};
    EXPECT_EQ(R"({"item":""})", render(status));
    ModeOp op;
    op.action = ModeAction{-1};
    EXPECT_EQ(R"({"action":"","mode":"UNKNOWN"})", render(op));
}

TEST(GeneralPayloadsTest, OptionalAndNestedFields) {
    expectCases(NAMESPACE,
                {
                    {"Experiment", R"({"eid":"e","param":null})", true, R"({"eid":"e"})"},
                    {"Experiment", R"({"eid":"e","param":"p"})", true, R"({"eid":"e","param":"p"})"},
                    {"Experiment", R"({"eid":"e","param":[null]})", true, R"({"eid":"e","param":[null]})"},
                    {"ContextUpdate", R"({"id":5})", false, R"({"id":""})"},
                    {"SwitchTone", R"({"tone_id":"t","user":{"user_id":1}})", false,
                     R"({"tone_id":"t","user":null})"},
                    {"SwitchTone", R"({"tone_id":"t","user":{"gender":"ROBOT"},"speaker":"s"})", true,
                     R"({"speaker":"s","tone_id":"t","user":{"gender":"UNKNOWN"}})"},
                    {"SwitchTone", R"({"vendor_id":"v"})", false, R"({"tone_id":""})"},
                    // A failed nested state stops the reading: "is_idle" is never read.
                    {"DeviceStateReport", R"({"audio_player_state":{"volume":3},"is_idle":true})", false,
                     R"({"audio_player_state":null})"},
                    {"DeviceStateReport", R"({"video_player_state":{"status":"PAUSE"},"is_idle":true})", true,
                     R"({"is_idle":true,"video_player_state":{"status":"UNKNOWN"}})"},
                    {"DeviceStateReport", R"({"is_idle":0})", false, R"({"is_idle":false})"},
                    {"RequestState", R"({"origin":"o","client_info":{"timestamp":"1"},"speaker":"s"})", false,
                     R"({"client_info":null,"origin":"o"})"},
                    {"RequestState", R"({"client_info":{}})", true, R"({"client_info":{}})"},
                    {"ThirdPartyWakeupState", R"({"encrypted_user_info":"e","activity_id":"a"})", false,
                     R"({"activity_id":"a","encrypted_user_info":"e","wakeup_id":""})"},
                });
}

TEST(GeneralPayloadsTest, CreateOrUpdateItemsHoldWholeContexts) {
    const std::string power = R"({"header":{"name":"PowerState","namespace":"Settings"},)"
                              R"("payload":{"scheduled_shutdown":false}})";
    const std::string unknown = R"({"header":{"name":"Nothing","namespace":"Settings"},"payload":{}})";
    const std::string refused = R"({"header":{"name":"PowerState","namespace":"Settings"},)"
                                R"("payload":{"scheduled_shutdown":"no"}})";
    // Any registered class is taken as a context payload, an instruction's too.
    const std::string push =
        R"({"header":{"name":"Push","namespace":"General"},"payload":{"instructions":1}})";
    const std::string items = "[" + power + "," + unknown + "," + refused + "," + push + ",5,[],{}]";
    expectCases(
        NAMESPACE,
        {
            {"UpdateGlobalContexts", ("{\"create_or_update_items\":" + items + "}").c_str(), true,
             ("{\"create_or_update_items\":[" + power + ",null,null," + push + ",null,null,null]}").c_str()},
            {"UpdateGlobalContexts", R"({"create_or_update_items":[null]})", false,
             R"({"create_or_update_items":[]})"},
            {"UpdateGlobalContexts", ("{\"create_or_update_items\":[" + power + ",{},null]}").c_str(), false,
             R"({"create_or_update_items":[]})"},
            {"UpdateGlobalContexts", R"({"create_or_update_items":[{}]})", true,
             R"({"create_or_update_items":[null]})"},
            {"UpdateGlobalContexts", R"({"create_or_update_items":[]})", true,
             R"({"create_or_update_items":[]})"},
            // Not an array: set and empty, and "delete_items" is not read.
            {"UpdateGlobalContexts", R"({"create_or_update_items":{},"delete_items":[]})", false,
             R"({"create_or_update_items":[]})"},
            {"UpdateGlobalContexts", R"({"create_or_update_items":null,"delete_items":[]})", true,
             R"({"delete_items":[]})"},
            {"UpdateGlobalContexts",
             R"({"delete_items":[{"namespace":"System","name":"Theme"},{"namespace":"X"}]})", false,
             R"({"delete_items":[]})"},
            {"UpdateGlobalContexts", R"({"delete_items":[{"namespace":"System","name":"Theme"},1]})", false,
             R"({"delete_items":[]})"},
            {"UpdateGlobalContexts", R"({"delete_items":"x"})", false, R"({"delete_items":[]})"},
        });

    UpdateGlobalContexts update;
    ASSERT_TRUE(update.fromJson(parse("{\"create_or_update_items\":[" + power + "," + unknown + "]}")));
    ASSERT_TRUE(update.create_or_update_items.hasValue());
    const auto& contexts = update.create_or_update_items.value();
    ASSERT_EQ(2u, contexts.size());
    ASSERT_NE(nullptr, contexts[0]);
    EXPECT_EQ("Settings.PowerState", contexts[0]->getHeader()->getFullName());
    EXPECT_EQ(nullptr, contexts[1]);
}

// A context payload may itself be General.UpdateGlobalContexts: nesting as deep as the parser accepts reads
// and writes back whole.
TEST(GeneralPayloadsTest, NestedGlobalContextsAsDeepAsTheParserAllows) {
    const int levels = 300;  // three JSON levels each, under the parser's limit of 1000
    std::string text = R"({"id":"x"})";
    for (int i = 0; i < levels; ++i) {
        text =
            R"({"create_or_update_items":[{"header":{"name":"UpdateGlobalContexts","namespace":"General"},)"
            R"("payload":)" +
            text + "}]}";
    }
    const std::string frame =
        R"({"header":{"id":"e","name":"UpdateGlobalContexts","namespace":"General"},"payload":)" + text + "}";
    std::shared_ptr<Event> event;
    ASSERT_TRUE(buildEventFromString(frame, event));
    ASSERT_NE(nullptr, event->toJsonString());
    // The innermost payload {"id":"x"} is read as an UpdateGlobalContexts, which has no "id": it writes {}.
    std::string expected = "{}";
    for (int i = 0; i < levels; ++i) {
        expected =
            R"({"create_or_update_items":[{"header":{"name":"UpdateGlobalContexts","namespace":"General"},)"
            R"("payload":)" +
            expected + "}]}";
    }
    EXPECT_EQ(R"({"header":{"id":"e","name":"UpdateGlobalContexts","namespace":"General"},"payload":)" +
                  expected + "}",
              *event->toJsonString());
}

TEST(GeneralPayloadsTest, Converters) {
    EXPECT_EQ("SWITCH", modeActionToString(ModeAction{2}));
    EXPECT_EQ(ModeAction{0}, modeActionFromString("switch"));
    EXPECT_EQ(ModeType{2}, modeTypeFromString("TV"));
    EXPECT_EQ(QueryItem{8}, queryItemFromString("BLUETOOTH_DEVICE_REMAINING_BATTERY"));
    EXPECT_EQ("", queryItemToString(QueryItem{12}));
    EXPECT_EQ(ResourceType{3}, resourceTypeFromString("SONG_LIST"));
    EXPECT_EQ(ResourceType{0}, resourceTypeFromString(" SCENE"));
    EXPECT_EQ("", resourceTypeToString(ResourceType{4}));
}

TEST(GeneralPayloadsTest, EveryLiteralRoundTrips) {
    testing::expectLiterals<ModeAction>({"OPEN", "CLOSE", "SWITCH"});
    testing::expectLiterals<ModeType>({"UNKNOWN", "SOUNDBOX", "TV"});
    testing::expectLiterals<QueryItem>({"UNKNOWN", "MEDIA_VOLUME", "PLAYING_ITEM_ARTIST",
                                        "PLAYING_ITEM_TITLE", "PLAYER_LOOP_MODE",
                                        "BLUETOOTH_CONNECTED_STATUS", "DATA_TRAFFIC", "REMAINING_BATTERY",
                                        "BLUETOOTH_DEVICE_REMAINING_BATTERY", "EARPHONE_REMAINING_BATTERY",
                                        "SOUNDBOX_REMAINING_BATTERY", "ALARM_REMAINING_BATTERY"});
    testing::expectLiterals<ResourceType>({"MUSIC", "SCENE", "VOICE", "SONG_LIST"});
}

TEST(GeneralPayloadsTest, NameConstants) {
    EXPECT_EQ("General.Push", Push::FULL_NAME);
    EXPECT_EQ("General.ContextUpdate", ContextUpdate::FULL_NAME);
    EXPECT_EQ("General", UpdateGlobalContexts::NAMESPACE);
    EXPECT_EQ("ThirdPartyWakeupState", ThirdPartyWakeupState::NAME);
    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "PushMsgMeta", payload));  // nested value types are not registered
    EXPECT_FALSE(createPayload(NAMESPACE, "ContextDeleteItem", payload));
    EXPECT_FALSE(createPayload(NAMESPACE, "push", payload));
    EXPECT_EQ(nullptr, payload);
}

}  // namespace
}  // namespace yelm::General
