// A touchable button: a label and its launch target.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Launcher.h"

namespace yelm::Template {

// A touchable button.
struct Button : BoundPayload<Button> {
    static constexpr char LOG_TAG[] = "Template";
    std::string text;
    std::shared_ptr<Launcher> launcher;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("launcher", launcher);
    }
};

}  // namespace yelm::Template
