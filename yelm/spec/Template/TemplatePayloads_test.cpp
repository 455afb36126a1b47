// Every registered class of the namespace, from tables, through the registry and the message parsers. Each
// payload sets every field of its own class once, with a value that only the field's own type keeps unchanged
// (an int64 beyond 32 bits, a double that a float would round, the last literal of an enumeration); the
// nested objects inside it carry their required fields only, and have rows of their own in the type tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/spec/Template/ApplicationCards.h"
#include "yelm/spec/Template/AssistantCards.h"
#include "yelm/spec/Template/ButtonCards.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/DisplayControlCards.h"
#include "yelm/spec/Template/GeneralCards.h"
#include "yelm/spec/Template/H5Cards.h"
#include "yelm/spec/Template/KnowledgeCards.h"
#include "yelm/spec/Template/LanguageCards.h"
#include "yelm/spec/Template/LifeServiceCards.h"
#include "yelm/spec/Template/ListCards.h"
#include "yelm/spec/Template/MediaCards.h"
#include "yelm/spec/Template/MusicCards.h"
#include "yelm/spec/Template/PanelCards.h"
#include "yelm/spec/Template/PersonCards.h"
#include "yelm/spec/Template/QabotCard.h"
#include "yelm/spec/Template/Task.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/TemplateTesting.h"
#include "yelm/spec/Template/WikiEvent.h"

namespace yelm::Template {
namespace {

// Round trip for every registered class: a row pairs a class name with a letter and the JSON its
// payload must survive unchanged. The enumeration values are chosen because an unknown literal
// reads as value 0, as NamedConverters shows for "pool": Calculator carries "COMPUTE_TAX", value
// 7, so a literal lost on the way would come back as "CALCULATE". PersonSearchList carries hits
// 4294967296, which is 2 to the power 32; a 32-bit field would keep only the low bits and write 0.
// Help has no fields, so its payload is an empty object.
TEST(TemplatePayloadsTest, RegisteredClassesRoundTrip) {
    // The spec text's key as the class holds it.
    const std::string kGeneral2 =
        std::string(R"({"background":{"dark_mode":false},"display":{},"launcher":{},)"
                    R"("main_title":{"text":""},"skill_icon":{"description":"","sources":[]},")") +
        General2::kSpecTextKey + R"(":"spec_text","sub_titles":[{"text":""}],"texts":[{"text":""}]})";
    // Rows stand in byte order of the class names, so "AIShortcut" precedes "AdjustProgress" and
    // "PlayTTS" precedes "PlayerRecord", and the keys inside a payload are sorted the same way.
    // General2 is the one row built at run time: the quote that opens its key ends the first
    // literal and the quote that closes it starts the last, so the key is spliced in bare. The row
    // takes only a pointer from c_str(), which is valid here because kGeneral2 is a constant that
    // lives until the test returns. A new field belongs in its class's row, or nothing here
    // exercises it.
    testing::expectRows(
        NAMESPACE,
        {
            {"AIShortcut", 'I',
             R"({"bg_image":{"description":"","sources":[]},"color":{},)"
             R"("icon":{"description":"","sources":[]},"invoke_nlp_request":{"query":""},)"
             R"("pkg_name":"pkg_name","text":"text"})"},
            {"AdjustProgress", 'I',
             R"({"background":{"dark_mode":false},"display":{},"launcher":{},)"
             R"("left_icon":{"description":"","sources":[]},"right_icon":{"description":"",)"
             R"("sources":[]},"skill_icon":{"description":"","sources":[]},)"
             R"("target":{"name":""},"title":{"main_title":"","sub_title":""}})"},
            {"Alarm", 'I',
             R"({"icon":{"description":"","sources":[]},"items":[{"datetime":"","id":"",)"
             R"("type":"UNKNOWN"}],"launcher":{},"operation":"STOP"})"},
            {"AncientPoem", 'I',
             R"({"poems":[{"audio_id":"","authors":[],"dynasty":"","name":"","verse":""}]})"},
            {"Application", 'I',
             R"({"apps":[{"app":{"icon":{"description":"","sources":[]},"name":"",)"
             R"("pkg_name":""},"control":{"name":"","type":""}}],)"
             R"("background":{"dark_mode":false},"display":{},)"
             R"("recommend_apps":[{"app":{"icon":{"description":"","sources":[]},"name":"",)"
             R"("pkg_name":""},"control":{"name":"","type":""}}],)"
             R"("skill_icon":{"description":"","sources":[]}})"},
            {"Attachment", 'I',
             R"({"ads":{"image":{"description":"","sources":[]},"img_launcher":{},"tag":""},)"
             R"("feedback":{"dislike_response":"","like":"","prompt":""},"id":"id",)"
             R"("type":"ADS"})"},
            {"BuslineInfo", 'I',
             R"({"bus_name":"bus_name","current_station":"current_station","display":{},)"
             R"("lines":[{"description":"","dest_station_id":"","id":"","launcher":{},)"
             R"("name":""}],"skill_icon":{"description":"","sources":[]}})"},
            {"Calculator", 'I',
             R"({"approximate_value":"approximate_value","background":{"dark_mode":false},)"
             R"("calculator_type":"COMPUTE_TAX","data_source":"data_source","display":{},)"
             R"("expression":"expression","launcher":{},"recent_records":[{}],)"
             R"("result_unit":"result_unit","skill_icon":{"description":"","sources":[]},)"
             R"("value":"value"})"},
            {"ConfirmCancelBox", 'I', R"({"cancel":{},"confirm":{},"text":"text"})"},
            {"CourseSchedule", 'I',
             R"({"day_courses":{"courses":[],"week_day":"MONDAY"},)"
             R"("week_courses":[{"courses":[],"week_day":"MONDAY"}]})"},
            {"Details", 'E', R"({"id":"id"})"},
            {"DeviceList", 'I',
             R"({"background":{"dark_mode":false},"display":{},)"
             R"("items":[{"title":{"main_title":"","sub_title":""}}],"show_index":true,)"
             R"("skill_icon":{"description":"","sources":[]}})"},
            {"DynamicDialogFlow", 'I',
             R"({"skill_icon":{"description":"","sources":[]},"title":{"main_title":"",)"
             R"("sub_title":""}})"},
            {"ForeignDictionary", 'I',
             R"({"description":"description","word_translations":[{"word":{"word_name":""}}]})"},
            {"General", 'I',
             R"({"abstracts":[{"k":"","v":""}],"background":{"dark_mode":false},"display":{},)"
             R"("images":[{"description":"","sources":[]}],"launcher":{},)"
             R"("skill_icon":{"description":"","sources":[]},"text":"text",)"
             R"("title":{"main_title":"","sub_title":""},"type":"MULTI_IMAGE_2",)"
             R"("ui_type":"COMPOSITION"})"},
            {"General2", 'I',
             kGeneral2.c_str()},
            {"H5Page", 'I',
             R"({"all_ui_h5":true,"auto_play_audio":true,"display":{},)"
             R"("error_prompt":{"description":""},"extra_data":{},"load_html":"load_html",)"
             R"("load_type":"DATA","load_url":"load_url","param":{"k":[1,"a",null]},)"
             R"("param_type":"TRANSLATION_V3","reback":true,"secondaries":{"secondaries":[]},)"
             R"("skill_icon":{"description":"","sources":[]},"source":"BAIDU_BAIKE",)"
             R"("timeout_in_milli":7})"},
            {"H5RefreshCard", 'I',
             R"({"extra_data":{},"param":{"k":[1,"a",null]},"param_type":"TRANSLATION_V3"})"},
            {"Help", 'i', R"({})"},
            {"ImageCard", 'I',
             R"({"duration":7,"image":{"description":"","sources":[]},"title":{"main_title":"",)"
             R"("sub_title":""}})"},
            {"Knowledge", 'E', R"({"count":7,"type":"WONDER_WHY"})"},
            {"KnowledgeInfo", 'I',
             R"({"items":[{"query":"","type":"WORLDEST"}],"skill_icon":{"description":"",)"
             R"("sources":[]}})"},
            {"Lists", 'I',
             R"({"background":{"dark_mode":false},"display":{},"item_display_type":"TEXT_ONLY",)"
             R"("items":[{"images":[],"text":"","title":{"main_title":"","sub_title":""}}],)"
             R"("more":{"launcher":{},"title":{"main_title":"","sub_title":""}},)"
             R"("skill_icon":{"description":"","sources":[]},"title":{"main_title":"",)"
             R"("sub_title":""},"type":"POEM_VERSE"})"},
            {"MatchUp", 'I',
             R"({"background":{"dark_mode":false},"data":[{"schedule":{"team1":{"name":""},)"
             R"("team2":{"name":""}},"title":{"main_title":"","sub_title":""}}],"display":{},)"
             R"("skill_icon":{"description":"","sources":[]}})"},
            {"Memo", 'I',
             R"({"background":{"dark_mode":false},"display":{},"items":[{"item_id":"",)"
             R"("text":""}],"skill_icon":{"description":"","sources":[]},)"
             R"("title":{"main_title":"","sub_title":""}})"},
            {"Menstruation", 'I', R"({"intent":{},"items":[{}],"operation_type":"PREDICTION"})"},
            {"Message", 'I',
             R"({"asr_text":"asr_text","device_name":"device_name",)"
             R"("family_avatar":{"description":"","sources":[]},"home_id":"home_id",)"
             R"("home_name":"home_name","personal_avatar":{"description":"","sources":[]},)"
             R"("room_id":"room_id","room_name":"room_name","send_device_category":"TV",)"
             R"("send_device_type":"PERSONAL","send_type":"GROUP",)"
             R"("sender_device_id":"sender_device_id"})"},
            {"Music", 'I',
             R"({"background":{"dark_mode":false},"display":{},)"
             R"("group":[{"app":{"app":{"icon":{"description":"","sources":[]},"name":"",)"
             R"("pkg_name":""},"control":{"name":"","type":""}},"audio_items":[],)"
             R"("auto_play_len":0,"provider":{"logo":{"description":"","sources":[]},)"
             R"("name":""},"skill_icon":{"description":"","sources":[]}}],"launcher":{},)"
             R"("loop_mode":"loop_mode","query_type":"OTHER","secondaries":{"secondaries":[]},)"
             R"("title":{"main_title":"","sub_title":""}})"},
            {"OralExamination", 'I', R"({"result":{"k":[1,"a",null]}})"},
            {"PersonDetail", 'I',
             R"({"cineaste":{"avatar":{"description":"","sources":[]},"id":"","name":""}})"},
            {"PersonDisambiguation", 'I',
             R"({"candidates":[{"cineaste":{"avatar":{"description":"","sources":[]},"id":"",)"
             R"("name":""},"tags":[]}],"hits":7})"},
            {"PersonSearchList", 'I',
             R"({"cineastes":[{"avatar":{"description":"","sources":[]},"id":"","name":""}],)"
             R"("hit_level":"ERROR_RANDOM","hits":4294967296})"},
            {"PlayInfo", 'I',
             R"({"background":{"dark_mode":false},"cp":"cp","display":{},"display_control":{},)"
             R"("display_type":"DETAIL_TITLE_CENTER","items":[{"audio_id":"","controls":[],)"
             R"("title":{"main_title":"","sub_title":""}}],"launcher":{},)"
             R"("play_behavior":"INSERT_FRONT","skill_icon":{"description":"","sources":[]},)"
             R"("type":"TRANSLATION"})"},
            {"PlayTTS", 'I',
             R"({"background":{"dark_mode":false},"display":{},"items":[{"album_id":""}],)"
             R"("skill_icon":{"description":"","sources":[]}})"},
            {"PlayerRecord", 'I',
             R"({"background":{"dark_mode":false},"data":[{"name":"","value":""}],"display":{},)"
             R"("player":{"name":""},"recent_match":{"team1":{"name":""},"team2":{"name":""}},)"
             R"("skill_icon":{"description":"","sources":[]}})"},
            {"Qabot", 'I',
             R"({"abstracts":[{"k":"","v":""}],"display":{},"image_type":"FULL",)"
             R"("images":{"images":[]},"launcher":{},"paragraphs":{"paragraphs":[],)"
             R"("type":"PARAGRAPH"},"skill_icon":{"description":"","sources":[]},"text":"text",)"
             R"("title":{"main_title":"","sub_title":""},"type":"PARAGRAPH","videoSnapshot":{}})"},
            {"QabotLists", 'I',
             R"({"display":{},"items":[{"images":[],"text":"","title":{"main_title":"",)"
             R"("sub_title":""}}],"launcher":{},"max_row_num":7,"skill_icon":{"description":"",)"
             R"("sources":[]},"title":{"main_title":"","sub_title":""}})"},
            {"Query", 'I', R"({"text":"text"})"},
            {"ResolveWords", 'E', R"({"id":"id","type":"MORE_HOMOPHONES","words":"words"})"},
            {"RestrictDriving", 'I',
             R"({"date":"date","description":"description","launcher":{},"numbers":[7],)"
             R"("skill_icon":{"description":"","sources":[]},"week_day":"SUNDAY"})"},
            {"RichPicture", 'I',
             R"({"bg_stream":{"authentication":false,"duration_in_ms":0,"offset_in_ms":0,)"
             R"("url":""},"image":{"description":"","sources":[]}})"},
            {"Scenes", 'I',
             R"({"display":{},"groups":[{"instructions":{},"name":""}],)"
             R"("skill_icon":{"description":"","sources":[]}})"},
            {"SetDisplayProperty", 'I', R"({"duration_in_ms":7,"wakeup_ball_duration":7})"},
            {"ShopRecommendation", 'I',
             R"({"background":{"dark_mode":false},"display":{},)"
             R"("items":[{"shop_info":{"name":""}}],"skill_icon":{"description":"",)"
             R"("sources":[]}})"},
            {"ShowOneCard", 'I', R"({"display_type":"APPEND"})"},
            {"SingleButton", 'I',
             R"({"button":{"launcher":{},"text":""},"skill_icon":{"description":"",)"
             R"("sources":[]}})"},
            {"SmartHotels", 'I', R"({"hotels":[{}]})"},
            {"Stations", 'I',
             R"({"items":[{"ai_album_id":"","album_name":"","chinese_name":"","episode_num":0,)"
             R"("id":"","origin":"","payment":false}],"skill_icon":{"description":"",)"
             R"("sources":[]},"title":"title"})"},
            {"Stock", 'I', R"({"h5_url":"h5_url","intent":{},"stocks":[{}],"tip":"tip"})"},
            {"SwitchPanel", 'I',
             R"({"background":{"dark_mode":false},"display":{},"launcher":{},)"
             R"("number_title":"number_title","skill_icon":{"description":"","sources":[]},)"
             R"("status":"status","target":{"name":""},"title":{"main_title":"",)"
             R"("sub_title":""},"type":"COUNTDOWN"})"},
            {"SwitchPanelList", 'I',
             R"({"background":{"dark_mode":false},"display":{},)"
             R"("items":[{"title":{"main_title":"","sub_title":""}}],"launcher":{},)"
             R"("skill_icon":{"description":"","sources":[]},)"
             R"("titles":[{"title":{"main_title":"","sub_title":""}}],"type":"COUNTDOWN"})"},
            {"Table", 'I',
             R"({"background":{"dark_mode":false},"display":{},"skill_icon":{"description":"",)"
             R"("sources":[]},"title":{"text":{"main_title":"","sub_title":""}},)"
             R"("type":"WORLD_CUP_BEST_GOALSCORERS","values":[{"data":[],"headers":[]}]})"},
            {"Time", 'I',
             R"({"date":"date","festival":"festival","icon":{"description":"","sources":[]},)"
             R"("launcher":{},"location":"location","lunar":"lunar","period":"period",)"
             R"("skill_icon":{"description":"","sources":[]},"time":"time","type":"TIME",)"
             R"("week":"week"})"},
            {"ToDo", 'I',
             R"({"content":{"time":"","todo":""},"launcher":{},"skill_icon":{"description":"",)"
             R"("sources":[]}})"},
            {"Toast", 'I',
             R"({"animation":{"url":""},"background":{"dark_mode":false},"display":{},)"
             R"("emoji":{"url":""},"image":{"description":"","sources":[]},"position":"TOP",)"
             R"("query":"query","text":"text","training":true})"},
            {"TouchBar", 'I',
             R"({"button":{"launcher":{},"text":""},"skill_icon":{"description":"",)"
             R"("sources":[]},"title":{"main_title":"","sub_title":""}})"},
            {"Translation", 'I',
             R"({"dest_language":"dest_language","dest_text":"dest_text","dictionary":{},)"
             R"("machine":{"trans_text":"","trans_text_audio_url":""},)"
             R"("src_language":"src_language","src_text":"src_text","type":"MACHINE"})"},
            {"Videos", 'I',
             R"({"episode":7,"hit_level":"ERROR_RANDOM","hits":7,"is_auto_play":true,)"
             R"("items":[{"cp":[],"id":"","length_type":"LONG","name":""}]})"},
            {"Weather", 'I',
             R"({"background":{"dark_mode":false},"display":{},"launcher":{},)"
             R"("skill_icon":{"description":"","sources":[]},"weather":[{"date":"",)"
             R"("location":""}]})"},
            {"WeatherV2", 'I',
             R"({"background":{"dark_mode":false},"daylight":true,"display":{},"launcher":{},)"
             R"("location":{"main_title":"","sub_title":""},"skill_icon":{"description":"",)"
             R"("sources":[]},"weather":[{"type":"DAY"}]})"},
            {"WikiEvent", 'E', R"({"category":"ENTITY","mentions":"mentions","sid":"sid","text":"text"})"},
            {"WordsInfo", 'I',
             R"({"display":{},"full_screen":{},"skill_icon":{"description":"","sources":[]},)"
             R"("words":{"pronunciation":[],"text":[]}})"},
        });
}

// States what a class writes before anything has been set, and so which of its fields are
// required: a field that appears in the round trip table but not here is optional and is left out.
// Message shows the split, with twelve fields in the first table and only its three enumerations
// here. Making a field required or optional therefore changes the row of its class. Classes with
// nothing required, such as CourseSchedule, RichPicture and SetDisplayProperty, write an empty
// object.
TEST(TemplatePayloadsTest, NewObjectsWriteRequiredFieldsUpToTheFirstUnsetObject) {
    // Required fields start as an empty string, 0, false, an empty list, the literal of value 0,
    // or null for an object. The last column names the field holding that null: MatchUp writes an
    // empty data list and a null skill_icon, so it says "skill_icon". H5RefreshCard and
    // OralExamination also write a null but have nullptr there, because param and result hold
    // free-form JSON, as their payloads in the round trip show, and null is a proper JSON value
    // rather than an object still to be set. The names match the round trip table one for one, so
    // a new class needs a row in both.
    testing::expectNewObjects({
        {"AIShortcut", nullptr, R"({"icon":null,"pkg_name":"","text":""})", "icon"},
        {"AdjustProgress", nullptr, R"({"title":null})", "title"},
        {"Alarm", nullptr, R"({"items":[],"operation":"UNKNOWN"})", nullptr},
        {"AncientPoem", nullptr, R"({"poems":[]})", nullptr},
        {"Application", nullptr, R"({"skill_icon":null})", "skill_icon"},
        {"Attachment", nullptr, R"({"id":"","type":"FEEDBACK"})", nullptr},
        {"BuslineInfo", nullptr, R"({"bus_name":"","current_station":"","lines":[]})", nullptr},
        {"Calculator", nullptr, R"({"skill_icon":null})", "skill_icon"},
        {"ConfirmCancelBox", nullptr, R"({"text":""})", nullptr},
        {"CourseSchedule", nullptr, R"({})", nullptr},
        {"Details", nullptr, R"({"id":""})", nullptr},
        {"DeviceList", nullptr, R"({"items":[],"show_index":false})", nullptr},
        {"DynamicDialogFlow", nullptr, R"({"skill_icon":null})", "skill_icon"},
        {"ForeignDictionary", nullptr, R"({"description":""})", nullptr},
        {"General", nullptr, R"({"title":null})", "title"},
        {"General2", nullptr, R"({"main_title":null})", "main_title"},
        {"H5Page", nullptr, R"({"error_prompt":null,"load_type":"URL","timeout_in_milli":0})",
         "error_prompt"},
        {"H5RefreshCard", nullptr, R"({"param":null,"param_type":"UNKNOWN"})", nullptr},
        {"Help", nullptr, R"({})", nullptr},
        {"ImageCard", nullptr, R"({"image":null})", "image"},
        {"Knowledge", nullptr, R"({"type":"WORLDEST"})", nullptr},
        {"KnowledgeInfo", nullptr, R"({"items":[]})", nullptr},
        {"Lists", nullptr, R"({"skill_icon":null})", "skill_icon"},
        {"MatchUp", nullptr, R"({"data":[],"skill_icon":null})", "skill_icon"},
        {"Memo", nullptr, R"({"title":null})", "title"},
        {"Menstruation", nullptr, R"({"items":[],"operation_type":"SETTING"})", nullptr},
        {"Message", nullptr,
         R"({"send_device_category":"PHONE","send_device_type":"FAMILY","send_type":"SINGLE"})", nullptr},
        {"Music", nullptr, R"({"group":[]})", nullptr},
        {"OralExamination", nullptr, R"({"result":null})", nullptr},
        {"PersonDetail", nullptr, R"({"cineaste":null})", "cineaste"},
        {"PersonDisambiguation", nullptr, R"({"candidates":[],"hits":0})", nullptr},
        {"PersonSearchList", nullptr, R"({"cineastes":[],"hit_level":"ACCURATE","hits":0})", nullptr},
        {"PlayInfo", nullptr, R"({"items":[]})", nullptr},
        {"PlayTTS", nullptr, R"({"items":[],"skill_icon":null})", "skill_icon"},
        {"PlayerRecord", nullptr, R"({"player":null})", "player"},
        {"Qabot", nullptr, R"({"title":null,"type":"WIKI"})", "title"},
        {"QabotLists", nullptr, R"({"title":null})", "title"},
        {"Query", nullptr, R"({"text":""})", nullptr},
        {"ResolveWords", nullptr, R"({"words":""})", nullptr},
        {"RestrictDriving", nullptr, R"({"description":"","numbers":[]})", nullptr},
        {"RichPicture", nullptr, R"({})", nullptr},
        {"Scenes", nullptr, R"({"groups":[]})", nullptr},
        {"SetDisplayProperty", nullptr, R"({})", nullptr},
        {"ShopRecommendation", nullptr, R"({"items":[]})", nullptr},
        {"ShowOneCard", nullptr, R"({"display_type":"START"})", nullptr},
        {"SingleButton", nullptr, R"({"button":null})", "button"},
        {"SmartHotels", nullptr, R"({"hotels":[]})", nullptr},
        {"Stations", nullptr, R"({"items":[]})", nullptr},
        {"Stock", nullptr, R"({"stocks":[]})", nullptr},
        {"SwitchPanel", nullptr, R"({"title":null})", "title"},
        {"SwitchPanelList", nullptr, R"({"skill_icon":null,"titles":[]})", "skill_icon"},
        {"Table", nullptr, R"({"skill_icon":null,"values":[]})", "skill_icon"},
        {"Time", nullptr, R"({"type":"DATE"})", nullptr},
        {"ToDo", nullptr, R"({"content":null})", "content"},
        {"Toast", nullptr, R"({"text":""})", nullptr},
        {"TouchBar", nullptr, R"({"title":null})", "title"},
        {"Translation", nullptr, R"({"dest_text":"","src_text":""})", nullptr},
        {"Videos", nullptr, R"({"hit_level":"ACCURATE","hits":0,"items":[]})", nullptr},
        {"Weather", nullptr, R"({"skill_icon":null,"weather":[]})", "skill_icon"},
        {"WeatherV2", nullptr, R"({"location":null})", "location"},
        {"WikiEvent", nullptr, R"({"category":"POLYSEMY"})", nullptr},
        {"WordsInfo", nullptr, R"({"words":null})", "words"},
    });
}

// Each table has its literals in value order, and a value outside it writes "".
TEST(TemplatePayloadsTest, EnumerationTables) {
    // A literal's position is its value, counted from 0, so REFRESH is 0, APPEND 1 and QUIT 2. A
    // new literal goes at the end: put in the middle, it would renumber those after it and change
    // what stored numbers mean.
    testing::expectLiterals<TaskLoadType>({"REFRESH", "APPEND", "QUIT"});
    testing::expectLiterals<BackgroundColorType>({"GRADIENT", "PURE"});
    // Four directions with values 0 to 3. No payload in the round trip contains any of them, so in
    // these tests their spelling and order are held by this line alone.
    testing::expectLiterals<GradientOrientation>(
        {"TOPRIGHT_BOTTOMLEFT", "TOPLEFT_BOTTOMRIGHT", "TOP_BOTTOM", "LEFT_RIGHT"});
    testing::expectLiterals<DisplayMode>({"SMALL", "FULL"});
    // UNKNOWN takes value 0, the value an unrecognised literal reads as, so for this type a failed
    // lookup has a name of its own. The General payload uses MULTI_IMAGE_2, value 3.
    testing::expectLiterals<GeneralType>({"UNKNOWN", "BILLBOARD", "MULTI_IMAGE_1", "MULTI_IMAGE_2"});
    // With a single literal, the first and the last are the same: COMPOSITION is value 0, and
    // value 1 is already outside the table.
    testing::expectLiterals<GeneralUiType>({"COMPOSITION"});
    testing::expectLiterals<ItemDisplayType>({"UNKNOWN", "RIGHT_IMAGE", "LEFT_IMAGE", "TEXT_ONLY"});
    testing::expectLiterals<ListsType>({"QABOT_COMPOSITION", "POEM_VERSE"});
    testing::expectLiterals<ToastPosition>({"TOP"});
    // Without an UNKNOWN entry, value 0 is a real choice. A new H5Page, whose load_type is
    // required, therefore writes "URL" before anyone has set it.
    testing::expectLiterals<H5LoadType>({"URL", "DATA"});
    testing::expectLiterals<H5Source>({"INNER", "BAIDU_BAIKE"});
    // The longest table but one, with values 0 to 15. The three translation entries are not
    // neighbours: TRANSLATION is 1, TRANSLATION_V2 is 3 and TRANSLATION_V3 is 15, so none of them
    // can be worked out from another.
    testing::expectLiterals<H5ParamType>({"UNKNOWN", "TRANSLATION", "DICTIONARIES", "TRANSLATION_V2",
                                          "URL_ONLY", "QABOT", "WIKI_DETAIL", "LISTS_DETAIL", "VIDEO",
                                          "RECIPE_DETAIL", "RECIPE_LIST", "COURSE_SCHEDULE", "STATION",
                                          "COMPOSITION", "OPENPLATFORM", "TRANSLATION_V3"});
    // APPEND is value 1 here and in TaskLoadType too, but the zero values differ, START against
    // REFRESH, so a number is only meaningful together with its type.
    testing::expectLiterals<ShowOneCardDisplayType>({"START", "APPEND"});
    testing::expectLiterals<AttachmentType>({"FEEDBACK", "ADS"});
    // This type and the two after it are the required fields of Message. Their zero values give
    // the text a new Message writes: SINGLE, FAMILY and PHONE.
    testing::expectLiterals<SendType>({"SINGLE", "GROUP"});
    testing::expectLiterals<SendDeviceType>({"FAMILY", "PERSONAL"});
    testing::expectLiterals<SendDeviceCategory>({"PHONE", "SOUNDBOX", "TV"});
    testing::expectLiterals<TranslationType>({"DICTIONARY", "MACHINE"});
    // Values 0 to 7. The Calculator payload uses the last, COMPUTE_TAX. A new Calculator writes no
    // calculator_type at all, since that field is optional.
    testing::expectLiterals<CalculatorType>({"CALCULATE", "EXCHANGE_RATE", "UNIT_CONVERSION",
                                             "DISCOUNT_CALCULATION", "CAPITAL", "RELATIVE", "GUIDE",
                                             "COMPUTE_TAX"});
    // WORLDEST is value 0, so it is what a new Knowledge writes for its required type. The round
    // trip uses WONDER_WHY so that a parsed value differs from the initial one.
    testing::expectLiterals<KnowledgeType>({"WORLDEST", "WONDER_WHY"});
    testing::expectLiterals<ResolveWordsType>({"DETAILS", "MORE_HOMOPHONES"});
    testing::expectLiterals<WikiEventCategory>({"POLYSEMY", "ENTITY"});
    // PARAGRAPH is the last literal of this table and the first of the next. In the Qabot payload
    // the outer type is therefore value 1, while the type inside paragraphs has the same text and
    // is value 0.
    testing::expectLiterals<QabotType>({"WIKI", "PARAGRAPH"});
    testing::expectLiterals<QabotParagraphsType>({"PARAGRAPH", "PARAGRAPH_TURN"});
    // Two classes share this type: PersonSearchList and Videos both require hit_level. ACCURATE is
    // 0, so new objects of both write it, and ERROR_RANDOM is 6, which both payloads carry.
    testing::expectLiterals<HitLevel>({"ACCURATE", "FALLBACK_OPT_INTENTION", "FALLBACK_FUZZY",
                                       "FALLBACK_LESS_SLOT", "FALLBACK_RANDOM", "HOT_RECOMMEND",
                                       "ERROR_RANDOM"});
    // OTHER is the last entry, value 4, and not the zero value. Text that matches nothing would
    // have to be checked against SONG_SEARCH, value 0, rather than against OTHER.
    testing::expectLiterals<MusicQueryType>(
        {"SONG_SEARCH", "SONG_RECOMMENDATION", "TAG_SEARCH", "ARTIST_SEARCH", "OTHER"});
    testing::expectLiterals<PlayInfoDisplayType>(
        {"UNKNOWN", "HORIZONTAL", "VERTICAL", "VERTICAL_LESS", "DETAIL_TITLE_CENTER"});
    // Some words recur in H5ParamType with other numbers: TRANSLATION is 7 here and 1 there,
    // STATION is 4 here and 12 there. Numbers must not be carried from one type to the other.
    testing::expectLiterals<PlayInfoType>(
        {"UNKNOWN", "JOKE", "POEM", "MUSIC", "STATION", "VOICE_NEWS", "SOUND", "TRANSLATION"});
    // None of these literals occurs in the round trip, where the display_control of PlayInfo is an
    // empty object, so this line is what pins their text.
    testing::expectLiterals<DisplayControlType>(
        {"UNKNOWN", "DISAPPEAR_BY_TTS_FINISHED", "DISAPPEAR_BY_FIRST_AUDIO_FINISHED"});
    // DEFAULT is value 0 in this table but value 1 in SwitchPanelType, where UNKNOWN comes first.
    // The word does not by itself mean the zero value.
    testing::expectLiterals<VideoActorRole>({"DEFAULT", "DIRECTOR", "MAIN_ACTOR", "ACTOR", "PRODUCER"});
    testing::expectLiterals<VideoItemStatus>(
        {"OFFLINE", "PRE_ONLINE", "ONLINE", "PRE_SALE", "FINISHED", "NOT_FINISHED"});
    // Operation is required in Alarm, so a new one writes UNKNOWN, value 0, which names no action.
    // The payload uses STOP, value 8.
    testing::expectLiterals<AlarmOperation>(
        {"UNKNOWN", "CREATE", "QUERY", "OPEN", "CLOSE", "PAUSE", "PROCEED", "DELETE", "STOP"});
    // Here the zero value is a real operation: a new Menstruation writes "SETTING". QUERY is 1,
    // whereas in AlarmOperation it is 2.
    testing::expectLiterals<MenstruationOperationType>({"SETTING", "QUERY", "PREDICTION"});
    testing::expectLiterals<TimeType>({"DATE", "TIME"});
    // The longest table, 27 literals with values 0 to 26. Two positions are checked again by
    // number in NamedConverters, POOL at 16 and LOCATION at 26, so an entry inserted before either
    // of them fails there as well.
    testing::expectLiterals<SmartHotelCategory>({"SUMMARY",
                                                 "WIFI",
                                                 "RESTAURANT",
                                                 "BREAKFAST",
                                                 "LOBBYBAR",
                                                 "GYM",
                                                 "COSMETIC",
                                                 "SHOPPING",
                                                 "ATM",
                                                 "BUSINESS",
                                                 "MEETING",
                                                 "PARKING",
                                                 "STADIUM",
                                                 "CHILDCARE",
                                                 "GARDEN",
                                                 "AROUND",
                                                 "POOL",
                                                 "WASH_HOUSE",
                                                 "CARDS_ROOM",
                                                 "FRONT_PHONE",
                                                 "CHECKOUT_TIME",
                                                 "COMPLAINT_PHONE",
                                                 "UMBRELLA_BORROW",
                                                 "TAKEOUT_COLLECT",
                                                 "DELIVERY_COLLECT",
                                                 "LEFT_LUGGAGE",
                                                 "LOCATION"});
    testing::expectLiterals<SwitchPanelType>({"UNKNOWN", "DEFAULT", "COUNTDOWN"});
    // UNKNOWN is 0 and the last entry is 4. The type of Table is optional, so a new Table leaves
    // it out instead of writing "UNKNOWN".
    testing::expectLiterals<TableType>({"UNKNOWN", "NBA_STANDINGS", "WORLD_CUP_STANDINGS",
                                        "WORLD_CUP_SQUAD_LISTS", "WORLD_CUP_BEST_GOALSCORERS"});
}

// Checks the converter functions by number where the tables above go by position. Writing the
// value as a plain number, and not by an enumerator's name, means that a renumbered enumeration
// cannot slip through by changing both sides of the comparison together.
TEST(TemplatePayloadsTest, NamedConverters) {
    // Counting from UNKNOWN at 0, VIDEO is the ninth literal and so value 8.
    EXPECT_EQ(H5ParamType{8}, h5ParamTypeFromString("VIDEO"));
    EXPECT_EQ(SmartHotelCategory{16}, smartHotelCategoryFromString("POOL"));
    // Matching is case-sensitive, and text that is not in the table reads as value 0 instead of
    // reporting an error. For this type 0 is also SUMMARY, so the result alone does not tell a
    // caller whether the text was "SUMMARY" or something unknown.
    EXPECT_EQ(SmartHotelCategory{0}, smartHotelCategoryFromString("pool"));
    // The upper end of the table: 27 literals make 26 the last value that has a text.
    EXPECT_EQ("LOCATION", smartHotelCategoryToString(SmartHotelCategory{26}));
    EXPECT_EQ("TRANSLATION_V3", h5ParamTypeToString(H5ParamType{15}));
    // "PARAGRAPH" is value 1 of one table and value 0 of the other.
    EXPECT_EQ(QabotType{1}, qabotTypeFromString("PARAGRAPH"));
    // Each type needs its own converter because the text alone does not settle the number. Reading
    // this field with the converter of QabotType would give 1, which in this table is
    // PARAGRAPH_TURN.
    EXPECT_EQ(QabotParagraphsType{0}, qabotParagraphsTypeFromString("PARAGRAPH"));
    // A type of its own: value 2 is "QUIT", not the shared load type's "PARTIAL_REFRESH".
    EXPECT_EQ("QUIT", taskLoadTypeToString(TaskLoadType{2}));
    // The next two lines test both sides of a table's end. TOP is the only literal, so 0 is the
    // last value inside and 1 the first outside, which gives an empty text instead of reading
    // beyond the table.
    EXPECT_EQ("TOP", toastPositionToString(ToastPosition{0}));
    EXPECT_EQ("", toastPositionToString(ToastPosition{1}));
    EXPECT_EQ("COMPOSITION", generalUiTypeToString(GeneralUiType{0}));
    // The opposite direction for a last literal: six entries stand before ERROR_RANDOM, so the
    // text must read back as 6.
    EXPECT_EQ(HitLevel{6}, hitLevelFromString("ERROR_RANDOM"));
    // The full name is the namespace, a dot and the class name. The registry takes the two parts
    // separately, which is why "Template.Help" is refused as a name in the next test.
    EXPECT_EQ("Template.WikiEvent", WikiEvent::FULL_NAME);
    EXPECT_EQ("Template", Help::NAMESPACE);
    EXPECT_EQ("Help", Help::NAME);
}

// Checks that only the exact name of a registered class creates an object. In createPayloadByName
// a refusal means that all nineteen groups returned false, since the chain of || stops at the
// first true, so a group that accepted too much would show up here.
TEST(TemplatePayloadsTest, UnregisteredNamesAreRefused) {
    // One pointer serves the whole loop and starts out null, so anything a refused call stored in
    // it would still be there for the check at the end, unless a later call cleared it.
    std::shared_ptr<Payload> payload;
    // Image and Launcher are types used inside cards, with no row in the tables above. The others
    // are near misses of real names: "help" differs from Help in case, "Template.Help" carries the
    // namespace, and "Lists " ends in a space. They would be accepted if the lookup ignored case,
    // stripped a prefix or trimmed its input.
    for (const char* name : {"Image", "Launcher", "ListsItem", "MoreLink", "EntityInfo", "WeatherItem",
                             "help", "Template.Help", "Lists ", ""}) {
        // EXPECT rather than ASSERT lets the loop go on after a failure, so one run reports every
        // wrongly accepted name; the streamed name tells them apart.
        EXPECT_FALSE(createPayload(NAMESPACE, name, payload)) << name;
    }
    // A refused name must also leave the output as it was. Callers that pass in an empty pointer
    // can then rely on it still being empty after a false result.
    EXPECT_EQ(nullptr, payload);
}

}  // namespace
}  // namespace yelm::Template
