// An Android key code to inject, with an optional task.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Task.h"

namespace yelm::Template {

// An Android key code to inject.
struct AndroidKeyCode : BoundPayload<AndroidKeyCode> {
    static constexpr char LOG_TAG[] = "Template";
    int32_t key_code = 0;
    Optional<std::string> description;
    Optional<std::shared_ptr<Task>> task;

    template <class V>
    void fields(V& v) {
        v.field("key_code", key_code);
        v.field("description", description);
        v.field("task", task);
    }
};

}  // namespace yelm::Template
