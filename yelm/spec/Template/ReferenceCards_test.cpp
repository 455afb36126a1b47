// The knowledge, question-and-answer and person cards, and the events that go with them.
#include <gtest/gtest.h>

#include <string>

#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/KnowledgeCards.h"
#include "yelm/spec/Template/LanguageCards.h"
#include "yelm/spec/Template/PersonCards.h"
#include "yelm/spec/Template/QabotCard.h"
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

TEST(ReferenceCardsTest, Calculator) {
    const std::string icon = R"({"skill_icon":)" + kImage;
    expectCards({
        {"Calculator", icon + R"(,"calculator_type":"COMPUTE_TAX"})", true,
         R"({"calculator_type":"COMPUTE_TAX","skill_icon":{"description":"","sources":[]}})"},
        {"Calculator", icon + R"(,"calculator_type":"TAX"})", true,
         R"({"calculator_type":"CALCULATE","skill_icon":{"description":"","sources":[]}})"},
        {"Calculator", icon + R"(,"value":12})", false, icon + R"(,"value":""})"},
        {"Calculator", icon + R"(,"value":"12","approximate_value":"12.0"})", true,
         R"({"approximate_value":"12.0","skill_icon":{"description":"","sources":[]},"value":"12"})"},
        {"Calculator", icon + "}", true, icon + "}"},
        {"Calculator", icon + R"(,"recent_records":[]})", true,
         R"({"recent_records":[],"skill_icon":{"description":"","sources":[]}})"},
        {"Calculator", icon + R"(,"recent_records":[{},{"value":"3"}]})", true,
         R"({"recent_records":[{},{"value":"3"}],"skill_icon":{"description":"","sources":[]}})"},
        {"Calculator", R"({"expression":"1+2"})", false, R"({"skill_icon":null})", "skill_icon"},
    });
    Calculator calculator;
    ASSERT_TRUE(calculator.fromJson(parse(icon + R"(,"calculator_type":"COMPUTE_TAX"})")));
    EXPECT_EQ(CalculatorType{7}, calculator.calculator_type.value());
}

TEST(ReferenceCardsTest, PoemsAndKnowledge) {
    const std::string poem = R"({"name":"n","authors":["a"],"verse":"v","audio_id":"i","dynasty":"d"})";
    expectCards({
        {"AncientPoem", R"({"poems":[)" + poem + "]}", true,
         R"({"poems":[{"audio_id":"i","authors":["a"],"dynasty":"d","name":"n","verse":"v"}]})"},
        {"AncientPoem",
         R"({"poems":[)" + poem + R"(,{"name":"n","authors":"a","verse":"v","audio_id":"i","dynasty":"d"}]})",
         false, R"({"poems":[]})"},
        {"KnowledgeInfo", R"({"items":[{"type":"WONDER_WHY","query":"q"}]})", true,
         R"({"items":[{"query":"q","type":"WONDER_WHY"}]})"},
        {"KnowledgeInfo", R"({"items":[{"type":"WHY","query":"q","property":"p"}]})", true,
         R"({"items":[{"property":"p","query":"q","type":"WORLDEST"}]})"},
        {"KnowledgeInfo", R"({"items":[{"type":"WONDER_WHY"}]})", false, R"({"items":[]})"},
        // "property" is one text here.
        {"KnowledgeInfo", R"({"items":[{"type":"WONDER_WHY","query":"q","property":["p"]}]})", false,
         R"({"items":[]})"},
        {"OralExamination", R"({"result":{"score":90}})", true, R"({"result":{"score":90}})"},
        {"OralExamination", R"({"result":"good"})", true, R"({"result":"good"})"},
        {"OralExamination", R"({"result":0})", true, R"({"result":0})"},
        {"OralExamination", "{}", false, R"({"result":null})"},
        {"OralExamination", R"({"result":null})", false, R"({"result":null})"},
    });
}

TEST(ReferenceCardsTest, Events) {
    expectCards({
        {"Knowledge", R"({"type":"WONDER_WHY","count":"3"})", false, R"({"count":0,"type":"WONDER_WHY"})"},
        {"Knowledge", R"({"type":"WONDER_WHY"})", true, R"({"type":"WONDER_WHY"})"},
        {"Knowledge", R"({"count":3})", false, R"({"type":"WORLDEST"})"},
        {"ResolveWords", R"({"words":"w","type":"MORE_HOMOPHONES"})", true,
         R"({"type":"MORE_HOMOPHONES","words":"w"})"},
        {"ResolveWords", R"({"words":"w"})", true, R"({"words":"w"})"},
        {"ResolveWords", R"({"words":["w"]})", false, R"({"words":""})"},
        {"WikiEvent", R"({"text":"t"})", false, R"({"category":"POLYSEMY"})"},
        {"WikiEvent", R"({"category":"ENTITY","text":"t"})", true, R"({"category":"ENTITY","text":"t"})"},
        {"WikiEvent", R"({"category":"ENTITY","mentions":["m"]})", false,
         R"({"category":"ENTITY","mentions":""})"},
    });
}

TEST(ReferenceCardsTest, Qabot) {
    const std::string qabot = R"({"title":)" + kTitle + R"(,"type":)";
    expectCards({
        {"Qabot", qabot + R"("PARAGRAPH"})", true, qabot + R"("PARAGRAPH"})"},
        {"Qabot", qabot + R"("ANSWER"})", true, qabot + R"("WIKI"})"},
        {"Qabot", R"({"type":"PARAGRAPH"})", false, R"({"title":null,"type":"PARAGRAPH"})", "title"},
        // One album object holds the images.
        {"Qabot", qabot + R"("WIKI","images":[]})", false,
         R"({"images":null,"title":{"main_title":"m","sub_title":"s"},"type":"WIKI"})"},
        {"Qabot", qabot + R"("WIKI","images":{"images":[]}})", true,
         R"({"images":{"images":[]},"title":{"main_title":"m","sub_title":"s"},"type":"WIKI"})"},
        // The snapshot is read only under its camel-case key.
        {"Qabot", qabot + R"("WIKI","video_snapshot":{}})", true, qabot + R"("WIKI"})"},
        {"Qabot", qabot + R"("WIKI","videoSnapshot":{}})", true,
         R"({"title":{"main_title":"m","sub_title":"s"},"type":"WIKI","videoSnapshot":{}})"},
        {"Qabot", qabot + R"("WIKI","image_type":"FULL"})", true,
         R"({"image_type":"FULL","title":{"main_title":"m","sub_title":"s"},"type":"WIKI"})"},
        {"Qabot", qabot + R"("WIKI","abstracts":[{"k":"a","v":"b"}]})", true,
         R"({"abstracts":[{"k":"a","v":"b"}],"title":{"main_title":"m","sub_title":"s"},"type":"WIKI"})"},
    });

    expectNestedCases({
        {"QabotParagraphs", make<QabotParagraphs>, R"({"type":"PARAGRAPH_TURN","paragraphs":[]})", true,
         R"({"paragraphs":[],"type":"PARAGRAPH_TURN"})"},
        {"QabotParagraphs", make<QabotParagraphs>, R"({"type":"PARAGRAPH","paragraphs":[{"title":{}}]})",
         false, R"({"paragraphs":[],"type":"PARAGRAPH"})"},
        {"QabotParagraph", make<QabotParagraph>, R"({"title":)" + kTitle + "}", false,
         R"({"content":[],"title":{"main_title":"m","sub_title":"s"}})"},
        {"VideoSnapshot", make<VideoSnapshot>, "{}", true, "{}"},
        {"VideoSource", make<VideoSource>, "{}", true, "{}"},
        {"VideoSource", make<VideoSource>, R"({"width_in_pixel":"720"})", false, R"({"width_in_pixel":0})"},
        {"VideoSource", make<VideoSource>, R"({"id":7})", false, R"({"id":""})"},
        {"VideoSource", make<VideoSource>, R"({"id":"7","url":"u"})", true, R"({"id":"7"})"},
    });

    Qabot card;
    ASSERT_TRUE(card.fromJson(parse(qabot + R"("PARAGRAPH","image_type":"FULL"})")));
    EXPECT_EQ(QabotType{1}, card.type);
    EXPECT_EQ(DisplayMode{1}, card.image_type.value());
    testing::expectUnset(QabotParagraph(), R"({"title":null})", "title");

    // A paragraph without its title fails only its own toJson: the card is written, cut after that title.
    card.paragraphs.emplace(std::make_shared<QabotParagraphs>());
    card.paragraphs.value()->paragraphs.push_back(std::make_shared<QabotParagraph>());
    testing::LogCapture logs(Logger::WARN_LEVEL);
    EXPECT_EQ(R"({"image_type":"FULL","paragraphs":{"paragraphs":[{"title":null}],"type":"PARAGRAPH"},)"
              R"("title":{"main_title":"m","sub_title":"s"},"type":"PARAGRAPH"})",
              render(card));
    EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "Template", "toJson: title not set!"));
}

TEST(ReferenceCardsTest, PersonCards) {
    const std::string cineaste = R"({"name":"n","id":"c","avatar":)" + kImage + "}";
    expectCards({
        {"PersonSearchList", R"({"hit_level":"HOT_RECOMMEND","hits":8589934592,"cineastes":[]})", true,
         R"({"cineastes":[],"hit_level":"HOT_RECOMMEND","hits":8589934592})"},
        {"PersonSearchList", R"({"hit_level":"EXACT","hits":1,"cineastes":[]})", true,
         R"({"cineastes":[],"hit_level":"ACCURATE","hits":1})"},
        {"PersonSearchList", R"({"hits":1,"cineastes":[]})", false,
         R"({"cineastes":[],"hit_level":"ACCURATE","hits":0})"},
        {"PersonDisambiguation", R"({"hits":8589934592,"candidates":[]})", false,
         R"({"candidates":[],"hits":0})"},
        {"PersonDisambiguation", R"({"hits":2,"candidates":[{"cineaste":)" + cineaste + R"(,"tags":[]}]})",
         true,
         R"({"candidates":[{"cineaste":{"avatar":{"description":"","sources":[]},"id":"c","name":"n"},"tags":[]}],)"
         R"("hits":2})"},
        {"PersonDisambiguation", R"({"hits":2,"candidates":[{"cineaste":)" + cineaste + "}]}", false,
         R"({"candidates":[],"hits":2})"},
        {"PersonDisambiguation",
         R"({"hits":2,"candidates":[{"cineaste":)" + cineaste +
             R"(,"tags":[{"text":"t","slot":{"attribute":"a","value":"v"}}]}]})",
         true,
         R"({"candidates":[{"cineaste":{"avatar":{"description":"","sources":[]},"id":"c","name":"n"},)"
         R"("tags":[{"slot":{"attribute":"a","value":"v"},"text":"t"}]}],"hits":2})"},
    });

    expectNestedCases({
        {"Cineaste", make<Cineaste>, R"({"name":"n","id":"c"})", false,
         R"({"avatar":null,"id":"c","name":"n"})", "avatar"},
        {"Cineaste", make<Cineaste>, cineaste, true,
         R"({"avatar":{"description":"","sources":[]},"id":"c","name":"n"})"},
        {"Cineaste", make<Cineaste>, R"({"name":"n","id":3})", false, R"({"avatar":null,"id":"","name":"n"})",
         "avatar"},
    });
    testing::expectUnset(PersonDetail(), R"({"cineaste":null})", "cineaste");

    PersonSearchList list;
    ASSERT_TRUE(list.fromJson(parse(R"({"hit_level":"HOT_RECOMMEND","hits":8589934592,"cineastes":[]})")));
    EXPECT_EQ(HitLevel{5}, list.hit_level);
    EXPECT_EQ(8589934592, list.hits);
}

TEST(ReferenceCardsTest, LanguageCards) {
    expectCards({
        {"Translation", R"({"src_text":"a","dest_text":"b","type":"MACHINE"})", true,
         R"({"dest_text":"b","src_text":"a","type":"MACHINE"})"},
        {"Translation", R"({"src_text":"a","dest_text":"b","type":"HUMAN"})", true,
         R"({"dest_text":"b","src_text":"a","type":"DICTIONARY"})"},
        {"Translation", R"({"src_text":"a","dest_text":"b","type":1})", false,
         R"({"dest_text":"b","src_text":"a","type":"DICTIONARY"})"},
        {"Translation", R"({"src_text":"a","dest_text":"b"})", true, R"({"dest_text":"b","src_text":"a"})"},
        {"Translation", R"({"src_text":"a","dest_text":"b","machine":{"trans_text":"c"}})", false,
         R"({"dest_text":"b","machine":null,"src_text":"a"})"},
        {"Translation",
         R"({"src_text":"a","dest_text":"b","dictionary":{"word_simple":{"trans_text":"c","trans_text_audio_url":"u"},)"
         R"("part_simple":{"word":"w","word_tags":["CET4"]},"word_detail":{"parts":{"word":"w"}}}})",
         true,
         R"({"dest_text":"b","dictionary":{"part_simple":{"word":"w","word_tags":["CET4"]},)"
         R"("word_detail":{"parts":{"word":"w"}},"word_simple":{"trans_text":"c","trans_text_audio_url":"u"}},)"
         R"("src_text":"a"})"},
        {"ForeignDictionary", R"({"description":"d"})", true, R"({"description":"d"})"},
        {"ForeignDictionary", R"({"description":"d","word_translations":[]})", true,
         R"({"description":"d","word_translations":[]})"},
        {"ForeignDictionary", R"({"description":"d","word_translations":[{"word":{"word_name":"w"}},{}]})",
         false, R"({"description":"d","word_translations":[]})"},
        {"WordsInfo", R"({"words":{"text":[],"pronunciation":[]},"skill_icon":)" + kImage + "}", false,
         R"({"full_screen":null,"words":{"pronunciation":[],"text":[]}})", "full_screen"},
        {"WordsInfo",
         R"({"words":{"text":[],"pronunciation":[]},"skill_icon":)" + kImage +
             R"(,"display":{"full_screen":{}}})",
         false, R"({"full_screen":null,"words":{"pronunciation":[],"text":[]}})", "full_screen"},
        {"WordsInfo",
         R"({"words":{"text":["w"],"pronunciation":[]},"full_screen":{},"skill_icon":)" + kImage + "}", true,
         R"({"full_screen":{},"skill_icon":{"description":"","sources":[]},"words":{"pronunciation":[],"text":["w"]}})"},
    });

    expectNestedCases({
        {"DictionaryTranslation", make<DictionaryTranslation>, "{}", true, "{}"},
        {"Words", make<Words>, R"({"text":["w"],"pronunciation":[]})", true,
         R"({"pronunciation":[],"text":["w"]})"},
        {"Words", make<Words>, R"({"text":["w"],"pronunciation":[],"image":)" + kImage + "}", false,
         R"({"image":[],"pronunciation":[],"text":["w"]})"},
        {"Words", make<Words>, R"({"text":["w"],"pronunciation":[],"property":[{"k":"a","v":"b"}]})", true,
         R"({"pronunciation":[],"property":[{"k":"a","v":"b"}],"text":["w"]})"},
        {"ForeignDictionaryWordTranslations", make<ForeignDictionaryWordTranslations>,
         R"({"word":{"word_name":"w"},"example_sentence":[]})", false,
         R"({"example_sentence":null,"word":{"word_name":"w"}})"},
        {"ForeignDictionaryWordTranslations", make<ForeignDictionaryWordTranslations>,
         R"({"word":{"word_name":"w"},"example_sentence":{"example_sentence_title":"t","sentences":[]}})",
         true,
         R"({"example_sentence":{"example_sentence_title":"t","sentences":[]},"word":{"word_name":"w"}})"},
    });
    testing::expectUnset(WordsInfo(), R"({"words":null})", "words");
    testing::expectUnset(ForeignDictionaryWordTranslations(), R"({"word":null})", "word");

    Translation translation;
    ASSERT_TRUE(translation.fromJson(parse(R"({"src_text":"a","dest_text":"b","type":"MACHINE"})")));
    EXPECT_EQ(TranslationType{1}, translation.type.value());
}

}  // namespace
}  // namespace yelm::Template
