// Every nested class of the cards, from tables: each payload sets every field of its own class once, with a
// value that only the field's own type keeps unchanged; the nested objects inside it carry their required
// fields only.
#include <gtest/gtest.h>

#include "yelm/spec/Template/ApplicationCards.h"
#include "yelm/spec/Template/AssistantCards.h"
#include "yelm/spec/Template/ButtonCards.h"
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
#include "yelm/spec/Template/SportsCards.h"
#include "yelm/spec/Template/TemplateTesting.h"
#include "yelm/spec/Template/WeatherCards.h"

namespace yelm::Template {
namespace {

using testing::make;

TEST(TemplateCardTypeTablesTest, EveryClassRoundTrips) {
    testing::expectNestedRows({
        {"AIShortcutColor", make<AIShortcutColor>,
         R"({"for_bg":"for_bg","for_border":"for_border","for_icon_border":"for_icon_border",)"
         R"("for_text":"for_text"})"},
        {"AbstractItem", make<AbstractItem>, R"({"entity":"entity","k":"k","v":"v"})"},
        {"AdsAttachment", make<AdsAttachment>,
         R"({"image":{"description":"","sources":[]},"img_launcher":{},"tag":"tag"})"},
        {"AlarmDisplay", make<AlarmDisplay>,
         R"({"circle":"circle","date":"date","time":"time","weekday":"weekday"})"},
        {"AlarmItem", make<AlarmItem>,
         R"({"advance_reminder":7,"circle":"YEARLY","circle_extra":"circle_extra",)"
         R"("circle_rule":"circle_rule","datetime":"datetime","display":{"date":"","time":""},)"
         R"("end_datetime":"end_datetime","event":"event","exam_item_type":"QUERY_SCORE",)"
         R"("icon":{"description":"","sources":[]},"id":"id","launcher":{},"offset":"offset",)"
         R"("reminder":"reminder","repeat_ringing":7,"ringtone":{},"status":"SUSPEND",)"
         R"("target":{"name":""},"time_reminder":"time_reminder","type":"ANNIVERSARY"})"},
        {"Align", make<Align>, R"({"h_align":"h_align","v_align":"v_align"})"},
        {"AncientPoemData", make<AncientPoemData>,
         R"({"audio_id":"audio_id","authors":["authors"],"dynasty":"dynasty",)"
         R"("meaning":"meaning","name":"name","verse":"verse"})"},
        {"AnimationConfig", make<AnimationConfig>, R"({"url":"url"})"},
        {"ArithRecord", make<ArithRecord>,
         R"({"approximate_value":"approximate_value","expression":"expression",)"
         R"("result_unit":"result_unit","value":"value"})"},
        {"AudioInfo", make<AudioInfo>,
         R"({"album_id":"album_id","album_name":"album_name","artist_id":7,)"
         R"("artist_name":"artist_name","audio_id":"audio_id","audio_name":"audio_name",)"
         R"("controls":["controls"],"cover":{"description":"","sources":[]},)"
         R"("entity_info":{"id":""},"is_original":true,"is_vip":true,"launcher":{},)"
         R"("lyric_url":"lyric_url","payment":true})"},
        {"AudioProvider", make<AudioProvider>,
         R"({"launcher":{},"logo":{"description":"","sources":[]},"name":"name"})"},
        {"Cineaste", make<Cineaste>,
         R"({"avatar":{"description":"","sources":[]},"id":"id","meta_id":"meta_id",)"
         R"("name":"name"})"},
        {"CineasteWithTag", make<CineasteWithTag>,
         R"({"cineaste":{"avatar":{"description":"","sources":[]},"id":"","name":""},)"
         R"("tags":[{"slot":{"attribute":"","value":""},"text":""}]})"},
        {"ClickAlbum", make<ClickAlbum>, R"({"images":[{"description":"","sources":[]}],"launcher":{}})"},
        {"Course", make<Course>,
         R"({"classroom":"classroom","name":"name","teacher":"teacher",)"
         R"("time_range":"time_range"})"},
        {"DayCourseSchedule", make<DayCourseSchedule>, R"({"courses":[{}],"week_day":"SUNDAY"})"},
        {"DeviceInfoV1", make<DeviceInfoV1>,
         R"({"category":"category","device_id":"device_id","room":"room"})"},
        {"DeviceItem", make<DeviceItem>,
         R"({"images":[{"description":"","sources":[]}],"info":{"category":"","device_id":""},)"
         R"("launcher":{},"title":{"main_title":"","sub_title":""}})"},
        {"DictionaryTranslation", make<DictionaryTranslation>,
         R"({"part_simple":{"word":""},"synonym_card":{},"word_detail":{},)"
         R"("word_simple":{"trans_text":"","trans_text_audio_url":""}})"},
        {"DisplayControl", make<DisplayControl>,
         R"({"duration":7,"type":"DISAPPEAR_BY_FIRST_AUDIO_FINISHED"})"},
        {"EmojiConfig", make<EmojiConfig>,
         R"({"duration_in_ms":4294967296,"interpolator":7,"speed":0.5,"url":"url"})"},
        {"EntityInfo", make<EntityInfo>, R"({"id":"id"})"},
        {"FacilityLocation", make<FacilityLocation>,
         R"({"icon":{"description":"","sources":[]},"location":"location"})"},
        {"FacilityTime", make<FacilityTime>, R"({"icon":{"description":"","sources":[]},"time":"time"})"},
        {"FeedbackAttachment", make<FeedbackAttachment>,
         R"({"dislike":"dislike","dislike_reasons":["dislike_reasons"],)"
         R"("dislike_response":"dislike_response","like":"like",)"
         R"("like_response":"like_response","prompt":"prompt"})"},
        {"ForeignDictionaryExampleSentence", make<ForeignDictionaryExampleSentence>,
         R"({"example_sentence_title":"example_sentence_title",)"
         R"("sentences":[{"chinese_sentence":"","foreign_sentence":""}]})"},
        {"ForeignDictionarySentence", make<ForeignDictionarySentence>,
         R"({"chinese_sentence":"chinese_sentence","foreign_sentence":"foreign_sentence"})"},
        {"ForeignDictionaryWord", make<ForeignDictionaryWord>,
         R"({"speech_interpretations":["speech_interpretations"],)"
         R"("word_audio_url":"word_audio_url","word_name":"word_name"})"},
        {"ForeignDictionaryWordTranslations", make<ForeignDictionaryWordTranslations>,
         R"({"example_sentence":{"example_sentence_title":"","sentences":[]},)"
         R"("word":{"word_name":""}})"},
        {"H5PageExtraData", make<H5PageExtraData>,
         R"({"query":"query","text":"text","to_speak":"to_speak"})"},
        {"KnowledgeItem", make<KnowledgeItem>,
         R"({"image":{"description":"","sources":[]},"name":"name","property":"property",)"
         R"("query":"query","summary":"summary","type":"WONDER_WHY"})"},
        {"ListsMoreItem", make<ListsMoreItem>, R"({"launcher":{},"title":{"main_title":"","sub_title":""}})"},
        {"MachineTranslation", make<MachineTranslation>,
         R"({"ph_symbol":"ph_symbol","trans_text":"trans_text",)"
         R"("trans_text_audio_url":"trans_text_audio_url","word_meaning":"word_meaning"})"},
        {"Match", make<Match>,
         R"({"button_link":{"launcher":{},"text":""},"more_link":{"launcher":{},)"
         R"("title":{"main_title":"","sub_title":""}},"predict_rate":{"away_win":0.0,)"
         R"("home_win":0.0},"schedule":{"team1":{"name":""},"team2":{"name":""}},)"
         R"("title":{"main_title":"","sub_title":""}})"},
        {"MatchSchedule", make<MatchSchedule>,
         R"({"launcher":{},"score":"score","status":"status","team1":{"name":""},)"
         R"("team2":{"name":""}})"},
        {"MemoItem", make<MemoItem>,
         R"({"audio":{"authentication":false,"duration_in_ms":0,"offset_in_ms":0,"url":""},)"
         R"("create_time":4294967296,"image":{"description":"","sources":[]},)"
         R"("item_id":"item_id","text":"text"})"},
        {"MusicEntity", make<MusicEntity>,
         R"({"app":{"app":{"icon":{"description":"","sources":[]},"name":"","pkg_name":""},)"
         R"("control":{"name":"","type":""}},"audio_items":[{"album_id":"","album_name":"",)"
         R"("artist_id":0,"artist_name":"","audio_id":"","audio_name":"","controls":[],)"
         R"("cover":{"description":"","sources":[]}}],"auto_play_len":7,)"
         R"("provider":{"logo":{"description":"","sources":[]},"name":""},)"
         R"("skill_icon":{"description":"","sources":[]}})"},
        {"PeriodTime", make<PeriodTime>, R"({"end_time":"end_time","start_date":"start_date"})"},
        {"PlayInfoItem", make<PlayInfoItem>,
         R"({"audio_id":"audio_id","audio_type":"ALERT_SOUND","controls":["controls"],)"
         R"("cover":{"description":"","sources":[]},"duration_in_ms":7,"is_vip":true,)"
         R"("launcher":{},"lyric_uri":"lyric_uri","mv_id":"mv_id",)"
         R"("mv_stream":{"authentication":false,"duration_in_ms":0,"offset_in_ms":0,"url":""},)"
         R"("payment":true,"provider":{"name":""},"text":"text","title":{"main_title":"",)"
         R"("sub_title":""}})"},
        {"PlayInfoItemProvider", make<PlayInfoItemProvider>,
         R"({"logo":{"description":"","sources":[]},"name":"name"})"},
        {"PlayTTSItem", make<PlayTTSItem>,
         R"({"album_id":"album_id","cover":{"description":"","sources":[]},"summary":"summary",)"
         R"("texts":[{"text":"","title":{"main_title":"","sub_title":""}}],)"
         R"("title":{"main_title":"","sub_title":""}})"},
        {"Player", make<Player>,
         R"({"introduction":"introduction","launcher":{},"name":"name",)"
         R"("photo":{"description":"","sources":[]}})"},
        {"PredictRate", make<PredictRate>,
         R"({"away_win":0.10000000000000001,"draw":0.10000000000000001,)"
         R"("home_win":0.10000000000000001})"},
        {"Pronunciation", make<Pronunciation>, R"({"text":["text"],"url":"url"})"},
        {"QabotParagraph", make<QabotParagraph>,
         R"({"content":["content"],"image":{"description":"","sources":[]},)"
         R"("title":{"main_title":"","sub_title":""}})"},
        {"QabotParagraphs", make<QabotParagraphs>,
         R"({"head":"head","paragraphs":[{"content":[],"title":{"main_title":"",)"
         R"("sub_title":""}}],"tail":"tail","type":"PARAGRAPH_TURN"})"},
        {"RichText", make<RichText>,
         R"({"bg_color":"bg_color","color":"color","html":"html","text":"text"})"},
        {"SceneGroup", make<SceneGroup>, R"({"instructions":{"k":[1,"a",null]},"name":"name"})"},
        {"ShopInfo", make<ShopInfo>,
         R"({"average_price":"average_price","coupon":"coupon","distance":"distance",)"
         R"("location":"location","logo":{"description":"","sources":[]},"name":"name",)"
         R"("open":true,"score":0.5,"tag":"tag"})"},
        {"ShopRecommendationItem", make<ShopRecommendationItem>,
         R"({"button":{"launcher":{},"text":""},"launcher":{},"shop_info":{"name":""}})"},
        {"SmartHotel", make<SmartHotel>,
         R"({"base_infos":[{"text":""}],"category":"LOCATION","facilities":[{"name":""}],)"
         R"("image":{"description":"","sources":[]},"name":"name","summary":{"content":""}})"},
        {"SmartHotelBaseInfo", make<SmartHotelBaseInfo>,
         R"({"icon":{"description":"","sources":[]},"text":"text"})"},
        {"SmartHotelFacility", make<SmartHotelFacility>,
         R"({"desc":"desc","image":{"description":"","sources":[]},"location":{"location":""},)"
         R"("name":"name","time":{"time":""}})"},
        {"SmartHotelSummary", make<SmartHotelSummary>,
         R"({"base_infos":[{"text":""}],"content":"content","icon":{"description":"",)"
         R"("sources":[]},"wifi":{"wifi":""}})"},
        {"SmartHotelWifi", make<SmartHotelWifi>, R"({"icon":{"description":"","sources":[]},"wifi":"wifi"})"},
        {"StationItem", make<StationItem>,
         R"({"ai_album_id":"ai_album_id","album_cover":{"description":"","sources":[]},)"
         R"("album_name":"album_name","category":"category","chinese_name":"chinese_name",)"
         R"("episode_num":7,"id":"id","origin":"origin","payment":true})"},
        {"StockDetail", make<StockDetail>,
         R"({"change_amount":0.10000000000000001,"change_ratio":0.10000000000000001,)"
         R"("close_price":0.10000000000000001,"code":"code","cur_price":0.10000000000000001,)"
         R"("highest_price":0.10000000000000001,"lowest_price":0.10000000000000001,)"
         R"("market":"market","name":"name"})"},
        {"SwitchItem", make<SwitchItem>,
         R"({"launcher":{},"number_title":"number_title","status":"status",)"
         R"("target":{"name":""},"title":{"main_title":"","sub_title":""}})"},
        {"SynonymCardV2", make<SynonymCardV2>,
         R"({"synonym_words":["synonym_words"],"translations":[{"trans_text":"",)"
         R"("trans_text_audio_url":""}]})"},
        {"TTSTextItem", make<TTSTextItem>, R"({"text":"text","title":{"main_title":"","sub_title":""}})"},
        {"TableAttribute", make<TableAttribute>, R"({"align":{}})"},
        {"TableCell", make<TableCell>, R"({"image":{"description":"","sources":[]},"text":"text"})"},
        {"TableData", make<TableData>, R"({"data":[[{"text":""}],[]],"headers":[{"text":""}]})"},
        {"TableHeader", make<TableHeader>, R"({"attributes":{},"text":"text"})"},
        {"TableTitle", make<TableTitle>,
         R"({"image":{"description":"","sources":[]},"text":{"main_title":"","sub_title":""}})"},
        {"Team", make<Team>,
         R"({"aux_image":{"description":"","sources":[]},"home":true,"launcher":{},)"
         R"("logo":{"description":"","sources":[]},"name":"name"})"},
        {"ToDoContent", make<ToDoContent>, R"({"time":"time","todo":"todo"})"},
        {"VideoActor", make<VideoActor>,
         R"({"avatar":{"description":"","sources":[]},"name":"name","role":"PRODUCER"})"},
        {"VideoItem", make<VideoItem>,
         R"({"actors":[{"avatar":{"description":"","sources":[]},"name":"","role":"DEFAULT"}],)"
         R"("area":"area","category":"category","cp":[{"name":""}],"description":"description",)"
         R"("duration_in_min":7,"episode_num":7,"horizontal_poster":{"description":"",)"
         R"("sources":[]},"id":"id","latest_episode":7,"length_type":"SHORT","log":{"k":[1,"a",)"
         R"(null]},"name":"name","publish_date":"publish_date","publish_year":7,"rating":0.5,)"
         R"("status":"NOT_FINISHED","tags":["tags"],"vertical_poster":{"description":"",)"
         R"("sources":[]},"video_media_type":"OPEN_CLASS_VIDEO"})"},
        {"VideoSnapshot", make<VideoSnapshot>,
         R"({"cover":{"description":"","sources":[]},"launcher":{},)"
         R"("pause_icon":{"description":"","sources":[]},"source":{},"title":{"main_title":"",)"
         R"("sub_title":""}})"},
        {"VideoSource", make<VideoSource>,
         R"({"authentication":true,"height_in_pixel":7,"id":"id","md5":"md5","token":"token",)"
         R"("width_in_pixel":7})"},
        {"WeatherCode", make<WeatherCode>, R"({"current":"current","from":"from","to":"to"})"},
        {"WeatherItem", make<WeatherItem>,
         R"({"aqi":"aqi","current_temperature":"current_temperature","date":"date",)"
         R"("high_temperature":"high_temperature","icon":{"description":"","sources":[]},)"
         R"("location":"location","low_temperature":"low_temperature","weather_code":{},)"
         R"("wind":{}})"},
        {"WeatherWind", make<WeatherWind>, R"({"direction":{"text":""},"speed":{"text":""}})"},
        {"WeatherWindDirection", make<WeatherWindDirection>,
         R"({"current":"current","from":"from","text":"text","to":"to"})"},
        {"WeatherWindSpeed", make<WeatherWindSpeed>,
         R"({"current":"current","from":"from","text":"text","to":"to"})"},
        {"Words", make<Words>,
         R"({"image":[{"description":"","sources":[]}],"pronunciation":[{"text":[]}],)"
         R"("property":[{"k":"","v":""}],"text":["text"]})"},
    });
}

TEST(TemplateCardTypeTablesTest, NewObjectsWriteRequiredFieldsUpToTheFirstUnsetObject) {
    testing::expectNewObjects({
        {"AIShortcutColor", make<AIShortcutColor>, R"({})", nullptr},
        {"AbstractItem", make<AbstractItem>, R"({"k":"","v":""})", nullptr},
        {"AdsAttachment", make<AdsAttachment>, R"({"image":null})", "image"},
        {"AlarmDisplay", make<AlarmDisplay>, R"({"date":"","time":""})", nullptr},
        {"AlarmItem", make<AlarmItem>, R"({"datetime":"","id":"","type":"UNKNOWN"})", nullptr},
        {"Align", make<Align>, R"({})", nullptr},
        {"AncientPoemData", make<AncientPoemData>,
         R"({"audio_id":"","authors":[],"dynasty":"","name":"","verse":""})", nullptr},
        {"AnimationConfig", make<AnimationConfig>, R"({"url":""})", nullptr},
        {"ArithRecord", make<ArithRecord>, R"({})", nullptr},
        {"AudioInfo", make<AudioInfo>,
         R"({"album_id":"","album_name":"","artist_id":0,"artist_name":"","audio_id":"",)"
         R"("audio_name":"","cover":null})",
         "cover"},
        {"AudioProvider", make<AudioProvider>, R"({"logo":null,"name":""})", "logo"},
        {"Cineaste", make<Cineaste>, R"({"avatar":null,"id":"","name":""})", "avatar"},
        {"CineasteWithTag", make<CineasteWithTag>, R"({"cineaste":null})", "cineaste"},
        {"ClickAlbum", make<ClickAlbum>, R"({"images":[]})", nullptr},
        {"Course", make<Course>, R"({})", nullptr},
        {"DayCourseSchedule", make<DayCourseSchedule>, R"({"courses":[],"week_day":"MONDAY"})", nullptr},
        {"DeviceInfoV1", make<DeviceInfoV1>, R"({"category":"","device_id":""})", nullptr},
        {"DeviceItem", make<DeviceItem>, R"({"title":null})", "title"},
        {"DictionaryTranslation", make<DictionaryTranslation>, R"({})", nullptr},
        {"DisplayControl", make<DisplayControl>, R"({})", nullptr},
        {"EmojiConfig", make<EmojiConfig>, R"({"url":""})", nullptr},
        {"EntityInfo", make<EntityInfo>, R"({"id":""})", nullptr},
        {"FacilityLocation", make<FacilityLocation>, R"({"location":""})", nullptr},
        {"FacilityTime", make<FacilityTime>, R"({"time":""})", nullptr},
        {"FeedbackAttachment", make<FeedbackAttachment>, R"({"dislike_response":"","like":"","prompt":""})",
         nullptr},
        {"ForeignDictionaryExampleSentence", make<ForeignDictionaryExampleSentence>,
         R"({"example_sentence_title":"","sentences":[]})", nullptr},
        {"ForeignDictionarySentence", make<ForeignDictionarySentence>,
         R"({"chinese_sentence":"","foreign_sentence":""})", nullptr},
        {"ForeignDictionaryWord", make<ForeignDictionaryWord>, R"({"word_name":""})", nullptr},
        {"ForeignDictionaryWordTranslations", make<ForeignDictionaryWordTranslations>, R"({"word":null})",
         "word"},
        {"H5PageExtraData", make<H5PageExtraData>, R"({})", nullptr},
        {"KnowledgeItem", make<KnowledgeItem>, R"({"query":"","type":"WORLDEST"})", nullptr},
        {"ListsMoreItem", make<ListsMoreItem>, R"({"title":null})", "title"},
        {"MachineTranslation", make<MachineTranslation>, R"({"trans_text":"","trans_text_audio_url":""})",
         nullptr},
        {"Match", make<Match>, R"({"title":null})", "title"},
        {"MatchSchedule", make<MatchSchedule>, R"({"team1":null})", "team1"},
        {"MemoItem", make<MemoItem>, R"({"item_id":"","text":""})", nullptr},
        {"MusicEntity", make<MusicEntity>, R"({"provider":null})", "provider"},
        {"PeriodTime", make<PeriodTime>, R"({})", nullptr},
        {"PlayInfoItem", make<PlayInfoItem>, R"({"audio_id":"","controls":[],"title":null})", "title"},
        {"PlayInfoItemProvider", make<PlayInfoItemProvider>, R"({"name":""})", nullptr},
        {"PlayTTSItem", make<PlayTTSItem>, R"({"album_id":""})", nullptr},
        {"Player", make<Player>, R"({"name":""})", nullptr},
        {"PredictRate", make<PredictRate>, R"({"away_win":0.0,"home_win":0.0})", nullptr},
        {"Pronunciation", make<Pronunciation>, R"({"text":[]})", nullptr},
        {"QabotParagraph", make<QabotParagraph>, R"({"title":null})", "title"},
        {"QabotParagraphs", make<QabotParagraphs>, R"({"paragraphs":[],"type":"PARAGRAPH"})", nullptr},
        {"RichText", make<RichText>, R"({"text":""})", nullptr},
        {"SceneGroup", make<SceneGroup>, R"({"instructions":null,"name":""})", nullptr},
        {"ShopInfo", make<ShopInfo>, R"({"name":""})", nullptr},
        {"ShopRecommendationItem", make<ShopRecommendationItem>, R"({"shop_info":null})", "shop_info"},
        {"SmartHotel", make<SmartHotel>, R"({})", nullptr},
        {"SmartHotelBaseInfo", make<SmartHotelBaseInfo>, R"({"text":""})", nullptr},
        {"SmartHotelFacility", make<SmartHotelFacility>, R"({"name":""})", nullptr},
        {"SmartHotelSummary", make<SmartHotelSummary>, R"({"content":""})", nullptr},
        {"SmartHotelWifi", make<SmartHotelWifi>, R"({"wifi":""})", nullptr},
        {"StationItem", make<StationItem>,
         R"({"ai_album_id":"","album_name":"","chinese_name":"","episode_num":0,"id":"",)"
         R"("origin":"","payment":false})",
         nullptr},
        {"StockDetail", make<StockDetail>, R"({})", nullptr},
        {"SwitchItem", make<SwitchItem>, R"({"title":null})", "title"},
        {"SynonymCardV2", make<SynonymCardV2>, R"({})", nullptr},
        {"TTSTextItem", make<TTSTextItem>, R"({"title":null})", "title"},
        {"TableAttribute", make<TableAttribute>, R"({})", nullptr},
        {"TableCell", make<TableCell>, R"({"text":""})", nullptr},
        {"TableData", make<TableData>, R"({"data":[],"headers":[]})", nullptr},
        {"TableHeader", make<TableHeader>, R"({"text":""})", nullptr},
        {"TableTitle", make<TableTitle>, R"({"text":null})", "text"},
        {"Team", make<Team>, R"({"name":""})", nullptr},
        {"ToDoContent", make<ToDoContent>, R"({"time":"","todo":""})", nullptr},
        {"VideoActor", make<VideoActor>, R"({"avatar":null,"name":""})", "avatar"},
        {"VideoItem", make<VideoItem>, R"({"cp":[],"id":"","length_type":"LONG","name":""})", nullptr},
        {"VideoSnapshot", make<VideoSnapshot>, R"({})", nullptr},
        {"VideoSource", make<VideoSource>, R"({})", nullptr},
        {"WeatherCode", make<WeatherCode>, R"({})", nullptr},
        {"WeatherItem", make<WeatherItem>, R"({"date":"","location":""})", nullptr},
        {"WeatherWind", make<WeatherWind>, R"({})", nullptr},
        {"WeatherWindDirection", make<WeatherWindDirection>, R"({"text":""})", nullptr},
        {"WeatherWindSpeed", make<WeatherWindSpeed>, R"({"text":""})", nullptr},
        {"Words", make<Words>, R"({"pronunciation":[],"text":[]})", nullptr},
    });
}

}  // namespace
}  // namespace yelm::Template
