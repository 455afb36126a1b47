/*
 * Checks how the FullScreenTemplate payloads read JSON and write it back. Registered classes go
 * through testing::expectRows by name; finer cases, nested types included, go through
 * expectObjects as tables of input, read result and written text. Such a case writes the object
 * even after a failed read, which pins down what a partial read leaves behind. Expected texts have
 * their keys in alphabetical order, whatever order the input or fields() uses. A few typed checks
 * cover stored values that the text does not show, such as enum ordinals.
 */
#include "yelm/spec/FullScreenTemplate/FullScreenTemplatePayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FullScreenTemplate/DialoguePages.h"
#include "yelm/spec/FullScreenTemplate/DictionaryPages.h"
#include "yelm/spec/FullScreenTemplate/WeatherFragment.h"
#include "yelm/spec/Template/WeatherCards.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::FullScreenTemplate {
namespace {

using testing::LogCapture;
using testing::parse;
using testing::render;

// Gives every class the same plain function pointer type, so one table can mix classes; the
// shared_ptr<T> converts to shared_ptr<Payload> on return. Each call makes a new object, so no
// case sees members set by another.
template <class T>
std::shared_ptr<Payload> make() {
    return std::make_shared<T>();
}

// One object read from input, then written back; toJson fails at unsetKey with its one "not set!" line, or
// succeeds without any line.
struct ObjectCase {
    const char* name;
    std::shared_ptr<Payload> (*make)();
    std::string input;
    // The result of fromJson alone. False does not imply that writing fails: a Message without its
    // avatar is refused, yet it writes "avatar":"" without an error.
    bool ok;
    std::string written;
    // Left out where the write must succeed. It is named only where a required object pointer is
    // still null when toJson reaches it.
    const char* unsetKey = nullptr;
};

void expectObjects(const std::vector<ObjectCase>& cases) {
    for (const ObjectCase& c : cases) {
        // The inner parentheses make " " + c.input a std::string first; without them the
        // expression would start by adding two char pointers, which does not compile.
        SCOPED_TRACE(c.name + (" " + c.input));
        std::shared_ptr<Payload> object = c.make();
        // One capture spans both the read and the write of a case, and a new one starts with the
        // next case, so the counts below never include lines of an earlier row.
        LogCapture logs(Logger::WARN_LEVEL);
        EXPECT_EQ(c.ok, object->fromJson(parse(c.input)));
        // Holds for refused input too: a failed read logs nothing at warning level or above, and
        // the return value is the only sign of it.
        EXPECT_EQ(0u, logs.size());
        // The second argument is the expected outcome of the write. It depends on unsetKey and not
        // on c.ok, because a refused object can still be writable.
        EXPECT_EQ(c.written, render(*object, c.unsetKey == nullptr));
        if (c.unsetKey == nullptr) {
            EXPECT_EQ(0u, logs.size());
        } else {
            // The total and the matching count are both one, so the expected error is the only
            // line: the writer reports the first unset object and does not go on to report others.
            EXPECT_EQ(1u, logs.size());
            EXPECT_EQ(1, logs.count(Logger::ERROR_LEVEL, "FullScreenTemplate",
                                    std::string("toJson: ") + c.unsetKey + " not set!"));
        }
    }
}

// These fragments have their keys in alphabetical order, so the same text can be pasted into an
// input and into the expected output.
constexpr char kTitle[] = R"({"main_title":"m","sub_title":"s"})";
constexpr char kIcon[] = R"({"description":"i","sources":[{"url":"u"}]})";
constexpr char kDay[] = R"({"date":"2024-05-01","location":"here"})";

// The rows name the same five classes as createPayloadByName. Each text has to come back
// unchanged, so its keys are sorted at every level. The instructions field is an array in
// RecipeListItem and an object in Suite because it holds raw JSON and not a typed list.
TEST(FullScreenTemplatePayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"Dialogue", 'I',
             R"({"data":{"background":{"dark_mode":true},"background_image":"bg","messages":[)"
             R"({"animation":{"audio":"a","duration":20,"name":"n","text":"t","url":"u","version":2},)"
             R"("avatar":"av","emoji":{"url":"e"},"image":{"url":"i"},)"
             R"("tts":{"display_text":"d","length":3,"text":"t","url":"u"},"type":"EMOJI"},)"
             R"({"avatar":"b","type":"TTS"}],"open_mic":true,"query":"q"},)"
             R"("task":{"icon":{"description":"","sources":[]},"id":"t","load_type":"APPEND","name":"n"}})"},
            {"Dictionaries", 'I',
             R"({"dictionaries":[{"audio_infos":[{"text":"t","url":"u"}],)"
             R"("homophones":[{"color":255,"font_size":12,"id":"h","text":"x"}],"id":"d1","name":"n",)"
             R"("properties":[{"h5_items":[{"text":"w"}],"h5_items_type":"SENTENCE",)"
             R"("multi_properties":[{"text":"t","title":"s"}],"text":"t","title":"p"}],)"
             R"("simple_properties":[{"h5_items_type":"WORDS","text":"t","title":"s"}],"type":"WORD",)"
             R"("words":[{"image":{"description":"","sources":[]},"pinyin":"py","text":"w"}]}]})"},
            {"RecipeListItem", 'I',
             R"({"instructions":[{"header":{"name":"Speak"}},{"payload":{}}],)"
             R"("recipe_detail":{"cookTime":"20m","cuisine":"c","difficult":"easy","img_url":"i",)"
             R"("material":"m","name":"n","practice":"p","practice_list":["a","b"],)"
             R"("recipeSuggest":[{"image":{"url":"u"},"launcher":{"url":"l"},"name":"s"}],"skill":"k"}})"},
            {"Suite", 'I',
             R"({"full_screen":{"task":"t"},"instructions":{"a":1},)"
             R"("skill_icon":{"description":"d","sources":[]},"ui_type":"SCENE"})"},
            {"TranslationDialog", 'I',
             R"({"dest_language":"en","dest_text":"hello","dest_text_audio_url":"u","show_dic_btn":false,)"
             R"("src_language":"zh","src_text":"ni hao","synonym_words":["hi"]})"},
        });

    // Types that occur only inside other payloads must not be creatable by name. The pointer is
    // shared by all five lookups, so the single null check after the loop shows that none of them
    // left an object in it.
    std::shared_ptr<Payload> payload;
    for (const char* nested : {"Dialog", "Message", "WeatherFragmentData", "H5Dictionary", "WordDetail"}) {
        EXPECT_FALSE(createPayload(NAMESPACE, nested, payload)) << nested;
    }
    EXPECT_EQ(nullptr, payload);
}

// Each kind of bad value leaves its own trace. A nested object that fails, like "image":{} without
// its url, leaves the Optional set to a null pointer, which writes null without an error. A
// missing required string writes "", as avatar does for {"type":"EMOJI"}. Null for an Optional
// counts as absent, so "query":null writes no key, while "open_mic":"yes" is refused and leaves
// false.
TEST(FullScreenTemplatePayloadsTest, DialoguePages) {
    const std::string icon = kIcon;
    // In Animation, version 1.5 is refused and leaves 0, while duration keeps 4294967296, which is
    // 2^32 and would not fit in 32 bits. Recipe keys are matched exactly: cookTime and
    // recipeSuggest are read, cook_time and recipe_suggest are ignored as unknown. The Suite case
    // with "instructions":0 fails only because ui_type is missing; the 0 itself is accepted and
    // kept.
    expectObjects({
        // An unknown bubble type reads as the first literal.
        {"Message", make<Message>, R"({"type":"VIDEO","avatar":"a"})", true,
         R"({"avatar":"a","type":"TTS"})"},
        {"Message", make<Message>, R"({"type":"IMAGE","avatar":"a","image":{}})", false,
         R"({"avatar":"a","image":null,"type":"IMAGE"})"},
        {"Message", make<Message>, R"({"type":"EMOJI"})", false, R"({"avatar":"","type":"EMOJI"})"},
        {"Emoji", make<Emoji>, R"({"url":"e","speed":1})", true, R"({"url":"e"})"},
        {"Image", make<Image>, R"({"url":7})", false, R"({"url":""})"},
        {"Animation", make<Animation>, R"({"url":"u","audio":"a","text":"t","version":1.5})", false,
         R"({"audio":"a","text":"t","url":"u","version":0})"},
        {"Animation", make<Animation>, R"({"url":"u","audio":"a","text":"t","duration":4294967296})", true,
         R"({"audio":"a","duration":4294967296,"text":"t","url":"u"})"},
        {"Dialog", make<Dialog>, R"({"messages":[]})", true, R"({"messages":[]})"},
        {"Dialog", make<Dialog>, R"({"query":"q"})", false, R"({"messages":[]})"},
        {"Dialog", make<Dialog>, R"({"messages":[],"query":null,"open_mic":"yes"})", false,
         R"({"messages":[],"open_mic":false})"},
        // One bad bubble empties the whole list.
        {"Dialog", make<Dialog>, R"({"messages":[{"type":"TTS","avatar":"a"},{"type":"TTS"}]})", false,
         R"({"messages":[]})"},
        {"Suite", make<Suite>, R"({"instructions":[],"skill_icon":)" + icon + R"(,"ui_type":"VIDEO"})", true,
         R"({"instructions":[],"skill_icon":)" + icon + R"(,"ui_type":"SCENE"})"},
        {"Suite", make<Suite>, R"({"instructions":[],"skill_icon":)" + icon + R"(,"ui_type":1})", false,
         R"({"instructions":[],"skill_icon":)" + icon + R"(,"ui_type":"SCENE"})"},
        {"Suite", make<Suite>, R"({"instructions":0,"skill_icon":)" + icon + R"(})", false,
         R"({"instructions":0,"skill_icon":)" + icon + R"(,"ui_type":"SCENE"})"},
        // "instructions" is read first: missing or null fails before the icon is read.
        {"Suite", make<Suite>, R"({"skill_icon":)" + icon + R"(,"ui_type":"SCENE"})", false,
         R"({"instructions":null,"skill_icon":null})", "skill_icon"},
        {"Suite", make<Suite>, R"({"instructions":null,"skill_icon":)" + icon + R"(,"ui_type":"SCENE"})",
         false, R"({"instructions":null,"skill_icon":null})", "skill_icon"},
        {"RecipeListItem", make<RecipeListItem>, R"({"recipe_detail":{"name":"n"}})", false,
         R"({"instructions":null,"recipe_detail":{"name":"n"}})"},
        {"RecipeListItem", make<RecipeListItem>, R"({"recipe_detail":{"name":"n"},"instructions":false})",
         true, R"({"instructions":false,"recipe_detail":{"name":"n"}})"},
        {"RecipeDetail", make<RecipeDetail>, R"({"name":"n","cook_time":"5m","recipe_suggest":[]})", true,
         R"({"name":"n"})"},
        {"RecipeDetail", make<RecipeDetail>, R"({"name":"n","cookTime":"5m","recipeSuggest":[]})", true,
         R"({"cookTime":"5m","name":"n","recipeSuggest":[]})"},
        {"RecipeDetail", make<RecipeDetail>, R"({"name":"n","practice_list":["a",1]})", false,
         R"({"name":"n","practice_list":[]})"},
    });
}

// Writing stops at the first required object that is null: its key is written as null and the
// fields after it are left out. WeatherAlert lists title before detail, so the output is
// {"title":null} although the input had a detail.
TEST(FullScreenTemplatePayloadsTest, RequiredObjectsNotSet) {
    // RecipeSuggest shows the order: without a launcher the output has no image key at all, and
    // with "launcher":{} the writer gets one field further and fails at image. A null in an
    // Optional is no error, so Dialogue with "task":{} is refused on reading but still writes
    // "task":null. Raw JSON does not count as unset either: an empty Suite writes
    // "instructions":null and fails only at skill_icon.
    expectObjects({
        {"Dialogue", make<Dialogue>, "{}", false, R"({"data":null})", "data"},
        {"Dialogue", make<Dialogue>, R"({"data":{"messages":[]},"task":{}})", false,
         R"({"data":{"messages":[]},"task":null})"},
        {"RecipeListItem", make<RecipeListItem>, R"({"instructions":[]})", false, R"({"recipe_detail":null})",
         "recipe_detail"},
        {"RecipeSuggest", make<RecipeSuggest>, R"({"name":"s"})", false, R"({"launcher":null,"name":"s"})",
         "launcher"},
        {"RecipeSuggest", make<RecipeSuggest>, R"({"name":"s","launcher":{}})", false,
         R"({"image":null,"launcher":{},"name":"s"})", "image"},
        {"Suite", make<Suite>, "{}", false, R"({"instructions":null,"skill_icon":null})", "skill_icon"},
        {"WeatherAlert", make<WeatherAlert>, R"({"detail":"d"})", false, R"({"title":null})", "title"},
    });
}

TEST(FullScreenTemplatePayloadsTest, WeatherFragments) {
    const std::string title = kTitle;
    const std::string icon = kIcon;
    const std::string day = kDay;
    // Sets all eight fields of the fragment, with sorted keys at every level, so the one string is
    // both input and expected output. The offset of -2 shows that the field is signed.
    const std::string full = R"({"alerts":[{"detail":"d","icon":)" + icon + R"(,"title":)" + title +
                             R"(}],"indices":[{"detail":"x","title":)" + title +
                             R"(}],"launcher":{"url":"l"},)" + R"("multi_weather_items":[)" + day + "," +
                             day + R"(],"offset":-2,)" + R"("single_day_weather":)" + day + R"(,"title":)" +
                             title + R"(,"type":"ALERTS"})";
    // The type is required and read first, so {"offset":7} fails before the offset is reached and
    // writes only the default type, DAY. An unknown type such as NIGHT also gives DAY, but that
    // read succeeds. In the WEEKEND case the second item {} is refused, and the valid first item
    // is dropped with it. WeatherIndex has only Optional members, so {} is a complete object.
    expectObjects({
        {"WeatherFragmentData", make<WeatherFragmentData>, full, true, full},
        {"WeatherFragmentData", make<WeatherFragmentData>, R"({"type":"INDICES"})", true,
         R"({"type":"INDICES"})"},
        {"WeatherFragmentData", make<WeatherFragmentData>, R"({"type":"NIGHT","offset":null})", true,
         R"({"type":"DAY"})"},
        {"WeatherFragmentData", make<WeatherFragmentData>, R"({"offset":7})", false, R"({"type":"DAY"})"},
        // A weather item without its location is refused, and the fragment with it.
        {"WeatherFragmentData", make<WeatherFragmentData>,
         R"({"type":"DAY","single_day_weather":{"date":"d"}})", false,
         R"({"single_day_weather":null,"type":"DAY"})"},
        {"WeatherFragmentData", make<WeatherFragmentData>,
         R"({"type":"WEEKEND","multi_weather_items":[)" + day + R"(,{}]})", false,
         R"({"multi_weather_items":[],"type":"WEEKEND"})"},
        {"WeatherIndex", make<WeatherIndex>, "{}", true, "{}"},
    });

    // Reads into the concrete struct, since the stored enum value and hasValue() cannot be reached
    // through Payload. An INDICES fragment that carries single_day_weather is accepted: reading
    // does not check that the parts match the type.
    WeatherFragmentData fragment;
    ASSERT_TRUE(fragment.fromJson(parse(R"({"type":"INDICES","single_day_weather":)" + day + "}")));
    // Ordinals count from zero in the order of the literals, so INDICES, the eighth, is 7.
    EXPECT_EQ(WeatherFragmentType{7}, fragment.type);
    ASSERT_TRUE(fragment.single_day_weather.hasValue());
    EXPECT_EQ("here", fragment.single_day_weather.value()->location);
    EXPECT_FALSE(fragment.title.hasValue());
}

TEST(FullScreenTemplatePayloadsTest, DictionaryPages) {
    // The sorted tail that follows audio_infos in the expected output. It is a char array, so the
    // uses below start from a std::string to make + concatenate.
    constexpr char kLists[] = R"("name":"n","properties":[],"simple_properties":[],"words":[])";
    // The first two cases differ only in audio_infos: leaving it out fails the read, yet both
    // write "audio_infos":[] because a required list starts empty. Enum strings are
    // case-sensitive, so "american" reads as UNKNOWN. In WordDetail, parts is a single object, so
    // [] is refused and leaves null, while "antonym":[{}] is fine because an element has no
    // required member. For word_tags a bare string is not taken as a list of one.
    expectObjects({
        {"H5Dictionary", make<H5Dictionary>,
         R"({"name":"n","words":[],"simple_properties":[],"properties":[]})", false,
         std::string(R"({"audio_infos":[],)") + kLists + "}"},
        {"H5Dictionary", make<H5Dictionary>,
         R"({"name":"n","words":[],"audio_infos":[],"simple_properties":[],"properties":[]})", true,
         std::string(R"({"audio_infos":[],)") + kLists + "}"},
        {"H5Dictionary", make<H5Dictionary>,
         R"({"name":"n","words":[],"audio_infos":[],"simple_properties":[],"properties":[],"type":"SENTENCE"})",
         true,
         R"({"audio_infos":[],"name":"n","properties":[],"simple_properties":[],"type":"PHRASE","words":[]})"},
        {"H5Dictionary", make<H5Dictionary>,
         R"({"name":"n","words":[{"pinyin":"p"}],"audio_infos":[],"simple_properties":[],"properties":[]})",
         false, R"({"audio_infos":[],"name":"n","properties":[],"simple_properties":[],"words":[]})"},
        {"PhoneticSymbol", make<PhoneticSymbol>, R"({"ph_type":"AMERICAN"})", true,
         R"({"ph_type":"AMERICAN"})"},
        {"PhoneticSymbol", make<PhoneticSymbol>, R"({"ph_type":"american"})", true,
         R"({"ph_type":"UNKNOWN"})"},
        {"DictionaryProperty", make<DictionaryProperty>,
         R"({"title":"t","text":"x","h5_items_type":"WORDS","multi_properties":[{"title":"a","text":"b",)"
         R"("multi_properties":5}]})",
         true,
         R"({"h5_items_type":"WORDS","multi_properties":[{"text":"b","title":"a"}],"text":"x","title":"t"})"},
        {"H5WordItem", make<H5WordItem>, R"({"text":"t","color":4294967295})", false,
         R"({"color":0,"text":"t"})"},
        {"WordDetail", make<WordDetail>, R"({"parts":[]})", false, R"({"parts":null})"},
        {"WordDetail", make<WordDetail>, R"({"parts":{"word":"w"},"synonym":[],"antonym":[{}]})", true,
         R"({"antonym":[{}],"parts":{"word":"w"},"synonym":[]})"},
        {"PartSimple", make<PartSimple>, R"({"word":"w","word_tags":"CET4"})", false,
         R"({"word":"w","word_tags":[]})"},
        {"TranslationDialog", make<TranslationDialog>,
         R"({"src_language":"zh","src_text":"s","dest_language":"en","dest_text":"d",)"
         R"("dest_text_audio_url":"u","show_dic_btn":"true"})",
         false,
         R"({"dest_language":"en","dest_text":"d","dest_text_audio_url":"u","show_dic_btn":false,)"
         R"("src_language":"zh","src_text":"s"})"},
    });

    // Pins the ordinals behind the literals: AMERICAN is the third phonetic type, so 2, and WORDS
    // is the first items type, so 0. Inserting a literal ahead of them would break these lines
    // while the text cases above still passed.
    PhoneticSymbol symbol;
    ASSERT_TRUE(symbol.fromJson(parse(R"({"ph_type":"AMERICAN"})")));
    EXPECT_EQ(PhoneticType{2}, symbol.ph_type.value());
    DictionaryProperty property;
    ASSERT_TRUE(property.fromJson(parse(R"({"title":"t","text":"x","h5_items_type":"WORDS"})")));
    EXPECT_EQ(H5ItemsType{0}, property.h5_items_type.value());
}

// Each list has to match its enum's literals in order, because the position of a literal is its
// value.
TEST(FullScreenTemplatePayloadsTest, Converters) {
    testing::expectLiterals<MessageType>({"TTS", "IMAGE", "ANIMATION", "EMOJI"});
    testing::expectLiterals<UIType>({"SCENE"});
    testing::expectLiterals<WeatherFragmentType>({"DAY", "FORECAST_DAILY", "CURRENT_HORIZONTAL",
                                                  "CURRENT_VERTICAL", "WEEKEND", "FORECAST_HOURLY", "ALERTS",
                                                  "INDICES"});
    testing::expectLiterals<H5ItemsType>({"WORDS", "SENTENCE"});
    testing::expectLiterals<DictionaryType>({"PHRASE", "WORD_SIMPLE", "WORD"});
    testing::expectLiterals<PhoneticType>({"UNKNOWN", "BRITISH", "AMERICAN"});
    // Both directions use the zero-based position: 3 gives EMOJI, the fourth message type, and
    // INDICES gives 7.
    EXPECT_EQ("EMOJI", messageTypeToString(MessageType{3}));
    EXPECT_EQ(WeatherFragmentType{7}, weatherFragmentTypeFromString("INDICES"));
    // The converter itself falls back to the first literal, so an unknown string gives 0, PHRASE,
    // and no error.
    EXPECT_EQ(DictionaryType{0}, dictionaryTypeFromString("SENTENCE"));
    EXPECT_EQ(UIType{0}, uiTypeFromString("SCENE"));
    // The full name is the namespace and the class name given to YELM_PAYLOAD_NAMES, joined by a
    // dot.
    EXPECT_EQ("FullScreenTemplate.TranslationDialog", TranslationDialog::FULL_NAME);
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(FullScreenTemplateWidthsTest, NumberFieldsKeepTheirWidth) {
    // These types have no registry name, so each row brings its own factory, qualified because the
    // local make would be found otherwise. The type and text keys are there because the fragment
    // and the word item cannot be read without them.
    testing::expectNestedRows({
        {"WeatherFragmentData", testing::make<WeatherFragmentData>, R"({"offset":7,"type":"DAY"})"},
        {"H5WordItem", testing::make<H5WordItem>, R"({"color":7,"font_size":7,"text":""})"},
        {"TTS", testing::make<TTS>, R"({"length":7})"},
    });
}

}  // namespace
}  // namespace yelm::FullScreenTemplate
