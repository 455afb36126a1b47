// The music, play-info, spoken-text, video, picture, station and weather cards.
#include <gtest/gtest.h>

#include <string>

#include "yelm/spec/Template/MediaCards.h"
#include "yelm/spec/Template/MusicCards.h"
#include "yelm/spec/Template/TemplateTesting.h"
#include "yelm/spec/Template/WeatherCards.h"
#include "yelm/spec/Template/WeatherV2.h"

namespace yelm::Template {
namespace {

using testing::expectCards;
using testing::expectNestedCases;
using testing::make;
using testing::parse;
using testing::render;

// An image with both keys present and empty, which is accepted wherever a case needs a picture.
// The keys stand in alphabetical order, as in written output, so the same text serves as input and
// as expected result.
const std::string kImage = R"({"description":"","sources":[]})";
const std::string kTitle = R"({"main_title":"m","sub_title":"s"})";

// Each row gives a type name, the JSON to read, whether reading succeeds and the JSON written
// afterwards. The written text is compared for refused input too, so the rows also fix what a
// half-read object keeps. An extra last string names the required object that is still null, which
// is where writing stops.
TEST(MediaCardsTest, Music) {
    // An unlisted name such as "ALBUM_SEARCH" is accepted and becomes the first name in the enum's
    // list, here "SONG_SEARCH". In the last row the group entry is refused for its missing
    // provider, before the text in "auto_play_len" matters, and the whole group comes back empty.
    expectCards({
        {"Music", R"({"group":[]})", true, R"({"group":[]})"},
        {"Music", R"({"group":[],"query_type":"ARTIST_SEARCH"})", true,
         R"({"group":[],"query_type":"ARTIST_SEARCH"})"},
        {"Music", R"({"group":[],"query_type":"ALBUM_SEARCH"})", true,
         R"({"group":[],"query_type":"SONG_SEARCH"})"},
        {"Music", R"({"group":[{"auto_play_len":"2"}]})", false, R"({"group":[]})"},
    });

    // The closing brace is left off so that a case can append more keys before ending the object.
    const std::string song =
        R"({"audio_id":"a","audio_name":"n","artist_name":"r","artist_id":3,"album_name":"l",)"
        R"("album_id":"b","cover":)" +
        kImage + R"(,"controls":[])";
    // Reading follows the order of fields() and stops at the first refusal. With "artist_id" given
    // as the text "3", the three names before it are kept, artist_id stays 0 and the later fields
    // keep their defaults. The null cover then ends the writing, which is why "controls" is
    // missing from that output but present as [] once a cover was read.
    expectNestedCases({
        {"AudioInfo", make<AudioInfo>, song + "}", true,
         R"({"album_id":"b","album_name":"l","artist_id":3,"artist_name":"r","audio_id":"a","audio_name":"n",)"
         R"("controls":[],"cover":{"description":"","sources":[]}})"},
        {"AudioInfo", make<AudioInfo>,
         R"({"audio_id":"a","audio_name":"n","artist_name":"r","artist_id":"3"})", false,
         R"({"album_id":"","album_name":"","artist_id":0,"artist_name":"r","audio_id":"a","audio_name":"n",)"
         R"("cover":null})",
         "cover"},
        {"AudioInfo", make<AudioInfo>,
         R"({"audio_id":"a","audio_name":"n","artist_name":"r","artist_id":3,"album_name":"l","album_id":4})",
         false,
         R"({"album_id":"","album_name":"l","artist_id":3,"artist_name":"r","audio_id":"a","audio_name":"n",)"
         R"("cover":null})",
         "cover"},
        // "controls" comes after the optional "lyric_url" and "launcher", which are read first.
        {"AudioInfo", make<AudioInfo>,
         R"({"audio_id":"a","audio_name":"n","artist_name":"r","artist_id":3,"album_name":"l","album_id":"b",)"
         R"("cover":)" +
             kImage + R"(,"lyric_url":"u"})",
         false,
         R"({"album_id":"b","album_name":"l","artist_id":3,"artist_name":"r","audio_id":"a","audio_name":"n",)"
         R"("controls":[],"cover":{"description":"","sources":[]},"lyric_url":"u"})"},
        {"AudioProvider", make<AudioProvider>, R"({"name":"p"})", false, R"({"logo":null,"name":"p"})",
         "logo"},
        {"PlayInfoItemProvider", make<PlayInfoItemProvider>, R"({"name":"p"})", true, R"({"name":"p"})"},
        {"DisplayControl", make<DisplayControl>, "{}", true, "{}"},
        {"DisplayControl", make<DisplayControl>, R"({"type":"DISAPPEAR_BY_TTS_FINISHED"})", true,
         R"({"type":"DISAPPEAR_BY_TTS_FINISHED"})"},
    });
    // Provider is the first field of MusicEntity, so a default object writes that null and nothing
    // after it, not even auto_play_len.
    testing::expectUnset(MusicEntity(), R"({"provider":null})", "provider");

    // The rows above compare names only. Checking the number as well catches a change in the order
    // of the enum's name list, since reading and writing would still agree with each other.
    DisplayControl control;
    ASSERT_TRUE(control.fromJson(parse(R"({"type":"DISAPPEAR_BY_TTS_FINISHED"})")));
    EXPECT_EQ(DisplayControlType{1}, control.type.value());
}

TEST(MediaCardsTest, PlayInfo) {
    // An open object again: each use adds its own keys and the closing brace.
    const std::string item = R"({"audio_id":"a","controls":["PAUSE"],"title":)" + kTitle;
    // A refusal travels outwards. The stream with only a "url" is refused, which refuses its item,
    // which empties "items" and fails the card. The last row supplies the other stream keys and
    // the same item passes. The third row shows three unlisted enum names all turning into
    // "UNKNOWN" without failing the card.
    expectCards({
        {"PlayInfo", R"({"items":[]})", true, R"({"items":[]})"},
        {"PlayInfo",
         R"({"items":[],"play_behavior":"APPEND","type":"VOICE_NEWS","display_type":"DETAIL_TITLE_CENTER"})",
         true,
         R"({"display_type":"DETAIL_TITLE_CENTER","items":[],"play_behavior":"APPEND","type":"VOICE_NEWS"})"},
        {"PlayInfo", R"({"items":[],"play_behavior":"PREPEND","type":"RADIO","display_type":"GRID"})", true,
         R"({"display_type":"UNKNOWN","items":[],"play_behavior":"UNKNOWN","type":"UNKNOWN"})"},
        {"PlayInfo", R"({"items":[)" + item + R"(,"audio_type":"JOKE","mv_stream":{"url":"v"}}]})", false,
         R"({"items":[]})"},
        {"PlayInfo",
         R"({"items":[)" + item +
             R"(,"audio_type":"JOKE","mv_stream":{"url":"v","authentication":true,"offset_in_ms":0,)"
             R"("duration_in_ms":9}}]})",
         true,
         R"({"items":[{"audio_id":"a","audio_type":"JOKE","controls":["PAUSE"],)"
         R"("mv_stream":{"authentication":true,"duration_in_ms":9,"offset_in_ms":0,"url":"v"},)"
         R"("title":{"main_title":"m","sub_title":"s"}}]})"},
    });

    // A refused optional number is left set with the value 0, so "duration_in_ms":"100" is written
    // back as 0 instead of being dropped. A field that has a value is therefore no proof that the
    // input was good; the result of fromJson must be checked.
    expectNestedCases({
        {"PlayInfoItem", make<PlayInfoItem>, R"({"audio_id":"a","controls":[]})", false,
         R"({"audio_id":"a","controls":[],"title":null})", "title"},
        {"PlayInfoItem", make<PlayInfoItem>, item + R"(,"duration_in_ms":"100"})", false,
         R"({"audio_id":"a","controls":["PAUSE"],"duration_in_ms":0,"title":{"main_title":"m","sub_title":"s"}})"},
    });

    PlayInfo card;
    ASSERT_TRUE(card.fromJson(parse(R"({"items":[)" + item +
                                    R"(,"audio_type":"JOKE"}],"type":"VOICE_NEWS",)"
                                    R"("display_type":"DETAIL_TITLE_CENTER"})")));
    EXPECT_EQ(Common::AudioType{8}, card.items[0]->audio_type.value());
    // Counting from zero, "VOICE_NEWS" is entry 5 of its list, and "DETAIL_TITLE_CENTER" below is
    // entry 4 of its own.
    EXPECT_EQ(PlayInfoType{5}, card.type.value());
    EXPECT_EQ(PlayInfoDisplayType{4}, card.display_type.value());
}

TEST(MediaCardsTest, SpokenTextsAndStations) {
    // The station rows differ only in "payment": without it the item is refused and the list is
    // emptied, while an explicit false is accepted. A missing bool is thus not read as false. An
    // optional text field given an object, as with the station title, fails the card and is left
    // as an empty string.
    expectCards({
        {"PlayTTS", R"({"items":[{"album_id":"a"}],"skill_icon":)" + kImage + "}", true,
         R"({"items":[{"album_id":"a"}],"skill_icon":{"description":"","sources":[]}})"},
        {"PlayTTS", R"({"items":[{"album_id":"a","texts":[{"title":)" + kTitle + "}]}]}", false,
         R"({"items":[],"skill_icon":null})", "skill_icon"},
        {"RichPicture", "{}", true, "{}"},
        {"RichPicture", R"({"bg_stream":{"url":"u"}})", false, R"({"bg_stream":null})"},
        {"Stations", R"({"items":[],"title":"t"})", true, R"({"items":[],"title":"t"})"},
        {"Stations", R"({"items":[],"title":)" + kTitle + "}", false, R"({"items":[],"title":""})"},
        {"Stations",
         R"({"items":[{"id":"i","ai_album_id":"a","album_name":"n","origin":"o","chinese_name":"c","episode_num":3}]})",
         false, R"({"items":[]})"},
        {"Stations",
         R"({"items":[{"id":"i","ai_album_id":"a","album_name":"n","origin":"o","chinese_name":"c","episode_num":3,)"
         R"("payment":false}]})",
         true,
         R"({"items":[{"ai_album_id":"a","album_name":"n","chinese_name":"c","episode_num":3,"id":"i","origin":"o",)"
         R"("payment":false}]})"},
    });
    // A default text item has no title object, so writing ends at that null.
    testing::expectUnset(TTSTextItem(), R"({"title":null})", "title");
}

TEST(MediaCardsTest, Videos) {
    // Both strings stay open at the end. The second holds the same members in alphabetical order,
    // the order in which they are written back.
    const std::string video = R"({"name":"n","id":"v","length_type":"SHORT","cp":[])";
    const std::string written = R"({"cp":[],"id":"v","length_type":"SHORT","name":"n")";
    // 8589934592 is 2 to the power 33, beyond a 32-bit integer. It must be refused and leave hits
    // at 0, while hit_level, read earlier, keeps its value.
    expectCards({
        {"Videos", R"({"items":[],"hit_level":"FALLBACK_FUZZY","hits":2})", true,
         R"({"hit_level":"FALLBACK_FUZZY","hits":2,"items":[]})"},
        {"Videos", R"({"items":[],"hit_level":"FALLBACK_FUZZY","hits":8589934592})", false,
         R"({"hit_level":"FALLBACK_FUZZY","hits":0,"items":[]})"},
        {"Videos", R"({"items":[)" + video + R"(}],"hit_level":"ACCURATE","hits":1})", true,
         R"({"hit_level":"ACCURATE","hits":1,"items":[)" + written + "}]}"},
    });

    // One row repeats the "cp" key: the prefix already holds an empty array, and the later array
    // with "c" wins. A null "log" counts as absent and is not written. For the actor's required
    // role, the unlisted name "EXTRA" is accepted as "DEFAULT", but a missing key is refused, even
    // though the written text is the same in both cases.
    expectNestedCases({
        {"VideoItem", make<VideoItem>, video + R"(,"status":"PRE_SALE"})", true,
         written + R"(,"status":"PRE_SALE"})"},
        {"VideoItem", make<VideoItem>, R"({"name":"n","id":"v","length_type":"SHORT"})", false,
         R"({"cp":[],"id":"v","length_type":"SHORT","name":"n"})"},
        // An integral rating is written as a real; 8.7 comes back at single precision.
        {"VideoItem", make<VideoItem>, video + R"(,"rating":9})", true, written + R"(,"rating":9.0})"},
        {"VideoItem", make<VideoItem>, video + R"(,"rating":8.7})", true,
         written + R"(,"rating":8.6999998092651367})"},
        {"VideoItem", make<VideoItem>, video + R"(,"log":{"k":1}})", true,
         R"({"cp":[],"id":"v","length_type":"SHORT","log":{"k":1},"name":"n"})"},
        {"VideoItem", make<VideoItem>, video + R"(,"log":null})", true, written + "}"},
        {"VideoItem", make<VideoItem>, video + R"(,"cp":[{"name":"c"}],"video_media_type":"GAME"})", true,
         R"({"cp":[{"name":"c"}],"id":"v","length_type":"SHORT","name":"n","video_media_type":"GAME"})"},
        {"VideoActor", make<VideoActor>, R"({"name":"a","avatar":)" + kImage + R"(,"role":"MAIN_ACTOR"})",
         true, R"({"avatar":{"description":"","sources":[]},"name":"a","role":"MAIN_ACTOR"})"},
        {"VideoActor", make<VideoActor>, R"({"name":"a","avatar":)" + kImage + R"(,"role":"EXTRA"})", true,
         R"({"avatar":{"description":"","sources":[]},"name":"a","role":"DEFAULT"})"},
        {"VideoActor", make<VideoActor>, R"({"name":"a","avatar":)" + kImage + "}", false,
         R"({"avatar":{"description":"","sources":[]},"name":"a","role":"DEFAULT"})"},
    });

    VideoItem item;
    ASSERT_TRUE(item.fromJson(parse(video + R"(,"status":"PRE_SALE","rating":8.7})")));
    EXPECT_EQ(LengthType{1}, item.length_type);
    EXPECT_EQ(VideoItemStatus{3}, item.status.value());
    // The f suffix matters: the stored value is a float, and comparing it with the double 8.7
    // would fail because 8.7 has no exact binary form.
    EXPECT_EQ(8.7f, item.rating.value());
    VideoActor actor;
    ASSERT_TRUE(actor.fromJson(parse(R"({"name":"a","avatar":)" + kImage + R"(,"role":"MAIN_ACTOR"})")));
    EXPECT_EQ(VideoActorRole{2}, actor.role);
}

TEST(MediaCardsTest, Weather) {
    // The smallest day that is accepted. Its keys are already sorted, so it is also its own
    // expected output.
    const std::string day = R"({"date":"d","location":"l"})";
    // One bad element discards the whole list: the first day is valid, but the second lacks
    // "location", so "weather" comes back empty. Reading stops there, which leaves skill_icon null
    // although the input has one.
    expectCards({
        {"Weather", R"({"weather":[)" + day + R"(],"skill_icon":)" + kImage + "}", true,
         R"({"skill_icon":{"description":"","sources":[]},"weather":[{"date":"d","location":"l"}]})"},
        {"Weather", R"({"weather":[)" + day + R"(,{"date":"e"}],"skill_icon":)" + kImage + "}", false,
         R"({"skill_icon":null,"weather":[]})", "skill_icon"},
    });

    // The number 35 is refused for the text field "aqi", which is left set to an empty string.
    // Location is read later and so stays empty too, although it comes with a valid value. In the
    // wind rows a speed needs "text"; "current" alone is refused.
    expectNestedCases({
        {"WeatherItem", make<WeatherItem>, day, true, day},
        {"WeatherItem", make<WeatherItem>, R"({"date":"d","aqi":35,"location":"l"})", false,
         R"({"aqi":"","date":"d","location":""})"},
        // A refused optional object leaves its field set, holding no object.
        {"WeatherItem", make<WeatherItem>, R"({"date":"d","location":"l","wind":{"speed":{"current":"3"}}})",
         false, R"({"date":"d","location":"l","wind":null})"},
        {"WeatherItem", make<WeatherItem>, R"({"date":"d","location":"l","wind":{"speed":{"text":"3"}}})",
         true, R"({"date":"d","location":"l","wind":{"speed":{"text":"3"}}})"},
        {"WeatherCode", make<WeatherCode>, R"({"from":"1","to":"2"})", true, R"({"from":"1","to":"2"})"},
    });

    // Direction and speed are separate types that accept the same four keys, so one input serves
    // both.
    const std::string value = R"({"text":"NE","current":"N","from":"E","to":"NE"})";
    WeatherWindDirection direction;
    WeatherWindSpeed speed;
    ASSERT_TRUE(direction.fromJson(parse(value)));
    ASSERT_TRUE(speed.fromJson(parse(value)));
    EXPECT_EQ(render(direction), render(speed));
    // The comparison above only shows that the two types agree. This one fixes the actual text, so
    // a mistake shared by both would still be caught.
    EXPECT_EQ(R"({"current":"N","from":"E","text":"NE","to":"NE"})", render(speed));
}

TEST(MediaCardsTest, WeatherFromFullScreenFragments) {
    const std::string card = R"({"location":)" + kTitle + R"(,"weather":[],"skill_icon":)" + kImage;
    // The closing brace is missing so that cases can end it themselves. Since "daylight" sorts
    // before "location", the rows that expect it write a new opening brace and use substr(1) to
    // drop this one.
    const std::string written =
        R"({"location":{"main_title":"m","sub_title":"s"},"skill_icon":{"description":"","sources":[]},"weather":[])";
    // The number 1 is not taken as a bool: the card is refused and daylight is left set to false.
    // Since location, weather and skill_icon are still written in full, they must have been read
    // before it. The last row shows a refused day emptying the list while the location read
    // earlier survives.
    expectCards({
        {"WeatherV2", card + R"(,"daylight":false})", true,
         R"({"daylight":false,)" + written.substr(1) + "}"},
        {"WeatherV2", card + "}", true, written + "}"},
        {"WeatherV2", card + R"(,"daylight":1})", false, R"({"daylight":false,)" + written.substr(1) + "}"},
        {"WeatherV2",
         R"({"location":)" + kTitle +
             R"(,"weather":[{"type":"DAY","single_day_weather":{"date":"d","location":"l"}}],"skill_icon":)" +
             kImage + "}",
         true,
         R"({"location":{"main_title":"m","sub_title":"s"},"skill_icon":{"description":"","sources":[]},)"
         R"("weather":[{"single_day_weather":{"date":"d","location":"l"},"type":"DAY"}]})"},
        {"WeatherV2",
         R"({"location":)" + kTitle +
             R"(,"weather":[{"type":"DAY","single_day_weather":{"date":"d"}}],"skill_icon":)" + kImage + "}",
         false, R"({"location":{"main_title":"m","sub_title":"s"},"skill_icon":null,"weather":[]})",
         "skill_icon"},
    });
    testing::expectUnset(WeatherV2(), R"({"location":null})", "location");
}

}  // namespace
}  // namespace yelm::Template
