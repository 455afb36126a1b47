// A main title and a subtitle, optionally touchable.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Launcher.h"

namespace yelm::Template {

struct Title : BoundPayload<Title> {
    static constexpr char LOG_TAG[] = "Template";
    std::string main_title;
    std::string sub_title;
    // The only field that may be missing. Both texts are required, but may be empty: a new Title
    // writes {"main_title":"","sub_title":""} and succeeds.
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v) {
        v.field("main_title", main_title);
        v.field("sub_title", sub_title);
        v.field("launcher", launcher);
    }
};

}  // namespace yelm::Template
