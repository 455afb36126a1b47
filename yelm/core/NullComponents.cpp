#include "yelm/core/NullComponents.h"

#include "yelm/base/Logger.h"

namespace yelm {

bool NullLongConnection::open() {
    Logger::log(Logger::ERROR_LEVEL, "WsClient", "open: no long connection in this build\n");
    return false;
}

}  // namespace yelm
