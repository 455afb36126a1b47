// An entry that leads elsewhere. Every field is optional.
#pragma once

#include <memory>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

struct JumpItem : BoundPayload<JumpItem> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::shared_ptr<Title>> title;
    Optional<std::shared_ptr<Image>> icon;
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("icon", icon);
        v.field("launcher", launcher);
    }
};

}  // namespace yelm::Template
