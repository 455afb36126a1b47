#include "yelm/spec/UIController/UIControllerPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::UIController {
namespace {

using testing::expectCases;
using testing::LogCapture;
using testing::parse;
using testing::render;

TEST(UIControllerPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"AuthorizationUpdated", 'E', R"({"operation":"CANCEL_AUTH","scope":["POSITION","VOICE"]})"},
            {"Bookmark", 'i', "{}"},
            {"CommonEdit", 'I', R"({"cmd":"MAXIMIZE_ALL"})"},
            {"EndScreenProjection", 'i', "{}"},
            {"InputImages", 'I',
             R"({"images":[{"description":"d","sources":[{"height":2,"url":"u","width":1}]},)"
             R"({"description":"e","sources":[]}],"title":{"main_title":"m","sub_title":"s"}})"},
            {"InputText", 'I',
             R"({"text":"hello","title":{"launcher":{"url":"l"},"main_title":"m","sub_title":"s"}})"},
            {"Interaction", 'I',
             R"({"edit_content":"abc","ids":["1","2"],"operation":"EDIT","page_id":"p"})"},
            {"InteractionEntityInfo", 'C',
             R"({"entities":[{"name":"songs","words":[{"id":"1","text":"a"}]}],"intents":["MUSIC_SELECT","COMMON"]})"},
            {"InteractionInfo", 'C',
             R"({"category":"c","controls":[{"entity_id":"e","id":"1","number":3,"operation":["CLICK","SWIPE_UP"],)"
             R"("texts":["ok"]},{"id":"2","operation":[]}],"entity_index_key":"k","page_id":"p"})"},
            {"Navigate", 'I', R"({"operation":"EXIT_BOTTOM_CAPTURE"})"},
            {"ReplyEmail", 'I', R"({"content":"c","name":"n","receiver":"r","reply_to_all":true})"},
            {"Screenshot", 'I', R"({"app":"a","type":"SELECT_WINDOW"})"},
            {"SearchEmail", 'I',
             R"({"end_time":"e","name":"n","receiver":"r","sender":"s","start_time":"b"})"},
            {"SearchFile", 'I',
             R"({"end_time":"e","name":"n","path":"/p","size":1048576,"size_compare":"LE","start_time":"b",)"
             R"("type":"PDF"})"},
            {"SendEmail", 'I', R"({"content":"c","receiver":"r"})"},
            {"SetUIProperties", 'I', R"({"nav_back_from_outside":true,"show_interaction_number":false})"},
            {"StartScreenProjection", 'i', "{}"},
            {"State", 'C', R"({"page_id":"p"})"},
        });

    std::shared_ptr<Payload> payload;
    EXPECT_FALSE(createPayload(NAMESPACE, "InteractionControl", payload));
    EXPECT_FALSE(createPayload(NAMESPACE, "InteractionEntity", payload));
    EXPECT_FALSE(createPayload(NAMESPACE, "state", payload));
}

TEST(UIControllerPayloadsTest, EnumerationFallbacks) {
    expectCases(NAMESPACE,
                {
                    {"Navigate", R"({"operation":"EXIT_ORVANE"})", true, R"({"operation":"EXIT_ORVANE"})"},
                    {"Navigate", R"({"operation":"SAVE"})", true, R"({"operation":"UNKNOWN"})"},
                    {"Navigate", R"({"operation":10})", false, R"({"operation":"UNKNOWN"})"},
                    {"CommonEdit", R"({"cmd":"save_as"})", true, R"({"cmd":"PRINT"})"},
                    {"CommonEdit", "{}", false, R"({"cmd":"PRINT"})"},
                    {"Screenshot", R"({"type":"CURREN_WINDOW"})", true, R"({"type":"CURREN_WINDOW"})"},
                    {"Screenshot", R"({"type":"CURRENT_WINDOW"})", true, R"({"type":"FULL_SCREEN"})"},
                    {"SearchFile", R"({"name":"n","type":"TXT","size_compare":"GT"})", true,
                     R"({"name":"n","size_compare":"LG","type":"PICTURE"})"},
                });

    Navigate navigate;
    ASSERT_TRUE(navigate.fromJson(parse(R"({"operation":"EXIT_ORVANE"})")));
    EXPECT_EQ(NavigateOperation{10}, navigate.operation);
    CommonEdit edit;
    ASSERT_TRUE(edit.fromJson(parse(R"({"cmd":"SAVE_AS"})")));
    EXPECT_EQ(EditCommand{8}, edit.cmd);
    Screenshot screenshot;
    ASSERT_TRUE(screenshot.fromJson(parse(R"({"type":"CURREN_WINDOW"})")));
    EXPECT_EQ(ScreenshotType{1}, screenshot.type);
}

TEST(UIControllerPayloadsTest, EnumerationLists) {
    expectCases(
        NAMESPACE,
        {
            {"AuthorizationUpdated", R"({"operation":"AUTH","scope":[]})", true,
             R"({"operation":"AUTH","scope":[]})"},
            // An element that is not a string empties the list; an unknown text reads as the first literal.
            {"AuthorizationUpdated", R"({"operation":"AUTH","scope":["VOICE",3]})", false,
             R"({"operation":"AUTH","scope":[]})"},
            {"AuthorizationUpdated", R"({"operation":"AUTH","scope":["CAMERA","VOICE"]})", true,
             R"({"operation":"AUTH","scope":["POSITION","VOICE"]})"},
            {"AuthorizationUpdated", R"({"operation":"CANCEL_AUTH","scope":"VOICE"})", false,
             R"({"operation":"CANCEL_AUTH","scope":[]})"},
            {"AuthorizationUpdated", R"({"operation":"CANCEL_AUTH"})", false,
             R"({"operation":"CANCEL_AUTH","scope":[]})"},
            {"InteractionEntityInfo", R"({"intents":["VIDEO_SELECT"],"entities":[{"name":"n"}]})", false,
             R"({"entities":[],"intents":["VIDEO_SELECT"]})"},
            {"InteractionInfo", R"({"page_id":"p","controls":[{"id":"1","operation":["TAP"]}]})", true,
             R"({"controls":[{"id":"1","operation":["CLICK"]}],"page_id":"p"})"},
            // A control without its operations is refused, and the whole list with it.
            {"InteractionInfo", R"({"page_id":"p","controls":[{"id":"1","operation":[]},{"id":"2"}]})", false,
             R"({"controls":[],"page_id":"p"})"},
        });

    // A list that is not an array leaves what the list held.
    AuthorizationUpdated update;
    ASSERT_TRUE(update.fromJson(parse(R"({"operation":"AUTH","scope":["VOICE"]})")));
    EXPECT_FALSE(update.fromJson(parse(R"({"operation":"AUTH","scope":{}})")));
    ASSERT_EQ(1u, update.scope.size());
    EXPECT_EQ(AuthorizationScope{1}, update.scope[0]);
    EXPECT_FALSE(update.fromJson(parse(R"({"operation":"AUTH","scope":["VOICE",null]})")));
    EXPECT_TRUE(update.scope.empty());

    InteractionControl control;
    EXPECT_FALSE(control.fromJson(parse(R"({"id":"1"})")));
    ASSERT_TRUE(control.fromJson(parse(R"({"id":"1","operation":["TAP","BACK"]})")));
    ASSERT_EQ(2u, control.operation.size());
    EXPECT_EQ(InteractionOperation{0}, control.operation[0]);
    EXPECT_EQ(InteractionOperation{5}, control.operation[1]);
}

TEST(UIControllerPayloadsTest, ScalarAndListFields) {
    expectCases(
        NAMESPACE,
        {
            {"SearchFile", R"({"name":"n","size":1.5,"path":"/p"})", false, R"({"name":"n","size":0})"},
            {"SearchFile", R"({"name":"n","size":8589934592.0})", true, R"({"name":"n","size":8589934592})"},
            {"SearchFile", R"({"size":1})", false, R"({"name":""})"},
            {"Interaction", R"({"page_id":"p","ids":["1",2]})", false, R"({"ids":[],"page_id":"p"})"},
            {"Interaction", R"({"page_id":"p","ids":[],"operation":null,"edit_content":null})", true,
             R"({"ids":[],"page_id":"p"})"},
            {"Interaction", R"({"page_id":"p","ids":[],"operation":"PINCH"})", true,
             R"({"ids":[],"operation":"CLICK","page_id":"p"})"},
            {"ReplyEmail", R"({"reply_to_all":"true"})", false, R"({"reply_to_all":false})"},
            {"SetUIProperties", "{}", true, "{}"},
            {"InputText", R"({"text":"t","title":{"main_title":"m"}})", false,
             R"({"text":"t","title":null})"},
            {"State", R"({"page_id":null})", false, R"({"page_id":""})"},
        });
}

TEST(UIControllerPayloadsTest, InputImagesNeedsItsTitle) {
    LogCapture logs(Logger::WARN_LEVEL);
    InputImages images;
    EXPECT_FALSE(images.fromJson(parse(R"({"title":{"main_title":"m","sub_title":"s"}})")));
    EXPECT_EQ(R"({"images":[],"title":{"main_title":"m","sub_title":"s"}})", render(images));
    EXPECT_EQ(0u, logs.size());

    EXPECT_FALSE(images.fromJson(parse(R"({"images":[]})")));
    EXPECT_EQ(R"({"title":null})", render(images, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "UIController", "toJson: title not set!"));
    EXPECT_EQ(1u, logs.size());
}

TEST(UIControllerPayloadsTest, Converters) {
    testing::expectLiterals<AuthorizationOperation>({"AUTH", "CANCEL_AUTH"});
    testing::expectLiterals<AuthorizationScope>({"POSITION", "VOICE"});
    testing::expectLiterals<EntityIntent>({"MUSIC_SELECT", "STATION_SELECT", "VIDEO_SELECT", "COMMON"});
    testing::expectLiterals<InteractionOperation>(
        {"CLICK", "SWIPE_UP", "SWIPE_DOWN", "SWIPE_LEFT", "SWIPE_RIGHT", "BACK", "EDIT"});
    testing::expectLiterals<NavigateOperation>({"UNKNOWN", "HOME", "BACK", "CONFIRM", "CANCEL", "PREV_PAGE",
                                                "NEXT_PAGE", "EXIT", "FULL_SCREEN", "QUIT_FULL_SCREEN",
                                                "EXIT_ORVANE", "EXIT_BOTTOM_CAPTURE"});
    testing::expectLiterals<ScreenshotType>({"FULL_SCREEN", "CURREN_WINDOW", "SELECT_WINDOW"});
    testing::expectLiterals<FileType>({"PICTURE", "MUSIC", "DOC", "ARCHIVE", "LARGE_DOC", "ZIP", "WORD",
                                       "PPT", "VIDEO", "EXCEL", "PDF", "FOLDER", "ALL"});
    testing::expectLiterals<SizeCompare>({"LG", "EQ", "LE"});
    testing::expectLiterals<EditCommand>(
        {"PRINT",   "SELECT_ALL", "COPY",        "PASTE",    "CUT",      "DELETE",       "COMPLETE_DELETE",
         "SAVE",    "SAVE_AS",    "FIND",        "REPLACE",  "UNDO",     "REDO",         "CLOSE",
         "ZOOM_IN", "ZOOM_OUT",   "RESUME_ZOOM", "MINIMIZE", "MAXIMIZE", "MINIMIZE_ALL", "MAXIMIZE_ALL"});
    EXPECT_EQ("MAXIMIZE_ALL", editCommandToString(EditCommand{20}));
    EXPECT_EQ("RESUME_ZOOM", editCommandToString(EditCommand{16}));
    EXPECT_EQ(FileType{11}, fileTypeFromString("FOLDER"));
    EXPECT_EQ("EQ", sizeCompareToString(SizeCompare{1}));
    EXPECT_EQ("UIController.InteractionEntityInfo", InteractionEntityInfo::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(UIControllerWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"InteractionControl", testing::make<InteractionControl>, R"({"id":"","number":7,"operation":[]})"},
    });
}

}  // namespace
}  // namespace yelm::UIController
