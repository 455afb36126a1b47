#include "yelm/spec/Education/EducationPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Education {
namespace {

using testing::expectCases;
using testing::parse;

TEST(EducationPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"EduCurrentPageState", 'C',
             R"({"page_type":"PLAYING_PAGE","tags":[{"selected":false,"tags":[],"text":"t"}]})"},
            {"EduCurrentPageState", 'C', R"({"page_type":"SEARCH_PAGE"})"},
            {"EduSearchTagsReset", 'E', R"({"tags":[{"selected":true,"slots":[],"text":"t"}]})"},
            {"EduSearchTagsReset", 'E', R"({"tags":[]})"},
            {"EduShowSearchPage", 'I',
             R"({"accuracy":"FUZZY","items":[{"id":"m1","name":"Maths","poster":{"description":"p",)"
             R"("sources":[]}}],)"
             R"("items_more_info":[{"index":0,"vip_type":"JUNIOR"},{"index":1}],"jump_items":[{"icon":{)"
             R"("description":"i","sources":[]},"launcher":{"next_request":{"query":"q"}},"title":{)"
             R"("launcher":{)"
             R"("url":"u"},"main_title":"More","sub_title":"s"}},{}],"load_type":"APPEND","loadmore_info":{)"
             R"("needs_loadmore":false},"skill_icon":{"description":"s","sources":[{"url":"x"}]},"tags":[{)"
             R"("selected":true,"slots":[{"attribute":"grade","value":"all"}],"tags":[{"selected":false,)"
             R"("tags":[{)"
             R"("selected":true,"slots":[{"attribute":"year","value":"1"}],"text":"Year 1"}],"text":)"
             R"("Primary"}],)"
             R"("text":"Grade"}],"total_size":7})"},
            {"EduShowSearchPage", 'I', R"({"items":[]})"},
        });
}

TEST(EducationPayloadsTest, TagTree) {
    // Grand tags have no "tags": one sent there is not read.
    EduSearchTagsReset reset;
    ASSERT_TRUE(
        reset.fromJson(parse(R"({"tags":[{"text":"a","selected":true,"tags":[{"text":"b","selected":false,)"
                             R"("tags":[{"text":"c","selected":true,"tags":[{"text":"d"}]}]}]}]})")));
    ASSERT_EQ(1u, reset.tags.size());
    const auto& child = reset.tags[0]->tags.value().at(0);
    EXPECT_EQ("b", child->text);
    EXPECT_EQ("c", child->tags.value().at(0)->text);
    EXPECT_EQ(R"({"tags":[{"selected":true,"tags":[{"selected":false,"tags":[{"selected":true,"text":"c"}],)"
              R"("text":"b"}],"text":"a"}]})",
              testing::render(reset));

    expectCases(
        NAMESPACE,
        {
            {"EduSearchTagsReset", R"({"tags":[{"text":"a","selected":0}]})", false, R"({"tags":[]})"},
            // A bad grand tag fails the whole tree.
            {"EduSearchTagsReset",
             R"({"tags":[{"text":"a","selected":true,"tags":[{"text":"b","selected":true,)"
             R"("tags":[{"text":"c"}]}]}]})",
             false, R"({"tags":[]})"},
            {"EduSearchTagsReset", R"({"tags":[{"text":"a","selected":true,"slots":[{"attribute":"x"}]}]})",
             false, R"({"tags":[]})"},
            {"EduSearchTagsReset", "{}", false, R"({"tags":[]})"},
            {"EduCurrentPageState", R"({"page_type":"HOME","tags":null})", true,
             R"({"page_type":"UNKNOWN"})"},
            {"EduCurrentPageState", R"({"page_type":"HOME","tags":{}})", false,
             R"({"page_type":"UNKNOWN","tags":[]})"},
        });
}

TEST(EducationPayloadsTest, SearchPageFields) {
    expectCases(NAMESPACE,
                {
                    {"EduShowSearchPage", R"({"items":[],"accuracy":"EXACT"})", true,
                     R"({"accuracy":"FAIL","items":[]})"},
                    {"EduShowSearchPage", R"({"items":[],"items_more_info":[{"vip_type":"HIGH"}]})", false,
                     R"({"items":[],"items_more_info":[]})"},
                    {"EduShowSearchPage", R"({"items":[],"items_more_info":[{"index":2,"vip_type":"VIP"}]})",
                     true, R"({"items":[],"items_more_info":[{"index":2,"vip_type":"UNKNOWN"}]})"},
                    {"EduShowSearchPage", R"({"items":[],"jump_items":[{"title":{"main_title":"m"}}]})",
                     false, R"({"items":[],"jump_items":[]})"},
                    {"EduShowSearchPage", R"({"items":[],"skill_icon":{"description":"d","sources":[{}]}})",
                     false, R"({"items":[],"skill_icon":null})"},
                    {"EduShowSearchPage", R"({"items":[],"loadmore_info":{"delta":"1"}})", false,
                     R"({"items":[],"loadmore_info":null})"},
                    {"EduShowSearchPage", R"({"tags":[]})", false, R"({"items":[]})"},
                });
}

TEST(EducationPayloadsTest, Converters) {
    testing::expectLiterals<SearchAccuracy>({"FAIL", "ACCURATE", "FUZZY", "FALLDOWN", "RECOMMEND"});
    testing::expectLiterals<VipType>({"UNKNOWN", "PRIMARY", "JUNIOR", "HIGH"});
    EXPECT_EQ(SearchAccuracy{4}, searchAccuracyFromString("RECOMMEND"));
    EXPECT_EQ("HIGH", vipTypeToString(VipType{3}));
    EXPECT_EQ("Education.EduShowSearchPage", EduShowSearchPage::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(EducationWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"EduVideoSearchItem", testing::make<EduVideoSearchItem>, R"({"index":7})"},
    });
}

}  // namespace
}  // namespace yelm::Education
