// The sports cards: matches with their schedules and predictions, and a player's record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Common/CommonTypes.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Button.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/ListCards.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

// One team.
struct Team : BoundPayload<Team> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    Optional<std::shared_ptr<Image>> logo;
    Optional<std::shared_ptr<Image>> aux_image;
    Optional<bool> home;
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("logo", logo);
        v.field("aux_image", aux_image);
        v.field("home", home);
        v.field("launcher", launcher);
    }
};

// The two teams of a match and its state.
struct MatchSchedule : BoundPayload<MatchSchedule> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Team> team1;
    std::shared_ptr<Team> team2;
    Optional<std::string> status;  // match state as display text
    Optional<std::string> score;   // score as display text
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v) {
        v.field("team1", team1);
        v.field("team2", team2);
        v.field("status", status);
        v.field("score", score);
        v.field("launcher", launcher);
    }
};

// Predicted outcome rates of a match.
struct PredictRate : BoundPayload<PredictRate> {
    static constexpr char LOG_TAG[] = "Template";
    double home_win = 0;
    double away_win = 0;
    Optional<double> draw;

    template <class V>
    void fields(V& v) {
        v.field("home_win", home_win);
        v.field("away_win", away_win);
        v.field("draw", draw);
    }
};

// One match.
struct Match : BoundPayload<Match> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    std::shared_ptr<MatchSchedule> schedule;
    Optional<std::shared_ptr<Button>> button_link;
    Optional<std::shared_ptr<MoreLink>> more_link;
    Optional<std::shared_ptr<PredictRate>> predict_rate;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("schedule", schedule);
        v.field("button_link", button_link);
        v.field("more_link", more_link);
        v.field("predict_rate", predict_rate);
    }
};

// "Template.MatchUp", an instruction: a list of matches.
struct MatchUp : BoundPayload<MatchUp, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "MatchUp");
    std::vector<std::shared_ptr<Match>> data;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v) {
        v.field("data", data);
        v.field("skill_icon", skill_icon);
        v.field("background", background);
        v.field("display", display);
    }
};

// The player's facts.
struct Player : BoundPayload<Player> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    Optional<std::string> introduction;
    Optional<std::shared_ptr<Image>> photo;
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("introduction", introduction);
        v.field("photo", photo);
        v.field("launcher", launcher);
    }
};

// "Template.PlayerRecord", an instruction: one player's record.
struct PlayerRecord : BoundPayload<PlayerRecord, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "PlayerRecord");
    std::shared_ptr<Player> player;
    std::vector<std::shared_ptr<Common::PropItem>> data;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<MatchSchedule>> recent_match;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v) {
        v.field("player", player);
        v.field("data", data);
        v.field("skill_icon", skill_icon);
        v.field("recent_match", recent_match);
        v.field("background", background);
        v.field("display", display);
    }
};

}  // namespace yelm::Template
