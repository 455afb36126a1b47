/*
 * Logs before it filters by code, so a quiet error still leaves its line in the engine log.
 */
#include "push/ErrorCapabilityImpl.h"

#include "push/ConsoleOutput.h"
#include "yelm/base/Logger.h"

namespace YelmAdapter {

namespace {

// Errors that recur in normal operation: logged only.
bool IsQuiet(int32_t code) {
    // A code not listed here counts as loud and reaches the console.
    return code == yelm::YelmErrorCode::AUTH_FAILED || code == yelm::YelmErrorCode::CONNECT_FAILED ||
           code == yelm::YelmErrorCode::ASR_TIMEOUT || code == yelm::YelmErrorCode::TTS_TIMEOUT;
}

}  // namespace

void ErrorCapabilityImpl::onError(const std::shared_ptr<yelm::YelmError>& error) {
    if (!error) {
        return;
    }
    // The message is passed as an argument, so a % inside it is not read as a format.
    yelm::Logger::log(yelm::Logger::ERROR_LEVEL, kLogTag, "[ERROR]onError, code=%d, msg=%s", error->code,
                      error->message.c_str());
    if (!IsQuiet(error->code)) {
        ConsoleOutput("[ERROR]onError, code=" + std::to_string(error->code) + ", msg=" + error->message +
                      "\n");
    }
}

}  // namespace YelmAdapter
