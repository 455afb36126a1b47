// The registry rows of one namespace: its registered classes, tested in the order given (the catalogue's
// order).
//
//     bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
//         return PayloadRows<Abort, Ack, AudioStore>::create(name, out);
//     }
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "yelm/spec/Payload.h"

namespace yelm {

template <class... Classes>
struct PayloadRows {
    static_assert(((std::is_base_of_v<EventPayload, Classes> ||
                    std::is_base_of_v<InstructionPayload, Classes> ||
                    std::is_base_of_v<ContextPayload, Classes>)&&...),
                  "only event, instruction and context payloads are registered");

    // A new, empty object of the first class whose NAME equals name (exact bytes); out is replaced only then.
    // A miss compares strings and allocates nothing.
    static bool create(const std::string& name, std::shared_ptr<Payload>& out) {
        return (tryCreate<Classes>(name, out) || ...);
    }

  private:
    template <class T>
    static bool tryCreate(const std::string& name, std::shared_ptr<Payload>& out) {
        if (name != T::NAME) {
            return false;
        }
        out = std::make_shared<T>();
        return true;
    }
};

}  // namespace yelm
