// The nested value types of the Common namespace, read and written as objects inside other payloads.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/Common/CommonNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::Common {

// "general_quick_app" of a template launcher.
struct GeneralQuickAppInfo : BoundPayload<GeneralQuickAppInfo> {
    static constexpr char LOG_TAG[] = "Common";
    std::string pkg_name;
    std::string path;
    Optional<std::string> parameters;
    Optional<Json::Value> extra;  // null reads as unset

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("path", path);
        v.field("parameters", parameters);
        v.field("extra", extra);
    }
};

// "loadmore_info" of search pages.
struct LoadmoreInfo : BoundPayload<LoadmoreInfo> {
    static constexpr char LOG_TAG[] = "Common";
    Optional<bool> needs_loadmore;
    Optional<std::string> origin_id;
    Optional<int32_t> delta;
    Optional<std::string> token;

    template <class V>
    void fields(V& v) {
        v.field("needs_loadmore", needs_loadmore);
        v.field("origin_id", origin_id);
        v.field("delta", delta);
        v.field("token", token);
    }
};

// "secondaries" of H5 and music cards, whose own "secondaries" is the array: the key occurs twice on the
// wire.
struct MultiExecutionSequences : BoundPayload<MultiExecutionSequences> {
    static constexpr char LOG_TAG[] = "Common";
    std::vector<Json::Value> secondaries;  // elements of any type but null

    template <class V>
    void fields(V& v) {
        v.field("secondaries", secondaries);
    }
};

// "user" of a tone switch.
struct UserInfo : BoundPayload<UserInfo> {
    static constexpr char LOG_TAG[] = "Common";
    Optional<int64_t> user_id;
    Application::Gender gender{};

    template <class V>
    void fields(V& v) {
        v.field("user_id", user_id);
        v.field("gender", gender);
    }
};

// An element of a player record's "data".
struct PropItem : BoundPayload<PropItem> {
    static constexpr char LOG_TAG[] = "Common";
    std::string name;
    std::string value;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("value", value);
    }
};

}  // namespace yelm::Common
