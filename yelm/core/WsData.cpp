#include "yelm/core/WsData.h"

#include "yelm/base/TimeUtils.h"
#include "yelm/spec/Event.h"

namespace yelm {

WsData::WsData(WsDataType type, std::shared_ptr<const std::string> text,
               std::shared_ptr<const std::vector<uint8_t>> binary, std::shared_ptr<YelmError> error,
               std::shared_ptr<Instruction> instruction, std::shared_ptr<Event> event)
    : type(type),
      text(std::move(text)),
      binary(std::move(binary)),
      error(std::move(error)),
      instruction(std::move(instruction)),
      event(std::move(event)),
      timestamp(TimeUtils::currentTimeMillis()) {}

std::shared_ptr<WsData> WsData::fromText(std::shared_ptr<const std::string> text) {
    return std::shared_ptr<WsData>(new WsData(WsDataType::TEXT, std::move(text), nullptr, nullptr));
}

std::shared_ptr<WsData> WsData::fromText(std::shared_ptr<const std::string> text,
                                         std::shared_ptr<Instruction> instruction) {
    return std::shared_ptr<WsData>(
        new WsData(WsDataType::TEXT, std::move(text), nullptr, nullptr, std::move(instruction)));
}

std::shared_ptr<WsData> WsData::fromEvent(const std::shared_ptr<Event>& event) {
    return std::shared_ptr<WsData>(
        new WsData(WsDataType::TEXT, event->toJsonString(), nullptr, nullptr, nullptr, event));
}

std::shared_ptr<WsData> WsData::fromBinary(std::shared_ptr<const std::vector<uint8_t>> binary) {
    return std::shared_ptr<WsData>(new WsData(WsDataType::BINARY, nullptr, std::move(binary), nullptr));
}

std::shared_ptr<WsData> WsData::fromError(std::shared_ptr<YelmError> error) {
    return std::shared_ptr<WsData>(new WsData(WsDataType::ERROR, nullptr, nullptr, std::move(error)));
}

}  // namespace yelm
