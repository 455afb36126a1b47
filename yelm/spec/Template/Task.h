// A task that a launch target opens, shown by its name and icon.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Image.h"

namespace yelm::Template {

// Not Common::LoadType: value 2 is "QUIT" here.
YELM_ENUM(TaskLoadType, taskLoadType, "REFRESH", "APPEND", "QUIT")

struct Task : BoundPayload<Task> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    std::shared_ptr<Image> icon;
    std::string id;
    TaskLoadType load_type{};
    Optional<bool> can_ui_back;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("icon", icon);
        v.field("id", id);
        v.field("load_type", load_type);
        v.field("can_ui_back", can_ui_back);
    }
};

}  // namespace yelm::Template
