// Building messages from payloads, and parsing messages from the JSON text of frames.
//
// Every operation replaces its output only on success and never throws on any input: a text that is not JSON,
// nests too deeply, or has the wrong structure is a false result. Only buildEventFromString logs (tag
// "Event"). The parsers take the payload class from the registry and accept any registered class in any
// message kind. Stateless: any thread may call them at the same time.
#pragma once

#include <json/json.h>

#include <memory>
#include <string>
#include <utility>

#include "yelm/spec/Context.h"
#include "yelm/spec/Event.h"
#include "yelm/spec/Instruction.h"

namespace yelm {

// An event of T's namespace and name with the given id, holding payload (shared, not copied) and no contexts.
// A null payload gives false.
template <class T>
bool buildEvent(std::shared_ptr<T> payload, const std::string& id, std::shared_ptr<Event>& out) {
    if (!payload) {
        return false;
    }
    auto header = std::make_shared<EventHeader>(T::NAMESPACE, T::NAME, id);
    out = std::make_shared<Event>(std::move(header), std::move(payload));
    return true;
}

// An instruction of T's namespace and name; its dialog id is set (also when empty) and it has no dependence.
template <class T>
bool buildInstruction(std::shared_ptr<T> payload, const std::string& id, const std::string& dialogId,
                      std::shared_ptr<Instruction>& out) {
    if (!payload) {
        return false;
    }
    auto header = std::make_shared<InstructionHeader>(T::NAMESPACE, T::NAME, id);
    header->setDialogId(dialogId);
    out = std::make_shared<Instruction>(std::move(header), std::move(payload));
    return true;
}

// An event text: "header" with string "namespace", "name" and "id", an object "payload", and an optional
// "context" array whose elements that do not build are skipped with a log line.
bool buildEventFromString(const std::string& text, std::shared_ptr<Event>& out);

// One context object: "header" with string "namespace" and "name", and an object "payload". Silent.
bool buildContextFromJson(const Json::Value& json, std::shared_ptr<Context>& out);

// An instruction text: as an event's header plus an optional string "dialog_id" and object "dependence".
// Silent.
bool buildInstructionFromString(const std::string& text, std::shared_ptr<Instruction>& out);
// The same, giving null on failure (for payloads that hold a nested instruction).
std::shared_ptr<Instruction> buildInstructionFromString(const std::string& text);

}  // namespace yelm
