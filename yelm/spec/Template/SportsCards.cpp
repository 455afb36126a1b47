#include "yelm/spec/Template/SportsCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void Team::fields(V& v) {
    v.field("name", name);
    v.field("logo", logo);
    v.field("aux_image", aux_image);
    v.field("home", home);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(Team);

template <class V>
void MatchSchedule::fields(V& v) {
    v.field("team1", team1);
    v.field("team2", team2);
    v.field("status", status);
    v.field("score", score);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(MatchSchedule);

template <class V>
void PredictRate::fields(V& v) {
    v.field("home_win", home_win);
    v.field("away_win", away_win);
    v.field("draw", draw);
}
YELM_TEMPLATE_FIELDS(PredictRate);

template <class V>
void Match::fields(V& v) {
    v.field("title", title);
    v.field("schedule", schedule);
    v.field("button_link", button_link);
    v.field("more_link", more_link);
    v.field("predict_rate", predict_rate);
}
YELM_TEMPLATE_FIELDS(Match);

template <class V>
void MatchUp::fields(V& v) {
    v.field("data", data);
    v.field("skill_icon", skill_icon);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(MatchUp);

template <class V>
void Player::fields(V& v) {
    v.field("name", name);
    v.field("introduction", introduction);
    v.field("photo", photo);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(Player);

template <class V>
void PlayerRecord::fields(V& v) {
    v.field("player", player);
    v.field("data", data);
    v.field("skill_icon", skill_icon);
    v.field("recent_match", recent_match);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(PlayerRecord);

}  // namespace yelm::Template
