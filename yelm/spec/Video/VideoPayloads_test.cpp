#include "yelm/spec/Video/VideoPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/spec/Video/VideoTypes.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Video {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(VideoPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"CurrentPageState", 'C',
             R"({"entity":[{"category":"c","cur_episode":3,"id":"i","index":1,"labeled":true,"meta_id":"m",)"
             R"("name":"n","result_type":"r"}],"page_type":"DETAIL_PAGE"})"},
            {"CurrentPageState", 'C', R"({"entity":[],"page_type":"UNKNOWN"})"},
            {"Disambiguation", 'I',
             R"({"candidates":[{"item":{"id":"1","name":"a","poster":{"description":"","sources":[]}},)"
             R"("tags":[]},)"
             R"({"item":{"id":"2","name":"b","poster":{"description":"","sources":[]}},"tags":[{"slot":{)"
             R"("attribute":"a","value":"v"},"text":"t"}]}]})"},
            {"DisplayDetails", 'E', R"({"ref":"search","ts":1700000000000,"video_id":"v-1"})"},
            {"SearchHistory", 'I',
             R"({"date":"2024-01-01","play_after_search":true,"slots":[{"slot":{"attribute":"actor","value":)"
             R"("x"},)"
             R"("text":"x"}]})"},
            {"SearchTagsReset", 'E', "{}"},
            {"SearchTagsReset", 'E', R"({"tags":[]})"},
            {"ShowDetailPage", 'I',
             R"({"item":{"id":"1","name":"a","poster":{"description":"d","sources":[]}}})"},
            {"ShowSearchPage", 'I',
             R"({"accuracy":"ACCURATE","cursor":{"intent":"i","url":"u"},"items":[{"extra":{"category":)"
             R"("movie",)"
             R"("free":false,"language":"en","log":"l","publish_year":2021,"rating":8.5,"third_cp":{)"
             R"("audio_id":"au",)"
             R"("episode_ids":["e1","e2"],"icon":{"description":"ic","sources":[]},"is_free":true,)"
             R"("is_history":false,)"
             R"("launcher":{"event":{"name":"WikiEvent","namespace":"Template"},"general_quick_app":{)"
             R"("extra":{)"
             R"("e":true},"parameters":"x=1","path":"/p","pkg_name":"g"},"instructions":[{"header":{}}],)"
             R"("intent":{)"
             R"("background":{"background_color":{"colors":[16777215,255],"gradient_orientation":)"
             R"("LEFT_RIGHT",)"
             R"("type":"PURE"},"dark_mode":true},"min_version":3,"on_error":{"not_installed":{"description":)"
             R"("missing"},"unknown":{"description":"?"},"version_too_low":{"audio_url":"a","description":)"
             R"("old"}},)"
             R"("params":{"k":1},"permission":"p","pkg_name":"com.v","task":{"can_ui_back":false,"icon":{)"
             R"("description":"i","sources":[]},"id":"tid","load_type":"QUIT","name":"t"},"type":"activity",)"
             R"("uri":"v://1"},"next_request":{"query":"more"},"quick_app":{"background":{"dark_mode":)"
             R"(false},)"
             R"("params":[1],"pkg_name":"qa","size":12,"version":{"latest":2,"min":1}},"url":"app://x"},)"
             R"("media_vip_type":"KIDS","name":"cp","play_app":"BILIBILI","resource_id":"r","stream":{)"
             R"("authentication":true,"offset_in_ms":5,"token":"tk","url":"http://s"}}},"id":"v1","meta_id":)"
             R"("m",)"
             R"("name":"Film","poster":{"description":"p","sources":[{"height":400,"url":"http://p/1.jpg",)"
             R"("width":300}]}}],"load_type":"PARTIAL_REFRESH","loadmore_info":{"delta":10,"needs_loadmore":)"
             R"(true,)"
             R"("origin_id":"o","token":"t"},"tags":[{"slot":{"attribute":"genre","value":"action"},)"
             R"("text":"Action"}],"total_size":7})"},
            {"ShowSearchPage", 'I', R"({"items":[]})"},
            {"VideoRecgV0", 'I',
             R"({"artist":"a","direction":"left","gender":"female","operation":"play","target":"t"})"},
        });
}

// A search item shell whose extra data is given.
std::string pageWithExtra(const std::string& extra) {
    return R"({"items":[{"name":"n","id":"i","poster":{"description":"","sources":[]},"extra":)" + extra +
           "}]}";
}

TEST(VideoPayloadsTest, RatingIsANarrowedFloat) {
    const std::string written = R"({"items":[{"extra":{"rating":%s},"id":"i","name":"n","poster":{)"
                                R"("description":"","sources":[]}}]})";
    struct Case {
        const char* rating;
        bool ok;
        const char* written;  // the rating written back, nullptr when the page lost its items
    };
    const Case cases[] = {
        {"8", true, "8.0"},       {"8.1", true, "8.1000003814697266"}, {"-0.5", true, "-0.5"},
        {"1e39", false, nullptr}, {R"("8")", false, nullptr},          {"null", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        ShowSearchPage page;
        EXPECT_EQ(c.ok, page.fromJson(parse(pageWithExtra(std::string(R"({"rating":)") + c.rating + "}"))));
        if (!c.ok) {
            EXPECT_TRUE(page.items.empty());  // the failure reaches the item and the page
            continue;
        }
        ASSERT_EQ(1u, page.items.size());
        const auto& extra = page.items[0]->extra.value();
        EXPECT_EQ(c.written != nullptr, extra->rating.hasValue());
        if (c.written) {
            char expected[512];
            snprintf(expected, sizeof expected, written.c_str(), c.written);
            EXPECT_EQ(expected, render(page));
        }
    }
}

TEST(VideoPayloadsTest, ItemsAndProviders) {
    expectCases(
        NAMESPACE,
        {
            {"ShowSearchPage", R"({"items":[{"name":"n","id":"i"}]})", false, R"({"items":[]})"},
            // A provider's play application outside the table reads as the first literal.
            {"ShowSearchPage", pageWithExtra(R"({"third_cp":{"name":"c","play_app":"NETFLIX"}})").c_str(),
             true,
             R"({"items":[{"extra":{"third_cp":{"name":"c","play_app":"TENCENT_VIDEO"}},"id":"i","name":"n",)"
             R"("poster":{"description":"","sources":[]}}]})"},
            {"ShowSearchPage", pageWithExtra(R"({"third_cp":{"name":"c","episode_ids":[]}})").c_str(), true,
             R"({"items":[{"extra":{"third_cp":{"episode_ids":[],"name":"c"}},"id":"i","name":"n",)"
             R"("poster":{"description":"","sources":[]}}]})"},
            {"ShowSearchPage", pageWithExtra(R"({"third_cp":{"name":"c","stream":{"url":"u"}}})").c_str(),
             false, R"({"items":[]})"},
            // A launcher that fails leaves the provider's launcher set without an object.
            {"ShowSearchPage",
             pageWithExtra(R"({"third_cp":{"name":"c","launcher":{"url":"u","intent":"x"}}})").c_str(), false,
             R"({"items":[]})"},
            {"ShowSearchPage", pageWithExtra(R"({"third_cp":{"name":"c","launcher":{}}})").c_str(), true,
             R"({"items":[{"extra":{"third_cp":{"launcher":{},"name":"c"}},"id":"i","name":"n",)"
             R"("poster":{"description":"","sources":[]}}]})"},
            {"ShowSearchPage", R"({"items":[],"tags":[{"text":"t"}]})", false, R"({"items":[],"tags":[]})"},
            {"ShowSearchPage", R"({"items":[],"load_type":"refresh"})", true,
             R"({"items":[],"load_type":"REFRESH"})"},
            {"SearchHistory", R"({"slots":[]})", false, R"({"play_after_search":false,"slots":[]})"},
            {"DisplayDetails", R"({"video_id":"v","ref":"r","ts":1.5})", false,
             R"({"ref":"r","ts":0,"video_id":"v"})"},
            {"VideoRecgV0", R"({"operation":"o"})", false, R"({"operation":"o","target":""})"},
            {"CurrentPageState", R"({"page_type":"SEARCH_PAGE"})", false,
             R"({"entity":[],"page_type":"SEARCH_PAGE"})"},
            {"CurrentPageState", R"({"page_type":"search_page","entity":[]})", true,
             R"({"entity":[],"page_type":"UNKNOWN"})"},
            {"Disambiguation",
             R"({"candidates":[{"item":{"name":"a","id":"1","poster":{"description":"",)"
             R"("sources":[]}}}]})",
             false, R"({"candidates":[]})"},
        });
}

// A search item's poster is required: without one the item, and the page that holds it, fails.
TEST(VideoPayloadsTest, DetailPageWithoutPoster) {
    testing::LogCapture logs;
    for (const char* input :
         {R"({"item":{"name":"n","id":"i"}})", R"({"item":{"name":"n","id":"i","poster":null}})",
          R"({"item":{"name":"n","id":"i","poster":[]}})"}) {
        SCOPED_TRACE(input);
        ShowDetailPage detail;
        EXPECT_FALSE(detail.fromJson(parse(input)));
        EXPECT_EQ(nullptr, detail.item);
        EXPECT_EQ(R"({"item":null})", render(detail, false));
    }
    EXPECT_EQ(3, logs.count(Logger::ERROR_LEVEL, "Video", "toJson: item not set!"));
}

// The launch targets a provider carries, read on their own.
TEST(VideoPayloadsTest, Launchers) {
    struct Case {
        const char* launcher;
        bool ok;
        const char* written;
    };
    const Case cases[] = {
        {"{}", true, "{}"},
        // The address read before the refused intent stays.
        {R"({"url":"u","intent":"x"})", false, R"({"intent":null,"url":"u"})"},
        {R"({"event":{"namespace":"Template"}})", false, R"({"event":null})"},
        {R"({"intent":{"type":"t","pkg_name":"p","uri":"u","task":{"name":"n","icon":{"description":"",)"
         R"("sources":[]},"id":"i","load_type":"RELOAD"}}})",
         true,
         R"({"intent":{"pkg_name":"p","task":{"icon":{"description":"","sources":[]},"id":"i",)"
         R"("load_type":"REFRESH","name":"n"},"type":"t","uri":"u"}})"},
        {R"({"quick_app":{"pkg_name":"p","size":1,"version":{"min":1.5,"latest":2}}})", false,
         R"({"quick_app":null})"},
        {R"({"quick_app":{"pkg_name":"p","size":1,"version":{"min":2.0,"latest":2},"background":{)"
         R"("dark_mode":true,"background_color":{"type":"GRADIENT","colors":[1,"2"]}}}})",
         false, R"({"quick_app":null})"},
        {R"({"quick_app":{"pkg_name":"p","size":1,"version":{"min":2.0,"latest":2},"background":{)"
         R"("dark_mode":true,"background_color":{"type":"x","colors":[4294967295]}}}})",
         false, R"({"quick_app":null})"},
        {R"({"quick_app":{"pkg_name":"p","size":1,"version":{"min":2.0,"latest":2},"background":{)"
         R"("dark_mode":true,"background_color":{"type":"x","colors":[],"gradient_orientation":)"
         R"("DIAGONAL"}}}})",
         true,
         R"({"quick_app":{"background":{"background_color":{"colors":[],)"
         R"("gradient_orientation":"TOPRIGHT_BOTTOMLEFT","type":"GRADIENT"},"dark_mode":true},"pkg_name":)"
         R"("p",)"
         R"("size":1,"version":{"latest":2,"min":2}}})"},
        {R"({"quick_app":{"pkg_name":"p","size":"1","version":{"min":1,"latest":2}}})", false,
         R"({"quick_app":null})"},
        {R"({"intent":{"type":"t","pkg_name":"p","uri":"u","on_error":{"version_too_low":{"description":)"
         R"("d"}}}})",
         false, R"({"intent":null})"},
        {R"({"next_request":{}})", false, R"({"next_request":null})"},
        {R"({"instructions":null,"general_quick_app":{"pkg_name":"p","path":"/","extra":null}})", true,
         R"({"general_quick_app":{"path":"/","pkg_name":"p"}})"},
        {R"({"instructions":0})", true, R"({"instructions":0})"},
    };
    testing::LogCapture logs(Logger::WARN_LEVEL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launcher);
        Template::Launcher launcher;
        EXPECT_EQ(c.ok, launcher.fromJson(parse(c.launcher)));
        EXPECT_EQ(c.written, render(launcher));
    }
    EXPECT_EQ(0u, logs.size());
}

// Required nested objects fail writing, each with its own line; the failure stays inside the holder that
// owns the field.
TEST(VideoPayloadsTest, RequiredObjectsFailWriting) {
    testing::LogCapture logs;
    ShowDetailPage detail;
    EXPECT_EQ(R"({"item":null})", render(detail, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Video", "toJson: item not set!"));

    detail.item = std::make_shared<VideoSearchItem>();
    detail.item->name = "n";
    EXPECT_EQ(R"({"item":{"id":"","name":"n","poster":null}})", render(detail));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Video", "toJson: poster not set!"));

    VideoSearchTags tags;
    tags.text = "t";
    EXPECT_EQ(R"({"slot":null,"text":"t"})", render(tags, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Video", "toJson: slot not set!"));

    VideoSearchItemWithTag candidate;
    EXPECT_EQ(R"({"item":null})", render(candidate, false));
    EXPECT_EQ(2, logs.count(Logger::ERROR_LEVEL, "Video", "toJson: item not set!"));

    // The template's own required objects log under its tag.
    Template::OnError onError;
    EXPECT_EQ(R"({"version_too_low":null})", render(onError, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Template", "toJson: version_too_low not set!"));
    Template::Task task;
    task.load_type = Template::TaskLoadType{7};
    EXPECT_EQ(R"({"icon":null,"name":""})", render(task, false));
    task.icon = std::make_shared<Template::Image>();
    EXPECT_EQ(R"({"icon":{"description":"","sources":[]},"id":"","load_type":"","name":""})", render(task));
    EXPECT_EQ(6u, logs.size());
}

TEST(VideoPayloadsTest, Converters) {
    testing::expectLiterals<PlayAppType>({"TENCENT_VIDEO", "IQIYI", "YOUKU", "MANGGUO_TV", "BILIBILI",
                                          "QO_PLAYER", "VIPKID", "MAOYAN", "DOUBAN", "SOUHU"});
    testing::expectLiterals<MediaVipType>({"UNKNOWN", "MOVIES", "KIDS", "EDU"});
    testing::expectLiterals<PageType>({"UNKNOWN", "SEARCH_PAGE", "DETAIL_PAGE", "PLAYING_PAGE"});
    EXPECT_EQ(PlayAppType{9}, playAppTypeFromString("SOUHU"));
    EXPECT_EQ(PlayAppType{0}, playAppTypeFromString("UNKNOWN"));
    EXPECT_EQ("PLAYING_PAGE", pageTypeToString(PageType{3}));
    testing::expectLiterals<Template::TaskLoadType>({"REFRESH", "APPEND", "QUIT"});
    testing::expectLiterals<Template::BackgroundColorType>({"GRADIENT", "PURE"});
    testing::expectLiterals<Template::GradientOrientation>(
        {"TOPRIGHT_BOTTOMLEFT", "TOPLEFT_BOTTOMRIGHT", "TOP_BOTTOM", "LEFT_RIGHT"});
    EXPECT_EQ("Video.VideoRecgV0", VideoRecgV0::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(VideoWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"ResourceEntity", testing::make<ResourceEntity>, R"({"cur_episode":7,"id":"","index":7,"name":""})"},
        {"VideoExtra", testing::make<VideoExtra>, R"({"publish_year":7,"rating":0.5})"},
    });
}

}  // namespace
}  // namespace yelm::Video
