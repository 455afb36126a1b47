#include "yelm/core/YelmError.h"

namespace yelm {

std::shared_ptr<YelmError> YelmError::create(int32_t code, const char* message, const std::string& eventId) {
    return std::make_shared<YelmError>(code, message ? message : "", std::optional<std::string>(eventId));
}

}  // namespace yelm
