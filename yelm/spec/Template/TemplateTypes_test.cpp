// The shared value types: images, titles, launch targets and what they carry, display settings, list entries
// and application descriptions.
#include <gtest/gtest.h>

#include "yelm/spec/Template/AndroidApp.h"
#include "yelm/spec/Template/AppAds.h"
#include "yelm/spec/Template/AppEntity.h"
#include "yelm/spec/Template/Button.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/JumpItem.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/ListsItem.h"
#include "yelm/spec/Template/Task.h"
#include "yelm/spec/Template/TemplateTesting.h"

namespace yelm::Template {
namespace {

using testing::expectNestedCases;
using testing::make;
using testing::parse;
using testing::render;

// A complete Image payload for the Task rows. Task requires an icon, so without it a row would
// fail for the icon and say nothing about load_type.
constexpr char kIcon[] = R"({"description":"i","sources":[]})";

// Even an empty payload is accepted, but an object that is present must itself be complete:
// leaving out a launch target is fine, sending half of one is not.
TEST(TemplateTypesTest, LauncherFieldsAreAllOptional) {
    // A null counts as absent, so instructions leaves no key, while a list is taken as it is
    // because that field holds free-form JSON. An event without its name is refused as a whole:
    // the Dialog namespace already read is dropped and the key is written as null. That null does
    // not fail toJson, since event is optional. The payload [1] is no object, yet it reads like
    // one without keys and succeeds because nothing is required here.
    expectNestedCases({
        {"Launcher", make<Launcher>, "{}", true, "{}"},
        {"Launcher", make<Launcher>, R"({"url":"u","instructions":null})", true, R"({"url":"u"})"},
        {"Launcher", make<Launcher>, R"({"instructions":[{"header":{}},1]})", true,
         R"({"instructions":[{"header":{}},1]})"},
        // The url read before the refused intent keeps its text; the intent stays set, without an object.
        {"Launcher", make<Launcher>, R"({"url":"u","intent":"x"})", false, R"({"intent":null,"url":"u"})"},
        {"Launcher", make<Launcher>, R"({"event":{"namespace":"Dialog"}})", false, R"({"event":null})"},
        {"Launcher", make<Launcher>, R"({"event":{"namespace":"Dialog","name":"Finish"}})", true,
         R"({"event":{"name":"Finish","namespace":"Dialog"}})"},
        {"Launcher", make<Launcher>, R"({"next_request":{}})", false, R"({"next_request":null})"},
        {"Launcher", make<Launcher>, R"({"next_request":{"query":"more"}})", true,
         R"({"next_request":{"query":"more"}})"},
        {"Launcher", make<Launcher>, R"({"quick_app":{"pkg_name":"p","size":1}})", false,
         R"({"quick_app":null})"},
        {"Launcher", make<Launcher>, "[1]", true, "{}"},
    });
}

TEST(TemplateTypesTest, TaskLoadTypeIsItsOwnTable) {
    // Must be a std::string: the rows join it to literals with +, which does not work between two
    // character arrays.
    const std::string icon = kIcon;
    // An unknown name and a wrong kind of value end differently. PARTIAL_REFRESH is text, so the
    // read succeeds and load_type becomes REFRESH; the number 2 is refused, although REFRESH is
    // written then too. Only the ok column tells the two apart.
    expectNestedCases({
        {"Task", make<Task>, R"({"name":"n","icon":)" + icon + R"(,"id":"t","load_type":"QUIT"})", true,
         R"({"icon":{"description":"i","sources":[]},"id":"t","load_type":"QUIT","name":"n"})"},
        {"Task", make<Task>, R"({"name":"n","icon":)" + icon + R"(,"id":"t","load_type":"PARTIAL_REFRESH"})",
         true, R"({"icon":{"description":"i","sources":[]},"id":"t","load_type":"REFRESH","name":"n"})"},
        {"Task", make<Task>, R"({"name":"n","icon":)" + icon + R"(,"id":"t","load_type":2})", false,
         R"({"icon":{"description":"i","sources":[]},"id":"t","load_type":"REFRESH","name":"n"})"},
    });

    Task task;
    ASSERT_TRUE(task.fromJson(parse(R"({"name":"n","icon":{"description":"","sources":[]},"id":"t",)"
                                    R"("load_type":"APPEND","can_ui_back":true})")));
    // Pins the number behind APPEND, which code that compares or stores the enum value depends on.
    EXPECT_EQ(TaskLoadType{1}, task.load_type);
    // No name belongs to 7. Writing gives an empty text instead of failing or falling back to
    // REFRESH, so the fallback applies to reading only.
    task.load_type = TaskLoadType{7};
    EXPECT_EQ(
        R"({"can_ui_back":true,"icon":{"description":"","sources":[]},"id":"t","load_type":"","name":"n"})",
        render(task));
}

TEST(TemplateTypesTest, BackgroundColors) {
    // Entries are signed 32-bit whole numbers: -1 passes, 3.0 passes as 3, and 1.5 is refused.
    // 4294967295 is refused too, not wrapped to -1. One bad entry empties the list, so [1,"2"]
    // leaves [] and not [1], and a bare number is not taken as a list of one. An unknown
    // orientation falls back to TOPRIGHT_BOTTOMLEFT with success. In the refused CustomBackground
    // without dark_mode, the background_color read before it stays.
    expectNestedCases({
        {"BackgroundColor", make<BackgroundColor>, R"({"type":"PURE","colors":[16777215,255]})", true,
         R"({"colors":[16777215,255],"type":"PURE"})"},
        {"BackgroundColor", make<BackgroundColor>, R"({"type":"PURE","colors":[]})", true,
         R"({"colors":[],"type":"PURE"})"},
        {"BackgroundColor", make<BackgroundColor>, R"({"type":"PURE","colors":[-1,3.0]})", true,
         R"({"colors":[-1,3],"type":"PURE"})"},
        {"BackgroundColor", make<BackgroundColor>, R"({"type":"PURE","colors":[1,"2"]})", false,
         R"({"colors":[],"type":"PURE"})"},
        {"BackgroundColor", make<BackgroundColor>, R"({"type":"PURE","colors":[1,4294967295]})", false,
         R"({"colors":[],"type":"PURE"})"},
        {"BackgroundColor", make<BackgroundColor>, R"({"type":"PURE","colors":[1.5]})", false,
         R"({"colors":[],"type":"PURE"})"},
        {"BackgroundColor", make<BackgroundColor>, R"({"type":"PURE","colors":16777215})", false,
         R"({"colors":[],"type":"PURE"})"},
        {"BackgroundColor", make<BackgroundColor>,
         R"({"type":"GRADIENT","colors":[1],"gradient_orientation":"LEFT_RIGHT"})", true,
         R"({"colors":[1],"gradient_orientation":"LEFT_RIGHT","type":"GRADIENT"})"},
        {"BackgroundColor", make<BackgroundColor>,
         R"({"type":"GRADIENT","colors":[1],"gradient_orientation":"DIAGONAL"})", true,
         R"({"colors":[1],"gradient_orientation":"TOPRIGHT_BOTTOMLEFT","type":"GRADIENT"})"},
        {"CustomBackground", make<CustomBackground>, R"({"dark_mode":true})", true, R"({"dark_mode":true})"},
        {"CustomBackground", make<CustomBackground>, R"({"background_color":{"type":"PURE","colors":[1]}})",
         false, R"({"background_color":{"colors":[1],"type":"PURE"},"dark_mode":false})"},
        {"CustomBackground", make<CustomBackground>, R"({"dark_mode":"true"})", false,
         R"({"dark_mode":false})"},
    });

    BackgroundColor color;
    // Both ends of the int32_t range must pass; one step further in either direction no longer
    // fits an entry.
    ASSERT_TRUE(color.fromJson(parse(R"({"type":"PURE","colors":[2147483647,-2147483648]})")));
    EXPECT_EQ((std::vector<int32_t>{2147483647, -2147483648}), color.colors);
    // A refused list is emptied, not kept as it was.
    EXPECT_FALSE(color.fromJson(parse(R"({"type":"PURE","colors":[7,null]})")));
    // The object still held two colours from the first read. Neither they nor the 7 read before
    // the null may remain.
    EXPECT_TRUE(color.colors.empty());
}

TEST(TemplateTypesTest, ScalarKinds) {
    // Reading stops at the first refused field: min 1.5 fails, so latest stays 0 although the
    // payload has 3. Text and numbers are not converted into each other: size takes "100" but not
    // 100, and id takes no "1". A refused optional scalar still counts as set and is written with
    // its initial value, as "id":0. One source without a url empties the whole sources list,
    // including the good entry before it. A whole number is fine for rating_score and is written
    // as 4.0.
    expectNestedCases({
        {"AppVersion", make<AppVersion>, R"({"min":2.0,"latest":3})", true, R"({"latest":3,"min":2})"},
        {"AppVersion", make<AppVersion>, R"({"min":1.5,"latest":3})", false, R"({"latest":0,"min":0})"},
        {"ImageSource", make<ImageSource>, R"({"url":"u","size":"100"})", true,
         R"({"size":"100","url":"u"})"},
        {"ImageSource", make<ImageSource>, R"({"url":"u","size":100})", false, R"({"size":"","url":"u"})"},
        {"ImageSource", make<ImageSource>, R"({"url":"u","id":"1"})", false, R"({"id":0,"url":"u"})"},
        {"Image", make<Image>, R"({"description":"d","sources":[]})", true,
         R"({"description":"d","sources":[]})"},
        {"Image", make<Image>, R"({"description":"d","sources":[{"url":"a"},{"id":1}]})", false,
         R"({"description":"d","sources":[]})"},
        {"Image", make<Image>, R"({"description":"d"})", false, R"({"description":"d","sources":[]})"},
        {"AndroidApp", make<AndroidApp>,
         R"({"name":"n","pkg_name":"p","icon":{"description":"","sources":[]},"rating_score":4})", true,
         R"({"icon":{"description":"","sources":[]},"name":"n","pkg_name":"p","rating_score":4.0})"},
        {"AndroidApp", make<AndroidApp>,
         R"({"name":"n","pkg_name":"p","icon":{"description":"","sources":[]},"rating_score":"4"})", false,
         R"({"icon":{"description":"","sources":[]},"name":"n","pkg_name":"p","rating_score":0.0})"},
        // Beyond the float range: refused rather than written as an infinity no reader accepts.
        {"AndroidApp", make<AndroidApp>,
         R"({"name":"n","pkg_name":"p","icon":{"description":"","sources":[]},"rating_score":1e39})", false,
         R"({"icon":{"description":"","sources":[]},"name":"n","pkg_name":"p","rating_score":0.0})"},
    });

    AndroidApp app;
    ASSERT_TRUE(app.fromJson(parse(R"({"name":"n","pkg_name":"p","icon":{"description":"","sources":[]},)"
                                   R"("rating_score":4.1})")));
    // Exact comparison is right here: the value must be the float nearest to 4.1, with no further
    // rounding on the way.
    EXPECT_EQ(4.1f, app.rating_score.value());
    // The float is widened to double for writing, which shows the digits 4.0999999046325684.
    // Reading them again gives the same float.
    EXPECT_EQ(
        R"({"icon":{"description":"","sources":[]},"name":"n","pkg_name":"p","rating_score":4.0999999046325684})",
        render(app));
}

TEST(TemplateTypesTest, DisplayScaffolding) {
    // An optional list that is present but empty is written as [], unlike an absent one, which
    // leaves no key; see more_items. A feedback without unlike_text is dropped whole. ListsItem
    // requires images while ListsSubItem does not, so the same title and text fail for the first
    // and pass for the second. A sub-item without a title empties sub_items, but the key stays.
    expectNestedCases({
        {"DisplayCommon", make<DisplayCommon>, "{}", true, "{}"},
        {"FullScreen", make<FullScreen>, "{}", true, "{}"},
        {"JumpItem", make<JumpItem>, "{}", true, "{}"},
        {"DisplayCommon", make<DisplayCommon>, R"({"display_mode":"FULL"})", true,
         R"({"display_mode":"FULL"})"},
        {"DisplayCommon", make<DisplayCommon>, R"({"display_mode":"HALF"})", true,
         R"({"display_mode":"SMALL"})"},
        {"DisplayCommon", make<DisplayCommon>, R"({"display_mode":1})", false, R"({"display_mode":"SMALL"})"},
        {"DisplayCommon", make<DisplayCommon>, R"({"feedback":{"prompt_text":"p","like_text":"l"}})", false,
         R"({"feedback":null})"},
        // "task" is a plain text here, not a task object.
        {"FullScreen", make<FullScreen>, R"({"task":"t"})", true, R"({"task":"t"})"},
        {"FullScreen", make<FullScreen>, R"({"task":{"name":"n"}})", false, R"({"task":""})"},
        {"FullScreen", make<FullScreen>, R"({"more_items":[]})", true, R"({"more_items":[]})"},
        {"ListsItem", make<ListsItem>,
         R"({"title":{"main_title":"m","sub_title":"s"},"text":"t","images":[]})", true,
         R"({"images":[],"text":"t","title":{"main_title":"m","sub_title":"s"}})"},
        {"ListsItem", make<ListsItem>, R"({"title":{"main_title":"m","sub_title":"s"},"text":"t"})", false,
         R"({"images":[],"text":"t","title":{"main_title":"m","sub_title":"s"}})"},
        {"ListsSubItem", make<ListsSubItem>, R"({"title":{"main_title":"m","sub_title":"s"},"text":"t"})",
         true, R"({"text":"t","title":{"main_title":"m","sub_title":"s"}})"},
        {"ListsItem", make<ListsItem>,
         R"({"title":{"main_title":"m","sub_title":"s"},"text":"t","images":[],"sub_items":[{"text":"x"}]})",
         false, R"({"images":[],"sub_items":[],"text":"t","title":{"main_title":"m","sub_title":"s"}})"},
    });
}

TEST(TemplateTypesTest, ApplicationAds) {
    // Has the closing brace but not the opening one, which is added below.
    constexpr char kEmptyLists[] =
        R"("click_monitor_urls":[],"ext_apk_channel":"c","finish_download_monitor_urls":[],)"
        R"("finish_install_monitor_urls":[],"launch_monitor_urls":[],"start_download_monitor_urls":[],)"
        R"("start_install_monitor_urls":[],"view_monitor_urls":[],"with_ads":true})";
    // Complete and already in sorted order, so it serves as input and as expected output.
    const std::string all = std::string("{") + kEmptyLists;
    // A monitor list may be empty but not missing. The second payload leaves out five of them and
    // is refused, yet they are written as [], and the "v" read before the failure is kept.
    expectNestedCases({
        {"AppAds", make<AppAds>, all, true, all},
        {"AppAds", make<AppAds>,
         R"({"with_ads":true,"ext_apk_channel":"c","view_monitor_urls":["v"],"click_monitor_urls":[]})",
         false,
         R"({"click_monitor_urls":[],"ext_apk_channel":"c","finish_download_monitor_urls":[],)"
         R"("finish_install_monitor_urls":[],"launch_monitor_urls":[],"start_download_monitor_urls":[],)"
         R"("start_install_monitor_urls":[],"view_monitor_urls":["v"],"with_ads":true})"},
    });
}

// Reading and writing visit the fields in the same order and both stop at the first required
// object that is not there.
TEST(TemplateTypesTest, RequiredObjectsFailToJsonInOrder) {
    testing::expectUnset(OnError(), R"({"version_too_low":null})", "version_too_low");
    OnError onError;
    // The payload lacks not_installed, which is visited between the other two, so unknown is never
    // reached although it is present.
    ASSERT_FALSE(onError.fromJson(
        parse(R"({"version_too_low":{"description":"old"},"unknown":{"description":"?"}})")));
    // The null comes first in the text only because keys are sorted; version_too_low was visited
    // before it.
    testing::expectUnset(onError, R"({"not_installed":null,"version_too_low":{"description":"old"}})",
                         "not_installed");

    testing::expectUnset(Button(), R"({"launcher":null,"text":""})", "launcher");
    testing::expectUnset(AppEntity(), R"({"app":null})", "app");
    AppEntity entity;
    entity.app = std::make_shared<AndroidApp>();
    // Without an icon the app would itself be incomplete, and the failure would name icon instead
    // of control.
    entity.app->icon = std::make_shared<Image>();
    // With app complete, the failure moves on to control. The unset ads is optional and leaves no
    // trace.
    testing::expectUnset(
        entity, R"({"app":{"icon":{"description":"","sources":[]},"name":"","pkg_name":""},"control":null})",
        "control");

    // A null entry of a list is written as null and does not fail its holder.
    ListsItem item;
    // Needed because title is required; its empty texts are enough for writing.
    item.title = std::make_shared<Title>();
    item.images.push_back(nullptr);
    // The null is harmless only as a list entry: a null title here would fail toJson.
    EXPECT_EQ(R"({"images":[null],"text":"","title":{"main_title":"","sub_title":""}})", render(item));
}

}  // namespace
}  // namespace yelm::Template
