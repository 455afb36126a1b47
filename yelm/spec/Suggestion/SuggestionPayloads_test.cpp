#include "yelm/spec/Suggestion/SuggestionPayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/spec/Suggestion/SuggestionTypes.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Suggestion {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(SuggestionPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"FetchContextSuggestions", 'I',
             R"({"suggestions":[{"domain":"d","min_version":1,"pkg_name":"p","query":"q","skill_icon":{)"
             R"("description":"s","sources":[]},"type":"t"},{"domain":"d2","query":"q2"}]})"},
            {"FetchContextSuggestions", 'I', R"({"suggestions":[]})"},
            {"RichSkillSuggestion", 'I',
             R"({"examples":[{"clicked":false,"id":"e","query":"q"}],"function":{"desc":"fd","id":"f",)"
             R"("logo_url":"l"},"session_id":"s","show_examples_directly":true,"skill":{"desc":"d","id":)"
             R"("sk"}})"},
            {"RichSkillSuggestionInfo", 'C', R"({"session_id":"s-1"})"},
            {"ShowContextSuggestions", 'I',
             R"({"cloud_control":{"button_color":"#fff","card_icon":{"description":"c","sources":[]},)"
             R"("show_layout":2,"ui_template":"BIG_CARD","with_double_quotation":true},"suggestions":[{)"
             R"("ads_track_extension":"ate","background":{"background_color":{"colors":[-1,0],"type":)"
             R"("GRADIENT"},)"
             R"("dark_mode":false},"category":"ca","classfication":"cl","click_monitor_urls":[],"context":{)"
             R"("c":[true]},"domain":"music","function":"fn","icon":{"description":"i","sources":[]},)"
             R"("logo_text":"lt","min_version":3,"module":"mo","norm_query":"nq","pkg_name":"p",)"
             R"("query":"play jazz","query_id":"q1","redirection":{"ads_interaction_type":"ait",)"
             R"("ads_target_type":"att","app":{"app_download_uri":"ad","app_store_detail_page_uri":"as",)"
             R"("deep_link_uri":"dl","package_name":"pk"},"url":"u"},"score":0.75,"send_query":)"
             R"("play some jazz",)"
             R"("shortcut":{"bg_color":"bc","bg_image":"bi","border_color":"bo","brief":"b","description":)"
             R"("d",)"
             R"("icon":"ic","icon_border_color":"ibc","minAiVersion":2,"name":"n","skill_id":"s",)"
             R"("text_color":"tc","version":1},"subcategory":"sc","suggest_query_type":"SUGGEST_QUERY",)"
             R"("tag_id":"ti","tags":["t1"],"view_monitor_urls":["v"]},{"query":"q","score":1.0,)"
             R"("suggest_query_type":"COMMERCIAL","tags":[]}]})"},
            {"UploadExposeQueries", 'C',
             R"({"correlation_request":"c","expose_queries":[{"domain":"d","query":"q","send_query":"s"},)"
             R"({"query":"q2"}],"invoked_by":"i"})"},
            {"UploadExposeQueries", 'C', R"({"expose_queries":[]})"},
        });
}

// A query suggestion of the given fields inside a show order.
std::string showOrder(const std::string& suggestion) {
    return R"({"suggestions":[)" + suggestion + "]}";
}

TEST(SuggestionPayloadsTest, QuerySuggestionFields) {
    expectCases(
        NAMESPACE,
        {
            {"ShowContextSuggestions",
             showOrder(R"({"query":"q","score":1,"suggest_query_type":"X"})").c_str(), false,
             R"({"suggestions":[]})"},
            {"ShowContextSuggestions",
             showOrder(R"({"query":"q","score":1,"suggest_query_type":"X","tags":[]})").c_str(), true,
             R"({"suggestions":[{"query":"q","score":1.0,"suggest_query_type":"UNKNOWN","tags":[]}]})"},
            {"ShowContextSuggestions",
             showOrder(R"({"query":"q","score":0.1,"suggest_query_type":"THIRD_PARTY","tags":["a"]})")
                 .c_str(),
             true,
             R"({"suggestions":[{"query":"q","score":0.10000000149011612,"suggest_query_type":"THIRD_PARTY",)"
             R"("tags":["a"]}]})"},
            {"ShowContextSuggestions",
             showOrder(R"({"query":"q","score":"1","suggest_query_type":"X","tags":[]})").c_str(), false,
             R"({"suggestions":[]})"},
            {"ShowContextSuggestions",
             showOrder(R"({"query":"q","score":1,"suggest_query_type":"X","tags":[],)"
                       R"("shortcut":{"skill_id":"s","name":"n","brief":"b",)"
                       R"("description":"d","version":1,"text_color":"t"}})")
                 .c_str(),
             false, R"({"suggestions":[]})"},
            {"ShowContextSuggestions",
             showOrder(R"({"query":"q","score":1,"suggest_query_type":"X","tags":[],)"
                       R"("click_monitor_urls":[1]})")
                 .c_str(),
             false, R"({"suggestions":[]})"},
            {"ShowContextSuggestions", R"({"cloud_control":{"show_layout":1},"suggestions":[]})", false,
             R"({"cloud_control":null,"suggestions":[]})"},
            {"ShowContextSuggestions",
             R"({"cloud_control":{"show_layout":1,"with_double_quotation":false,"ui_template":"SMALL"},)"
             R"("suggestions":[]})",
             true,
             R"({"cloud_control":{"show_layout":1,"ui_template":"UNKNOWN","with_double_quotation":false},)"
             R"("suggestions":[]})"},
            {"FetchContextSuggestions", R"({"suggestions":[{"query":"q"}]})", false, R"({"suggestions":[]})"},
            {"UploadExposeQueries", R"({"invoked_by":"x"})", false,
             R"({"expose_queries":[],"invoked_by":"x"})"},
            {"RichSkillSuggestionInfo", "{}", false, R"({"session_id":""})"},
        });

    ShortCutSuggestion shortcut;
    const std::string base = R"({"skill_id":"s","name":"n","brief":"b","description":"d","version":1,)"
                             R"("minAiVersion":2,"text_color":"t")";
    EXPECT_TRUE(shortcut.fromJson(parse(base + "}")));
    EXPECT_EQ(2, shortcut.minAiVersion);
    EXPECT_FALSE(shortcut.fromJson(parse(base + R"(,"icon":{"description":"d","sources":[]}})")));
    EXPECT_FALSE(shortcut.fromJson(parse(R"({"skill_id":"s","name":"n","brief":"b","description":"d",)"
                                         R"("version":1,"min_ai_version":2,"text_color":"t"})")));
}

TEST(SuggestionPayloadsTest, RichSkillSuggestionNeedsItsObjects) {
    testing::LogCapture logs;
    RichSkillSuggestion suggestion;
    suggestion.session_id = "s";
    EXPECT_EQ(R"({"session_id":"s","show_examples_directly":false,"skill":null})", render(suggestion, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Suggestion", "toJson: skill not set!"));

    suggestion.skill = std::make_shared<SkillDesc>();
    EXPECT_EQ(
        R"({"function":null,"session_id":"s","show_examples_directly":false,"skill":{"desc":"","id":""}})",
        render(suggestion, false));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Suggestion", "toJson: function not set!"));
    EXPECT_EQ(2u, logs.size());

    EXPECT_FALSE(
        suggestion.fromJson(parse(R"({"session_id":"s","show_examples_directly":true,)"
                                  R"("skill":{"id":"i","desc":"d"},"function":{"id":"f","desc":"d"}})")));
    EXPECT_NE(nullptr, suggestion.skill);
    EXPECT_EQ(nullptr, suggestion.function);
}

TEST(SuggestionPayloadsTest, Converters) {
    testing::expectLiterals<SuggestQueryType>({"UNKNOWN", "PRIMARY_INTENTION", "MULTI_INTENTION",
                                               "SUGGEST_QUERY", "REWRITE_QUERY", "THIRD_PARTY",
                                               "COMPLETE_QUERY", "COMMERCIAL"});
    testing::expectLiterals<UITemplate>({"UNKNOWN", "NORMAL", "BIG_CARD"});
    EXPECT_EQ(SuggestQueryType{6}, suggestQueryTypeFromString("COMPLETE_QUERY"));
    EXPECT_EQ("BIG_CARD", uiTemplateToString(UITemplate{2}));
    EXPECT_EQ("Suggestion.UploadExposeQueries", UploadExposeQueries::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(SuggestionWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"CloudControlV3", testing::make<CloudControlV3>,
         R"({"show_layout":7,"with_double_quotation":false})"},
        {"QuerySuggestion", testing::make<QuerySuggestion>,
         R"({"min_version":7,"query":"","score":0.5,"suggest_query_type":"UNKNOWN","tags":[]})"},
        {"ShortCutSuggestion", testing::make<ShortCutSuggestion>,
         R"({"brief":"","description":"","minAiVersion":7,"name":"","skill_id":"","text_color":"","version":7})"},
        {"SuggestionItem", testing::make<SuggestionItem>, R"({"domain":"","min_version":7,"query":""})"},
    });
}

}  // namespace
}  // namespace yelm::Suggestion
