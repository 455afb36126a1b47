// The nested value types of the General namespace.
#pragma once

#include <cstdint>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/General/GeneralNamespace.h"

namespace yelm::General {

// The meta data of a push; read with the push but never handed on to the push clients.
struct PushMsgMeta : BoundPayload<PushMsgMeta> {
    static constexpr char LOG_TAG[] = "General";
    std::string id;
    std::string sub_type;
    int64_t send_timestamp = 0;
    int64_t expiration_in_seconds = 0;

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("sub_type", sub_type);
        v.field("send_timestamp", send_timestamp);
        v.field("expiration_in_seconds", expiration_in_seconds);
    }
};

// Names one context by its header words.
struct ContextDeleteItem : BoundPayload<ContextDeleteItem> {
    static constexpr char LOG_TAG[] = "General";
    std::string namespace_;
    std::string name;

    template <class V>
    void fields(V& v) {
        v.field("namespace", namespace_);
        v.field("name", name);
    }
};

}  // namespace yelm::General
