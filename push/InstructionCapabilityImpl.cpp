#include "push/InstructionCapabilityImpl.h"

#include <stdexcept>

#include "platform/debug_out.h"
#include "push/ConsoleOutput.h"
#include "push/YelmEngine.h"
#include "yelm/base/Logger.h"
#include "yelm/spec/Instruction.h"
#include "yelm/spec/SpeechRecognizer/SpeechRecognizerPayloads.h"

namespace YelmAdapter {

InstructionCapabilityImpl::InstructionCapabilityImpl(YelmEngine& host) : mHost(host) {}

bool InstructionCapabilityImpl::processBinary(const uint8_t* /*data*/, int /*length*/) {
    return true;
}

bool InstructionCapabilityImpl::process(const std::shared_ptr<yelm::Instruction>& instruction) {
    try {
        if (!instruction || !instruction->getHeader()) {
            throw std::invalid_argument("no instruction");
        }
        const yelm::InstructionHeader& header = *instruction->getHeader();
        platform::DebugOutput("====> ns: " + header.getNamespace() + ", name: " + header.getName());
        if (header.getNamespace() == "General") {
            mHost.HandlePushInstruction(instruction);
        } else if (header.getNamespace() == "SpeechRecognizer" && header.getName() == "RecognizeResult") {
            const auto* result =
                dynamic_cast<const yelm::SpeechRecognizer::RecognizeResult*>(instruction->getPayload().get());
            if (result == nullptr) {
                throw std::invalid_argument("not a recognition result");
            }
            if (result->results.empty()) {
                ConsoleOutput("[WARN]no ASR result\n");
            }
        } else if (header.getNamespace() == "Dialog" && header.getName() == "Finish") {
            const std::string dialogId =
                header.getDialogId().hasValue() ? header.getDialogId().value() : std::string("null");
            yelm::Logger::log(yelm::Logger::DEBUG_LEVEL, kLogTag, "[Dialog]finish eventId= %s",
                              dialogId.c_str());
        }
    } catch (...) {
        yelm::Logger::log(yelm::Logger::ERROR_LEVEL, kLogTag, "HandleInstruction exception.");
    }
    return true;
}

}  // namespace YelmAdapter
