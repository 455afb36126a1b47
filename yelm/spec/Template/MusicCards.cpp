#include "yelm/spec/Template/MusicCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void AudioProvider::fields(V& v) {
    v.field("name", name);
    v.field("logo", logo);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(AudioProvider);

template <class V>
void AudioInfo::fields(V& v) {
    v.field("audio_id", audio_id);
    v.field("audio_name", audio_name);
    v.field("artist_name", artist_name);
    v.field("artist_id", artist_id);
    v.field("album_name", album_name);
    v.field("album_id", album_id);
    v.field("cover", cover);
    v.field("lyric_url", lyric_url);
    v.field("launcher", launcher);
    v.field("controls", controls);
    v.field("is_vip", is_vip);
    v.field("is_original", is_original);
    v.field("entity_info", entity_info);
    v.field("payment", payment);
}
YELM_TEMPLATE_FIELDS(AudioInfo);

template <class V>
void MusicEntity::fields(V& v) {
    v.field("provider", provider);
    v.field("auto_play_len", auto_play_len);
    v.field("audio_items", audio_items);
    v.field("app", app);
    v.field("skill_icon", skill_icon);
}
YELM_TEMPLATE_FIELDS(MusicEntity);

template <class V>
void Music::fields(V& v) {
    v.field("group", group);
    v.field("launcher", launcher);
    v.field("loop_mode", loop_mode);
    v.field("title", title);
    v.field("background", background);
    v.field("query_type", query_type);
    v.field("display", display);
    v.field("secondaries", secondaries);
}
YELM_TEMPLATE_FIELDS(Music);

template <class V>
void PlayInfoItemProvider::fields(V& v) {
    v.field("name", name);
    v.field("logo", logo);
}
YELM_TEMPLATE_FIELDS(PlayInfoItemProvider);

template <class V>
void PlayInfoItem::fields(V& v) {
    v.field("audio_id", audio_id);
    v.field("controls", controls);
    v.field("title", title);
    v.field("duration_in_ms", duration_in_ms);
    v.field("cover", cover);
    v.field("provider", provider);
    v.field("text", text);
    v.field("audio_type", audio_type);
    v.field("lyric_uri", lyric_uri);
    v.field("mv_id", mv_id);
    v.field("launcher", launcher);
    v.field("mv_stream", mv_stream);
    v.field("is_vip", is_vip);
    v.field("payment", payment);
}
YELM_TEMPLATE_FIELDS(PlayInfoItem);

template <class V>
void DisplayControl::fields(V& v) {
    v.field("duration", duration);
    v.field("type", type);
}
YELM_TEMPLATE_FIELDS(DisplayControl);

template <class V>
void PlayInfo::fields(V& v) {
    v.field("items", items);
    v.field("skill_icon", skill_icon);
    v.field("display_control", display_control);
    v.field("launcher", launcher);
    v.field("display_type", display_type);
    v.field("play_behavior", play_behavior);
    v.field("type", type);
    v.field("background", background);
    v.field("display", display);
    v.field("cp", cp);
}
YELM_TEMPLATE_FIELDS(PlayInfo);

}  // namespace yelm::Template
