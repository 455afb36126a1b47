/*
 * Turns JSON into contexts, events and instructions along one path: readHeader checks the
 * structure and copies out the header texts, makePayload creates the registered class and fills
 * it, and the builder then joins header and payload into a message. The order matters, since
 * makePayload relies on the payload check in readHeader and needs the texts before they are moved
 * into the header. Events and instructions parse their own root and let the payload take from it;
 * a context given as a const value is copied from instead.
 */
#include "yelm/spec/MessageBuilder.h"

#include <type_traits>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/spec/JsonFields.h"
#include "yelm/spec/PayloadRegistry.h"

namespace yelm {
namespace {

constexpr const char* kEventTag = "Event";

// The header texts shared by the three parsers; id only for events and instructions.
struct HeaderTexts {
    std::string ns;
    std::string name;
    std::string id;
};

// True when root is an object whose "header" has the string members asked for and whose "payload" is an
// object.
bool readHeader(const Json::Value& root, bool withId, HeaderTexts& texts) {
    // The lookups run on without testing header first; a missing header shows up as members that
    // are not strings and is refused below.
    const Json::Value& header = jsonMember(root, "header");
    const Json::Value& ns = jsonMember(header, "namespace");
    const Json::Value& name = jsonMember(header, "name");
    const Json::Value& id = jsonMember(header, "id");
    if (!ns.isString() || !name.isString() || (withId && !id.isString()) ||
        !jsonMember(root, "payload").isObject()) {
        return false;
    }
    // Written only after every check has passed, so a false result leaves texts as it was.
    texts.ns = ns.asString();
    texts.name = name.asString();
    if (withId) {
        texts.id = id.asString();
    }
    return true;
}

// The two failures are kept apart for buildEventFromString, which logs a different line for each;
// the other callers only compare with kMade.
enum class PayloadResult { kMade, kUnknownName, kRefused };

// A new payload of the header's class, filled from the root's "payload" object (checked by readHeader). A
// root that the caller gives up is taken from rather than copied.
template <class Source>
PayloadResult makePayload(const HeaderTexts& texts, Source& root, std::shared_ptr<Payload>& payload) {
    // A null payload counts as an unknown name even when the registry call returns true, so the
    // calls below always have an object.
    if (!createPayload(texts.ns, texts.name, payload) || !payload) {
        return PayloadResult::kUnknownName;
    }
    bool ok;
    // The branch is chosen at compile time because a const root cannot be passed to the taking
    // calls; the unused branch is discarded for that Source.
    if constexpr (std::is_const_v<Source>) {
        ok = payload->fromJson(jsonMember(root, "payload"));
    } else {
        // The pointer is used without a null test because readHeader has already found "payload"
        // to be an object. Afterwards that member of root may be emptied and must not be read
        // again.
        ok = payload->fromJsonTaking(*jsonMutableMember(root, "payload"));
    }
    return ok ? PayloadResult::kMade : PayloadResult::kRefused;
}

// Source is deduced as const from buildContextFromJson and as mutable for the elements of an
// event's context array, which picks copying or taking in makePayload.
template <class Source>
bool buildContext(Source& json, std::shared_ptr<Context>& out) {
    HeaderTexts texts;
    if (!readHeader(json, false, texts)) {
        return false;
    }
    std::shared_ptr<Payload> payload;
    if (makePayload(texts, json, payload) != PayloadResult::kMade) {
        return false;
    }
    auto header = std::make_shared<ContextHeader>(std::move(texts.ns), std::move(texts.name));
    out = std::make_shared<Context>(std::move(header), std::move(payload));
    return true;
}

}  // namespace

bool buildContextFromJson(const Json::Value& json, std::shared_ptr<Context>& out) {
    return buildContext(json, out);
}

bool buildEventFromString(const std::string& text, std::shared_ptr<Event>& out) {
    Json::Value root;
    // A text that does not parse returns without a log line from this function, unlike the header
    // and payload failures below.
    if (!TextUtils::parseJson(text, root)) {
        return false;
    }
    HeaderTexts texts;
    if (!readHeader(root, true, texts)) {
        Logger::log(Logger::ERROR_LEVEL, kEventTag, "build event from string failed:header not correct\n");
        return false;
    }
    std::shared_ptr<Payload> payload;
    switch (makePayload(texts, root, payload)) {
        case PayloadResult::kMade:
            break;
        case PayloadResult::kUnknownName:
            Logger::log(Logger::ERROR_LEVEL, kEventTag,
                        "build event from string failed: event name or namespace not correct\n");
            return false;
        case PayloadResult::kRefused:
            Logger::log(Logger::ERROR_LEVEL, kEventTag,
                        "build event from string failed:payload not correct\n");
            return false;
    }
    auto header =
        std::make_shared<EventHeader>(std::move(texts.ns), std::move(texts.name), std::move(texts.id));
    auto event = std::make_shared<Event>(std::move(header), std::move(payload));

    // Still readable here, as only the "payload" member was given up to the payload. A missing or
    // non-array "context" is no error and gives an event without contexts.
    Json::Value* contexts = jsonMutableMember(root, "context");
    if (contexts && contexts->isArray()) {
        for (Json::Value& element : *contexts) {
            std::shared_ptr<Context> context;
            // A bad element costs only itself: with three elements and a broken second one, two
            // contexts are added and the event is still built.
            if (buildContext(element, context)) {
                event->addContext(std::move(context));
            } else {
                Logger::log(Logger::ERROR_LEVEL, kEventTag,
                            "build event from string failed:context not correct\n");
            }
        }
    }
    out = std::move(event);
    Logger::log(Logger::DEBUG_LEVEL, kEventTag, "build event from string success\n");
    return true;
}

bool buildInstructionFromString(const std::string& text, std::shared_ptr<Instruction>& out) {
    Json::Value root;
    if (!TextUtils::parseJson(text, root)) {
        return false;
    }
    HeaderTexts texts;
    if (!readHeader(root, true, texts)) {
        return false;
    }
    std::shared_ptr<Payload> payload;
    if (makePayload(texts, root, payload) != PayloadResult::kMade) {
        return false;
    }
    auto header =
        std::make_shared<InstructionHeader>(std::move(texts.ns), std::move(texts.name), std::move(texts.id));
    // Looked up in root again because HeaderTexts carries only the namespace, name and id; the
    // payload step did not touch this member.
    const Json::Value& headerJson = jsonMember(root, "header");
    const Json::Value& dialogId = jsonMember(headerJson, "dialog_id");
    // A dialog_id of another type is ignored rather than failing the instruction.
    if (dialogId.isString()) {
        header->setDialogId(dialogId.asString());
    }
    const Json::Value& dependenceJson = jsonMember(headerJson, "dependence");
    if (dependenceJson.isObject()) {
        // More lenient than InstructionDependence::fromJson: an id of any type is taken as its text (an array
        // or an object as the empty text), and nothing here fails.
        auto dependence = std::make_shared<InstructionDependence>();
        dependence->id = jsonScalarText(jsonMember(dependenceJson, "id"));
        const Json::Value& predicate = jsonMember(dependenceJson, "predicate");
        // Without a string here the predicate stays unset, which keeps it distinct from an empty
        // one.
        if (predicate.isString()) {
            dependence->predicate.emplace(predicate.asString());
        }
        header->setDependence(std::move(dependence));
    }
    out = std::make_shared<Instruction>(std::move(header), std::move(payload));
    return true;
}

std::shared_ptr<Instruction> buildInstructionFromString(const std::string& text) {
    std::shared_ptr<Instruction> instruction;
    // The result can be dropped: instruction starts null and is assigned only on success, so null
    // itself reports the failure.
    buildInstructionFromString(text, instruction);
    return instruction;
}

}  // namespace yelm
