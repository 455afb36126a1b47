#include "yelm/spec/Template/MediaCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void TTSTextItem::fields(V& v) {
    v.field("title", title);
    v.field("text", text);
}
YELM_TEMPLATE_FIELDS(TTSTextItem);

template <class V>
void PlayTTSItem::fields(V& v) {
    v.field("album_id", album_id);
    v.field("title", title);
    v.field("summary", summary);
    v.field("cover", cover);
    v.field("texts", texts);
}
YELM_TEMPLATE_FIELDS(PlayTTSItem);

template <class V>
void PlayTTS::fields(V& v) {
    v.field("items", items);
    v.field("skill_icon", skill_icon);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(PlayTTS);

template <class V>
void VideoActor::fields(V& v) {
    v.field("name", name);
    v.field("avatar", avatar);
    v.field("role", role);
}
YELM_TEMPLATE_FIELDS(VideoActor);

template <class V>
void VideoItem::fields(V& v) {
    v.field("name", name);
    v.field("id", id);
    v.field("length_type", length_type);
    v.field("cp", cp);
    v.field("horizontal_poster", horizontal_poster);
    v.field("vertical_poster", vertical_poster);
    v.field("status", status);
    v.field("description", description);
    v.field("publish_date", publish_date);
    v.field("publish_year", publish_year);
    v.field("rating", rating);
    v.field("area", area);
    v.field("duration_in_min", duration_in_min);
    v.field("category", category);
    v.field("latest_episode", latest_episode);
    v.field("episode_num", episode_num);
    v.field("actors", actors);
    v.field("log", log);
    v.field("video_media_type", video_media_type);
    v.field("tags", tags);
}
YELM_TEMPLATE_FIELDS(VideoItem);

template <class V>
void Videos::fields(V& v) {
    v.field("items", items);
    v.field("hit_level", hit_level);
    v.field("hits", hits);
    v.field("episode", episode);
    v.field("is_auto_play", is_auto_play);
}
YELM_TEMPLATE_FIELDS(Videos);

template <class V>
void StationItem::fields(V& v) {
    v.field("id", id);
    v.field("ai_album_id", ai_album_id);
    v.field("album_name", album_name);
    v.field("origin", origin);
    v.field("chinese_name", chinese_name);
    v.field("episode_num", episode_num);
    v.field("payment", payment);
    v.field("album_cover", album_cover);
    v.field("category", category);
}
YELM_TEMPLATE_FIELDS(StationItem);

template <class V>
void RichPicture::fields(V& v) {
    v.field("image", image);
    v.field("bg_stream", bg_stream);
}
YELM_TEMPLATE_FIELDS(RichPicture);

template <class V>
void Stations::fields(V& v) {
    v.field("items", items);
    v.field("skill_icon", skill_icon);
    v.field("title", title);
}
YELM_TEMPLATE_FIELDS(Stations);

}  // namespace yelm::Template
