// Every shared value type of the namespace, from tables: each payload sets every field of its own class once,
// with a value that only the field's own type keeps unchanged; the nested objects inside it carry their
// required fields only.
#include <gtest/gtest.h>

#include "yelm/spec/Template/AndroidApp.h"
#include "yelm/spec/Template/AndroidKeyCode.h"
#include "yelm/spec/Template/AppAds.h"
#include "yelm/spec/Template/AppControl.h"
#include "yelm/spec/Template/AppEntity.h"
#include "yelm/spec/Template/AppVersion.h"
#include "yelm/spec/Template/Button.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/JumpItem.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/ListsItem.h"
#include "yelm/spec/Template/LocalTarget.h"
#include "yelm/spec/Template/Task.h"
#include "yelm/spec/Template/TemplateTesting.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {
namespace {

using testing::make;

// The scalars of the class under test differ from their initial values, because a value lost on
// reading would otherwise look the same on writing. This matters most for names from a fixed set:
// an unknown name is accepted and replaced by the initial one, so REFRESH would prove nothing
// about load_type in Task, while QUIT comes back only if its own entry is known. PURE, LEFT_RIGHT
// and FULL are picked for the same reason. The texts repeat their key: if audio_url and
// description of ErrorDetail were bound to one member, both would come out with one text and the
// row would fail.
TEST(TemplateTypeTablesTest, EveryClassRoundTrips) {
    // A row has one JSON text, which is both the input and the expected output, so it must have
    // the exact form that toJson writes: no spaces, and keys in alphabetical order whatever the
    // order in fields. A new field therefore goes at its sorted place, as nonce stands between
    // name and type in AppControl. The score 0.5 is exact in binary and returns with the same
    // digits, which 4.1 would not. The value {"k":[1,"a",null]} stands for free-form JSON, whose
    // mixed list and inner null have to survive. A class with a new required field must also get
    // it wherever it is nested in other rows.
    testing::expectNestedRows({
        {"AndroidApp", make<AndroidApp>,
         R"({"apk_size":7,"icon":{"description":"","sources":[]},"name":"name",)"
         R"("pkg_name":"pkg_name","rating_score":0.5,"slogan":"slogan","tag":"tag",)"
         R"("version":{"latest":0,"min":0}})"},
        {"AndroidIntent", make<AndroidIntent>,
         R"({"background":{"dark_mode":false},"min_version":7,)"
         R"("on_error":{"not_installed":{"description":""},"unknown":{"description":""},)"
         R"("version_too_low":{"description":""}},"params":{"k":[1,"a",null]},)"
         R"("permission":"permission","pkg_name":"pkg_name","task":{"icon":{"description":"",)"
         R"("sources":[]},"id":"","load_type":"REFRESH","name":""},"type":"type","uri":"uri"})"},
        {"AndroidKeyCode", make<AndroidKeyCode>,
         R"({"description":"description","key_code":7,"task":{"icon":{"description":"",)"
         R"("sources":[]},"id":"","load_type":"REFRESH","name":""}})"},
        {"AppAds", make<AppAds>,
         R"({"ai_ex":"ai_ex","app_ref":"app_ref","click_monitor_urls":["click_monitor_urls"],)"
         R"("deep_link":"deep_link","ex":"ex","ext_apk_channel":"ext_apk_channel",)"
         R"("finish_download_monitor_urls":["finish_download_monitor_urls"],)"
         R"("finish_install_monitor_urls":["finish_install_monitor_urls"],)"
         R"("float_card_url":"float_card_url","landing_page_url":"landing_page_url",)"
         R"("launch_monitor_urls":["launch_monitor_urls"],)"
         R"("start_download_monitor_urls":["start_download_monitor_urls"],)"
         R"("start_install_monitor_urls":["start_install_monitor_urls"],)"
         R"("view_monitor_urls":["view_monitor_urls"],"with_ads":true})"},
        {"AppControl", make<AppControl>,
         R"({"app_sign":"app_sign","launcher":{},"name":"name","nonce":"nonce","type":"type"})"},
        {"AppEntity", make<AppEntity>,
         R"({"ads":{"click_monitor_urls":[],"ext_apk_channel":"",)"
         R"("finish_download_monitor_urls":[],"finish_install_monitor_urls":[],)"
         R"("launch_monitor_urls":[],"start_download_monitor_urls":[],)"
         R"("start_install_monitor_urls":[],"view_monitor_urls":[],"with_ads":false},)"
         R"("app":{"icon":{"description":"","sources":[]},"name":"","pkg_name":""},)"
         R"("control":{"name":"","type":""}})"},
        {"AppVersion", make<AppVersion>, R"({"latest":7,"min":7})"},
        {"BackgroundColor", make<BackgroundColor>,
         R"({"colors":[7],"gradient_orientation":"LEFT_RIGHT","type":"PURE"})"},
        {"Button", make<Button>, R"({"launcher":{},"text":"text"})"},
        {"CustomBackground", make<CustomBackground>,
         R"({"background_color":{"colors":[],"type":"GRADIENT"},"dark_mode":true})"},
        {"DisplayCommon", make<DisplayCommon>,
         R"({"display_mode":"FULL","feedback":{"like_text":"","prompt_text":"",)"
         R"("unlike_text":""},"full_screen":{}})"},
        {"ErrorDetail", make<ErrorDetail>, R"({"audio_url":"audio_url","description":"description"})"},
        {"EventRequestInfo", make<EventRequestInfo>, R"({"name":"name","namespace":"namespace"})"},
        {"Feedback", make<Feedback>,
         R"({"like_response_text":"like_response_text","like_text":"like_text",)"
         R"("prompt_text":"prompt_text","unlike_response_text":"unlike_response_text",)"
         R"("unlike_text":"unlike_text"})"},
        {"FullScreen", make<FullScreen>,
         R"({"action":{},"more_items":[{"images":[],"text":"","title":{"main_title":"",)"
         R"("sub_title":""}}],"task":"task"})"},
        {"Image", make<Image>, R"({"description":"description","sources":[{"url":""}]})"},
        {"ImageSource", make<ImageSource>,
         R"({"authentication":true,"bg_url":"bg_url","height":7,"id":7,"md5":"md5",)"
         R"("size":"size","token":"token","url":"url","width":7})"},
        {"JumpItem", make<JumpItem>,
         R"({"icon":{"description":"","sources":[]},"launcher":{},"title":{"main_title":"",)"
         R"("sub_title":""}})"},
        {"Launcher", make<Launcher>,
         R"({"event":{"name":"","namespace":""},"general_quick_app":{"path":"","pkg_name":""},)"
         R"("instructions":{"k":[1,"a",null]},"intent":{"pkg_name":"","type":"","uri":""},)"
         R"("next_request":{"query":""},"quick_app":{"pkg_name":"","size":0,)"
         R"("version":{"latest":0,"min":0}},"url":"url"})"},
        {"ListsItem", make<ListsItem>,
         R"({"images":[{"description":"","sources":[]}],"launcher":{},)"
         R"("skill_icon":{"description":"","sources":[]},"sub_items":[{"text":"",)"
         R"("title":{"main_title":"","sub_title":""}}],"text":"text","title":{"main_title":"",)"
         R"("sub_title":""}})"},
        {"ListsSubItem", make<ListsSubItem>,
         R"({"images":[{"description":"","sources":[]}],"launcher":{},)"
         R"("skill_icon":{"description":"","sources":[]},"text":"text",)"
         R"("title":{"main_title":"","sub_title":""}})"},
        {"LocalTarget", make<LocalTarget>, R"({"identifier":"identifier","name":"name"})"},
        {"OnError", make<OnError>,
         R"({"not_installed":{"description":""},"unknown":{"description":""},)"
         R"("version_too_low":{"description":""}})"},
        {"QuickAppLaunchInfo", make<QuickAppLaunchInfo>,
         R"({"background":{"dark_mode":false},"params":{"k":[1,"a",null]},)"
         R"("pkg_name":"pkg_name","size":7,"task":{"icon":{"description":"","sources":[]},)"
         R"("id":"","load_type":"REFRESH","name":""},"version":{"latest":0,"min":0}})"},
        {"Task", make<Task>,
         R"({"can_ui_back":true,"icon":{"description":"","sources":[]},"id":"id",)"
         R"("load_type":"QUIT","name":"name"})"},
        {"Title", make<Title>, R"({"launcher":{},"main_title":"main_title","sub_title":"sub_title"})"},
    });
}

// These classes are made by their own factory, so expectNewObjects does not go to the registry. No
// fromJson runs before the write, which shows the bare initial state: texts are empty, numbers 0,
// flags false, lists [] and the type of BackgroundColor is GRADIENT. Optional fields leave no key
// at all, hence {} for Launcher, JumpItem, FullScreen and DisplayCommon. Only a required object
// has no initial value to write. A row that names such a key expects toJson to fail with a single
// error line, and a row with nullptr expects success without a log line.
TEST(TemplateTypeTablesTest, NewObjectsWriteRequiredFieldsUpToTheFirstUnsetObject) {
    // The outputs pin down the order of the calls in fields, which the sorted keys hide. Button
    // writes {"launcher":null,"text":""}, so text is visited before launcher; if the two were
    // swapped, only {"launcher":null} would remain. Task stops at icon after name, and its
    // required id and load_type do not appear because they come later. ListsItem likewise shows
    // title alone, without its required text and images. Moving a required object within fields
    // therefore changes its row here, and making it optional turns the last column into nullptr.
    // The classes and their order are those of the table above.
    testing::expectNewObjects({
        {"AndroidApp", make<AndroidApp>, R"({"icon":null,"name":"","pkg_name":""})", "icon"},
        {"AndroidIntent", make<AndroidIntent>, R"({"pkg_name":"","type":"","uri":""})", nullptr},
        {"AndroidKeyCode", make<AndroidKeyCode>, R"({"key_code":0})", nullptr},
        {"AppAds", make<AppAds>,
         R"({"click_monitor_urls":[],"ext_apk_channel":"","finish_download_monitor_urls":[],)"
         R"("finish_install_monitor_urls":[],"launch_monitor_urls":[],)"
         R"("start_download_monitor_urls":[],"start_install_monitor_urls":[],)"
         R"("view_monitor_urls":[],"with_ads":false})",
         nullptr},
        {"AppControl", make<AppControl>, R"({"name":"","type":""})", nullptr},
        {"AppEntity", make<AppEntity>, R"({"app":null})", "app"},
        {"AppVersion", make<AppVersion>, R"({"latest":0,"min":0})", nullptr},
        {"BackgroundColor", make<BackgroundColor>, R"({"colors":[],"type":"GRADIENT"})", nullptr},
        {"Button", make<Button>, R"({"launcher":null,"text":""})", "launcher"},
        {"CustomBackground", make<CustomBackground>, R"({"dark_mode":false})", nullptr},
        {"DisplayCommon", make<DisplayCommon>, R"({})", nullptr},
        {"ErrorDetail", make<ErrorDetail>, R"({"description":""})", nullptr},
        {"EventRequestInfo", make<EventRequestInfo>, R"({"name":"","namespace":""})", nullptr},
        {"Feedback", make<Feedback>, R"({"like_text":"","prompt_text":"","unlike_text":""})", nullptr},
        {"FullScreen", make<FullScreen>, R"({})", nullptr},
        {"Image", make<Image>, R"({"description":"","sources":[]})", nullptr},
        {"ImageSource", make<ImageSource>, R"({"url":""})", nullptr},
        {"JumpItem", make<JumpItem>, R"({})", nullptr},
        {"Launcher", make<Launcher>, R"({})", nullptr},
        {"ListsItem", make<ListsItem>, R"({"title":null})", "title"},
        {"ListsSubItem", make<ListsSubItem>, R"({"title":null})", "title"},
        {"LocalTarget", make<LocalTarget>, R"({"name":""})", nullptr},
        {"OnError", make<OnError>, R"({"version_too_low":null})", "version_too_low"},
        {"QuickAppLaunchInfo", make<QuickAppLaunchInfo>, R"({"pkg_name":"","size":0,"version":null})",
         "version"},
        {"Task", make<Task>, R"({"icon":null,"name":""})", "icon"},
        {"Title", make<Title>, R"({"main_title":"","sub_title":""})", nullptr},
    });
}

}  // namespace
}  // namespace yelm::Template
