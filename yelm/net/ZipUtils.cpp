#include "yelm/net/ZipUtils.h"

#include "yelm/base/Logger.h"

namespace yelm {

bool ZipUtils::compress(const uint8_t*, int, std::vector<uint8_t>&) {
    Logger::log(Logger::ERROR_LEVEL, "ZipUtils", "zip not supported!\n");
    return false;
}

}  // namespace yelm
