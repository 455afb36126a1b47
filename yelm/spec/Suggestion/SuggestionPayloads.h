// The registered classes of the Suggestion namespace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Suggestion/SuggestionEnums.h"
#include "yelm/spec/Suggestion/SuggestionNamespace.h"
#include "yelm/spec/Suggestion/SuggestionTypes.h"

namespace yelm::Suggestion {

// ---- Instruction payloads.

struct FetchContextSuggestions : BoundPayload<FetchContextSuggestions, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Suggestion", "FetchContextSuggestions");
    std::vector<std::shared_ptr<SuggestionItem>> suggestions;

    template <class V>
    void fields(V& v) {
        v.field("suggestions", suggestions);
    }
};

// One skill with its function and examples.
struct RichSkillSuggestion : BoundPayload<RichSkillSuggestion, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Suggestion", "RichSkillSuggestion");
    std::string session_id;
    bool show_examples_directly = false;
    std::shared_ptr<SkillDesc> skill;
    std::shared_ptr<FunctionDesc> function;
    std::vector<std::shared_ptr<ExampleDesc>> examples;

    template <class V>
    void fields(V& v) {
        v.field("session_id", session_id);
        v.field("show_examples_directly", show_examples_directly);
        v.field("skill", skill);
        v.field("function", function);
        v.field("examples", examples);
    }
};

struct ShowContextSuggestions : BoundPayload<ShowContextSuggestions, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Suggestion", "ShowContextSuggestions");
    Optional<std::shared_ptr<CloudControlV3>> cloud_control;
    std::vector<std::shared_ptr<QuerySuggestion>> suggestions;

    template <class V>
    void fields(V& v) {
        v.field("cloud_control", cloud_control);
        v.field("suggestions", suggestions);
    }
};

// ---- Context payloads.

struct RichSkillSuggestionInfo : BoundPayload<RichSkillSuggestionInfo, ContextPayload> {
    YELM_PAYLOAD_NAMES("Suggestion", "RichSkillSuggestionInfo");
    std::string session_id;

    template <class V>
    void fields(V& v) {
        v.field("session_id", session_id);
    }
};

// The queries exposed to the user.
struct UploadExposeQueries : BoundPayload<UploadExposeQueries, ContextPayload> {
    YELM_PAYLOAD_NAMES("Suggestion", "UploadExposeQueries");
    Optional<std::string> correlation_request;
    Optional<std::string> invoked_by;
    std::vector<std::shared_ptr<ExposeQuery>> expose_queries;

    template <class V>
    void fields(V& v) {
        v.field("correlation_request", correlation_request);
        v.field("invoked_by", invoked_by);
        v.field("expose_queries", expose_queries);
    }
};

}  // namespace yelm::Suggestion
