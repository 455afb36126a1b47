// How an application is controlled.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/Launcher.h"

namespace yelm::Template {

struct AppControl : BoundPayload<AppControl> {
    static constexpr char LOG_TAG[] = "Template";
    std::string type;  // free text
    std::string name;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::string> app_sign;
    Optional<std::string> nonce;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("name", name);
        v.field("launcher", launcher);
        v.field("app_sign", app_sign);
        v.field("nonce", nonce);
    }
};

}  // namespace yelm::Template
