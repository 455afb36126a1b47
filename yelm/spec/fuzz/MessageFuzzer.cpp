// Feeds arbitrary text to the frame parsers. Besides the sanitizers' checks, every message that parses must
// render, and its rendering must parse again and render to the same text (no output that the parsers refuse,
// such as the 1e+9999 of an infinite float).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "yelm/base/Logger.h"
#include "yelm/spec/MessageBuilder.h"

namespace {

template <class M>
void expectStableRendering(const std::shared_ptr<M>& message,
                           bool (*parse)(const std::string&, std::shared_ptr<M>&)) {
    const std::shared_ptr<std::string> text = message->toJsonString();
    if (!text) {
        std::fprintf(stderr, "a parsed message does not render\n");
        std::abort();
    }
    std::shared_ptr<M> again;
    if (!parse(*text, again)) {
        std::fprintf(stderr, "the rendering does not parse again: %s\n", text->c_str());
        std::abort();
    }
    const std::shared_ptr<std::string> second = again->toJsonString();
    if (!second || *second != *text) {
        std::fprintf(stderr, "the rendering changed:\n%s\n%s\n", text->c_str(),
                     second ? second->c_str() : "(null)");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    yelm::Logger::setLevel(yelm::Logger::ERROR_LEVEL +
                           1);  // the event parser's lines would only slow the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::shared_ptr<yelm::Instruction> instruction;
    if (yelm::buildInstructionFromString(text, instruction)) {
        expectStableRendering<yelm::Instruction>(instruction, yelm::buildInstructionFromString);
    }
    std::shared_ptr<yelm::Event> event;
    if (yelm::buildEventFromString(text, event)) {
        expectStableRendering<yelm::Event>(event, yelm::buildEventFromString);
    }
    return 0;
}
