#include "yelm/spec/Event.h"

namespace yelm {

bool Event::toJson(Json::Value& out) const {
    if (!out.isNull() && !out.isObject()) {
        return false;
    }
    if (!getHeader()->toJson(out["header"])) {
        return false;
    }
    if (!getPayload()->toJson(out["payload"])) {
        return false;
    }
    if (!mContexts.empty()) {
        Json::Value contexts(Json::arrayValue);
        for (const auto& context : mContexts) {
            Json::Value rendered;
            context->toJson(rendered);
            contexts.append(std::move(rendered));
        }
        out["context"] = std::move(contexts);
    }
    return true;
}

}  // namespace yelm
