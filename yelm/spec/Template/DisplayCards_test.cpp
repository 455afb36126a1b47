// The general, list, button, H5, display-control and application cards.
#include <gtest/gtest.h>

#include <string>

#include "yelm/spec/Template/ApplicationCards.h"
#include "yelm/spec/Template/ButtonCards.h"
#include "yelm/spec/Template/DisplayControlCards.h"
#include "yelm/spec/Template/GeneralCards.h"
#include "yelm/spec/Template/H5Cards.h"
#include "yelm/spec/Template/TemplateTesting.h"

namespace yelm::Template {
namespace {

using testing::expectCards;
using testing::expectNestedCases;
using testing::make;
using testing::parse;
using testing::render;

const std::string kImage = R"({"description":"","sources":[]})";
const std::string kTitle = R"({"main_title":"m","sub_title":"s"})";

TEST(DisplayCardsTest, GeneralCards) {
    const std::string general = R"({"images":[],"skill_icon":)" + kImage + R"(,"text":"t","title":)" + kTitle;
    expectCards({
        {"General", general + R"(,"type":"MULTI_IMAGE_2"})", true, general + R"(,"type":"MULTI_IMAGE_2"})"},
        {"General", general + "}", true, general + "}"},
        {"General", general + R"(,"type":"multi_image_2"})", true, general + R"(,"type":"UNKNOWN"})"},
        // A single-literal enumeration reads any text as its literal, and no other kind of value.
        {"General", general + R"(,"ui_type":"CARD"})", true, general + R"(,"ui_type":"COMPOSITION"})"},
        {"General", general + R"(,"ui_type":1})", false, general + R"(,"ui_type":"COMPOSITION"})"},
        {"General", R"({"title":)" + kTitle + R"(,"text":"t","skill_icon":)" + kImage + "}", false,
         general + "}"},
        {"General2",
         R"({"main_title":{"text":"a"},"sub_titles":[{"text":"b"},{"color":"red"}],"texts":[],"skill_icon":)" +
             kImage + "}",
         false, R"({"main_title":{"text":"a"},"skill_icon":null,"sub_titles":[],"texts":[]})", "skill_icon"},
        {"ImageCard", R"({"image":)" + kImage + R"(,"duration":2.5})", false,
         R"({"duration":0,"image":{"description":"","sources":[]}})"},
        {"ImageCard", R"({"image":)" + kImage + "}", true, R"({"image":{"description":"","sources":[]}})"},
    });

    General card;
    ASSERT_TRUE(card.fromJson(parse(general + R"(,"type":"MULTI_IMAGE_2"})")));
    EXPECT_EQ(GeneralType{3}, card.type.value());
}

TEST(DisplayCardsTest, ListCards) {
    const std::string lists = R"({"items":[],"skill_icon":)" + kImage;
    expectCards({
        {"Lists", lists + "}", true, lists + "}"},
        // Reading stops at the missing icon, before the items.
        {"Lists", R"({"title":)" + kTitle + R"(,"items":[]})", false,
         R"({"skill_icon":null,"title":{"main_title":"m","sub_title":"s"}})", "skill_icon"},
        {"Lists", lists + R"(,"more":{"title":)" + kTitle + "}}", false,
         R"({"items":[],"more":null,"skill_icon":{"description":"","sources":[]}})"},
        {"Lists", lists + R"(,"more":{"title":)" + kTitle + R"(,"launcher":{}}})", true,
         R"({"items":[],"more":{"launcher":{},"title":{"main_title":"m","sub_title":"s"}},)"
         R"("skill_icon":{"description":"","sources":[]}})"},
        {"Lists", lists + R"(,"item_display_type":"TOP_IMAGE","type":"LIST"})", true,
         R"({"item_display_type":"UNKNOWN","items":[],"skill_icon":{"description":"","sources":[]},)"
         R"("type":"QABOT_COMPOSITION"})"},
        {"Lists", lists + R"(,"item_display_type":"TEXT_ONLY","type":"POEM_VERSE"})", true,
         R"({"item_display_type":"TEXT_ONLY","items":[],"skill_icon":{"description":"","sources":[]},)"
         R"("type":"POEM_VERSE"})"},
        {"QabotLists", R"({"title":)" + kTitle + R"(,"items":[],"max_row_num":"3"})", false,
         R"({"items":[],"max_row_num":0,"title":{"main_title":"m","sub_title":"s"}})"},
        {"QabotLists", R"({"title":)" + kTitle + R"(,"items":[],"max_row_num":3})", true,
         R"({"items":[],"max_row_num":3,"title":{"main_title":"m","sub_title":"s"}})"},
        // Unlike the list card, this one needs its title and not its icon.
        {"QabotLists", R"({"items":[],"skill_icon":)" + kImage + "}", false, R"({"title":null})", "title"},
    });
}

TEST(DisplayCardsTest, ButtonCards) {
    expectCards({
        {"Toast", R"({"text":"t","position":"BOTTOM"})", true, R"({"position":"TOP","text":"t"})"},
        {"Toast", R"({"text":"t","position":""})", true, R"({"position":"TOP","text":"t"})"},
        {"Toast", R"({"text":"t","position":0})", false, R"({"position":"TOP","text":"t"})"},
        {"Toast", R"({"text":"t"})", true, R"({"text":"t"})"},
        {"Toast", R"({"text":"t","emoji":{"url":"e","duration_in_ms":8589934592,"speed":2}})", true,
         R"({"emoji":{"duration_in_ms":8589934592,"speed":2.0,"url":"e"},"text":"t"})"},
        {"Toast", R"({"text":"t","animation":{}})", false, R"({"animation":null,"text":"t"})"},
        {"SingleButton", R"({"button":{"text":"ok"}})", false, R"({"button":null})", "button"},
        {"SingleButton", R"({"button":{"launcher":{}}})", false, R"({"button":null})", "button"},
        {"SingleButton", R"({"button":{"text":"ok","launcher":{}}})", true,
         R"({"button":{"launcher":{},"text":"ok"}})"},
        {"ConfirmCancelBox", R"({"text":"sure?"})", true, R"({"text":"sure?"})"},
        {"ConfirmCancelBox", R"({"text":"sure?","confirm":{"url":"y"},"cancel":[]})", false,
         R"({"cancel":null,"confirm":{"url":"y"},"text":"sure?"})"},
    });

    testing::expectUnset(TouchBar(), R"({"title":null})", "title");
    TouchBar bar;
    ASSERT_FALSE(bar.fromJson(parse(R"({"title":)" + kTitle + "}")));
    testing::expectUnset(bar, R"({"button":null,"title":{"main_title":"m","sub_title":"s"}})", "button");
}

TEST(DisplayCardsTest, H5Cards) {
    const std::string page = R"({"error_prompt":{"description":"e"},"load_type":"DATA","param":)";
    const std::string tail =
        R"(,"param_type":"VIDEO","skill_icon":)" + kImage + R"(,"timeout_in_milli":3000})";
    expectCards({
        {"H5Page", page + "{}" + tail, true, page + "{}" + tail},
        {"H5Page", page + "[1,2]" + tail, true, page + "[1,2]" + tail},
        {"H5Page", page + "false" + tail, true, page + "false" + tail},
        {"H5Page", page + "null" + tail, false,
         R"({"error_prompt":{"description":"e"},"load_type":"DATA","param":null,)"
         R"("param_type":"UNKNOWN","skill_icon":{"description":"","sources":[]},"timeout_in_milli":3000})"},
        {"H5Page",
         R"({"error_prompt":{"description":"e"},"load_type":"DATA","param":{},"param_type":"PODCAST","skill_icon":)" +
             kImage + R"(,"timeout_in_milli":3000,"source":"BAIDU_BAIKE"})",
         true,
         R"({"error_prompt":{"description":"e"},"load_type":"DATA","param":{},"param_type":"UNKNOWN",)"
         R"("skill_icon":{"description":"","sources":[]},"source":"BAIDU_BAIKE","timeout_in_milli":3000})"},
        {"H5Page", R"({"load_type":"URL","timeout_in_milli":1500.5})", false,
         R"({"error_prompt":null,"load_type":"URL","timeout_in_milli":0})", "error_prompt"},
        {"H5RefreshCard", R"({"param_type":"QABOT"})", false, R"({"param":null,"param_type":"QABOT"})"},
        {"H5RefreshCard", R"({"param_type":"QABOT","param":"p","extra_data":{}})", true,
         R"({"extra_data":{},"param":"p","param_type":"QABOT"})"},
    });

    H5Page h5;
    ASSERT_TRUE(h5.fromJson(parse(page + "{}" + tail)));
    EXPECT_EQ(H5ParamType{8}, h5.param_type);
    EXPECT_FALSE(h5.source.hasValue());
    // A failed read leaves the raw field null, whatever it held.
    EXPECT_FALSE(h5.fromJson(parse(page + "null" + tail)));
    EXPECT_TRUE(h5.param.isNull());
}

TEST(DisplayCardsTest, DisplayControlCards) {
    expectCards({
        {"ShowOneCard", R"({"display_type":"APPEND"})", true, R"({"display_type":"APPEND"})"},
        {"ShowOneCard", R"({"display_type":"END"})", true, R"({"display_type":"START"})"},
        {"ShowOneCard", "{}", false, R"({"display_type":"START"})"},
        {"SetDisplayProperty", "{}", true, "{}"},
        {"SetDisplayProperty", R"({"duration_in_ms":"5"})", false, R"({"duration_in_ms":0})"},
        {"Scenes", R"({"groups":[]})", true, R"({"groups":[]})"},
        {"Scenes", R"({"groups":[{"name":"a","instructions":[]},{"name":"b","instructions":null}]})", false,
         R"({"groups":[]})"},
        {"Scenes", R"({"groups":[{"name":"a","instructions":[]}]})", true,
         R"({"groups":[{"instructions":[],"name":"a"}]})"},
        {"Details", "{}", false, R"({"id":""})"},
        {"Details", R"({"id":5})", false, R"({"id":""})"},
        {"Query", R"({"text":"q"})", true, R"({"text":"q"})"},
    });

    expectNestedCases({
        {"SceneGroup", make<SceneGroup>, R"({"name":"a","instructions":null})", false,
         R"({"instructions":null,"name":""})"},
        {"SceneGroup", make<SceneGroup>, R"({"instructions":{"x":1}})", false,
         R"({"instructions":{"x":1},"name":""})"},
        {"EntityInfo", make<EntityInfo>, R"({"id":"e"})", true, R"({"id":"e"})"},
    });
    testing::expectUnset(AdjustProgress(), R"({"title":null})", "title");
}

TEST(DisplayCardsTest, ApplicationCards) {
    expectCards({
        {"Attachment", R"({"id":"a","type":"ADS"})", true, R"({"id":"a","type":"ADS"})"},
        {"Attachment", R"({"id":"a","type":"ADS","ads":{"image":)" + kImage + R"(,"img_launcher":{}}})",
         false, R"({"ads":null,"id":"a","type":"ADS"})"},
        {"Attachment",
         R"({"id":"a","type":"NONE","feedback":{"prompt":"p","like":"y","dislike_response":"r"}})", true,
         R"({"feedback":{"dislike_response":"r","like":"y","prompt":"p"},"id":"a","type":"FEEDBACK"})"},
        {"Attachment", R"({"id":"a","type":"FEEDBACK","feedback":{"prompt":"p","like":"y","dislike":"n"}})",
         false, R"({"feedback":null,"id":"a","type":"FEEDBACK"})"},
        {"Message", R"({"send_type":"GROUP","send_device_type":"PERSONAL","send_device_category":"WATCH"})",
         true, R"({"send_device_category":"PHONE","send_device_type":"PERSONAL","send_type":"GROUP"})"},
        {"Message", R"({"send_type":"GROUP","send_device_type":"PERSONAL","send_device_category":"TV"})",
         true, R"({"send_device_category":"TV","send_device_type":"PERSONAL","send_type":"GROUP"})"},
        {"Message", R"({"send_type":"GROUP","send_device_type":"PERSONAL"})", false,
         R"({"send_device_category":"PHONE","send_device_type":"PERSONAL","send_type":"GROUP"})"},
        {"Application", R"({"skill_icon":)" + kImage + R"(,"apps":[]})", true,
         R"({"apps":[],"skill_icon":{"description":"","sources":[]}})"},
        {"Application", R"({"skill_icon":)" + kImage + R"(,"apps":[{"app":{}}]})", false,
         R"({"apps":[],"skill_icon":{"description":"","sources":[]}})"},
    });

    testing::expectUnset(AIShortcut(), R"({"icon":null,"pkg_name":"","text":""})", "icon");
    AIShortcut shortcut;
    ASSERT_FALSE(shortcut.fromJson(parse(R"({"pkg_name":"p","text":"t","icon":)" + kImage + "}")));
    testing::expectUnset(
        shortcut,
        R"({"icon":{"description":"","sources":[]},"invoke_nlp_request":null,"pkg_name":"p","text":"t"})",
        "invoke_nlp_request");
    testing::expectUnset(AdsAttachment(), R"({"image":null})", "image");
}

}  // namespace
}  // namespace yelm::Template
