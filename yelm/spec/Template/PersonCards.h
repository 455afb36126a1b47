// The person cards of film and television: details, disambiguation and search results.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Video/VideoTypes.h"

namespace yelm::Template {

YELM_ENUM(HitLevel, hitLevel, "ACCURATE", "FALLBACK_OPT_INTENTION", "FALLBACK_FUZZY", "FALLBACK_LESS_SLOT",
          "FALLBACK_RANDOM", "HOT_RECOMMEND", "ERROR_RANDOM")

// One person.
struct Cineaste : BoundPayload<Cineaste> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    std::string id;
    std::shared_ptr<Image> avatar;
    Optional<std::string> meta_id;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("id", id);
        v.field("avatar", avatar);
        v.field("meta_id", meta_id);
    }
};

// A candidate with its search tags.
struct CineasteWithTag : BoundPayload<CineasteWithTag> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Cineaste> cineaste;
    std::vector<std::shared_ptr<Video::VideoSearchTags>> tags;

    template <class V>
    void fields(V& v) {
        v.field("cineaste", cineaste);
        v.field("tags", tags);
    }
};

// "Template.PersonDisambiguation", an instruction: candidates for an ambiguous name.
struct PersonDisambiguation : BoundPayload<PersonDisambiguation, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "PersonDisambiguation");
    int32_t hits = 0;  // 32-bit here, unlike "hits" of PersonSearchList
    std::vector<std::shared_ptr<CineasteWithTag>> candidates;

    template <class V>
    void fields(V& v) {
        v.field("hits", hits);
        v.field("candidates", candidates);
    }
};

// "Template.PersonSearchList", an instruction: a search result list.
struct PersonSearchList : BoundPayload<PersonSearchList, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "PersonSearchList");
    HitLevel hit_level{};
    int64_t hits = 0;  // 64-bit here, unlike "hits" of PersonDisambiguation and Videos
    std::vector<std::shared_ptr<Cineaste>> cineastes;

    template <class V>
    void fields(V& v) {
        v.field("hit_level", hit_level);
        v.field("hits", hits);
        v.field("cineastes", cineastes);
    }
};

// "Template.PersonDetail", an instruction: one person's details.
struct PersonDetail : BoundPayload<PersonDetail, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "PersonDetail");
    std::shared_ptr<Cineaste> cineaste;

    template <class V>
    void fields(V& v) {
        v.field("cineaste", cineaste);
    }
};

}  // namespace yelm::Template
