// One item of traffic between the engine's threads: a text frame, a binary (audio) frame or an error.
//
// Immutable once made. Exactly one payload pointer is set, the one that matches `type`; the payload is
// shared, not copied, so a consumer reads the very buffer its producer handed over. Order between items is
// the order of the queue they travel in, never the time stamp (two items of one millisecond carry the same
// stamp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/core/YelmError.h"

namespace yelm {

enum class WsDataType : int32_t { TEXT = 0, BINARY = 1, ERROR = 2 };

class Event;
class Instruction;

struct WsData {
    static std::shared_ptr<WsData> fromText(std::shared_ptr<const std::string> text);
    // A text frame together with the instruction its receiver already built from it.
    static std::shared_ptr<WsData> fromText(std::shared_ptr<const std::string> text,
                                            std::shared_ptr<Instruction> instruction);
    // The text of an event the engine sends (its cached rendering, which must be set), with the event, so
    // the sender does not parse it back to log and track it.
    static std::shared_ptr<WsData> fromEvent(const std::shared_ptr<Event>& event);
    static std::shared_ptr<WsData> fromBinary(std::shared_ptr<const std::vector<uint8_t>> binary);
    static std::shared_ptr<WsData> fromError(std::shared_ptr<YelmError> error);

    const WsDataType type;
    const std::shared_ptr<const std::string> text;             // UTF-8 JSON, for TEXT
    const std::shared_ptr<const std::vector<uint8_t>> binary;  // for BINARY
    const std::shared_ptr<YelmError> error;                    // for ERROR
    // For TEXT: the instruction built from `text` on the receiving thread, so it is parsed once; else null.
    const std::shared_ptr<Instruction> instruction;
    // For TEXT made by fromEvent: the event `text` was rendered from; else null.
    const std::shared_ptr<Event> event;
    const int64_t timestamp;  // milliseconds since the Unix epoch, at construction

  private:
    // Only the factories make items, so the payload always matches the type.
    WsData(WsDataType type, std::shared_ptr<const std::string> text,
           std::shared_ptr<const std::vector<uint8_t>> binary, std::shared_ptr<YelmError> error,
           std::shared_ptr<Instruction> instruction = nullptr, std::shared_ptr<Event> event = nullptr);
};

}  // namespace yelm
