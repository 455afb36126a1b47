// The question-and-answer card: an encyclopedia entry or paragraphs, with album, snapshot and abstracts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/GeneralCards.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

YELM_ENUM(QabotType, qabotType, "WIKI", "PARAGRAPH")
YELM_ENUM(QabotParagraphsType, qabotParagraphsType, "PARAGRAPH", "PARAGRAPH_TURN")

// Where the video comes from.
struct VideoSource : BoundPayload<VideoSource> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> id;
    Optional<int32_t> width_in_pixel;
    Optional<int32_t> height_in_pixel;
    Optional<bool> authentication;
    Optional<std::string> token;
    Optional<std::string> md5;  // MD5 digest, as text

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("width_in_pixel", width_in_pixel);
        v.field("height_in_pixel", height_in_pixel);
        v.field("authentication", authentication);
        v.field("token", token);
        v.field("md5", md5);
    }
};

// A video shown as a still picture.
struct VideoSnapshot : BoundPayload<VideoSnapshot> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::shared_ptr<Image>> cover;
    Optional<std::shared_ptr<Title>> title;
    Optional<std::shared_ptr<Image>> pause_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<VideoSource>> source;

    template <class V>
    void fields(V& v) {
        v.field("cover", cover);
        v.field("title", title);
        v.field("pause_icon", pause_icon);
        v.field("launcher", launcher);
        v.field("source", source);
    }
};

// Images that open a target when touched.
struct ClickAlbum : BoundPayload<ClickAlbum> {
    static constexpr char LOG_TAG[] = "Template";
    std::vector<std::shared_ptr<Image>> images;
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v) {
        v.field("images", images);
        v.field("launcher", launcher);
    }
};

// One paragraph.
struct QabotParagraph : BoundPayload<QabotParagraph> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    std::vector<std::string> content;
    Optional<std::shared_ptr<Image>> image;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("content", content);
        v.field("image", image);
    }
};

// The paragraph block of the answer.
struct QabotParagraphs : BoundPayload<QabotParagraphs> {
    static constexpr char LOG_TAG[] = "Template";
    QabotParagraphsType type{};
    std::vector<std::shared_ptr<QabotParagraph>> paragraphs;
    Optional<std::string> head;
    Optional<std::string> tail;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("paragraphs", paragraphs);
        v.field("head", head);
        v.field("tail", tail);
    }
};

// "Template.Qabot", an instruction: the question-and-answer card.
struct Qabot : BoundPayload<Qabot, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Qabot");
    QabotType type{};
    std::shared_ptr<Title> title;
    Optional<std::shared_ptr<VideoSnapshot>> videoSnapshot;  // the one camel-case key of the card
    Optional<std::shared_ptr<ClickAlbum>> images;            // one object that holds the image list
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<QabotParagraphs>> paragraphs;  // one object that holds the paragraph list
    Optional<std::vector<std::shared_ptr<AbstractItem>>> abstracts;
    Optional<std::string> text;
    Optional<std::shared_ptr<Image>> skill_icon;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<DisplayMode> image_type;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("title", title);
        v.field("videoSnapshot", videoSnapshot);
        v.field("images", images);
        v.field("launcher", launcher);
        v.field("paragraphs", paragraphs);
        v.field("abstracts", abstracts);
        v.field("text", text);
        v.field("skill_icon", skill_icon);
        v.field("display", display);
        v.field("image_type", image_type);
    }
};

}  // namespace yelm::Template
