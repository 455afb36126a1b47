// Feeds arbitrary text to the frame parsers. Besides the sanitizers' checks: a message that parses and renders
// must parse again from its rendering, and from the second rendering on the text must be stable. The first
// rendering may differ from the second: it normalises what the input held loosely (invalid UTF-8 in keys
// becomes U+FFFD, which can change the keys' byte order).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "yelm/base/Logger.h"
#include "yelm/spec/MessageBuilder.h"

namespace {

// Two renderings that by design cannot read back: a context of General.UpdateGlobalContexts that did not build
// is written as null, which the reader refuses; Agent.Forward reads "forward" as text and writes it as an
// object.
bool readsBack(const std::string& fullName) {
    return fullName != "General.UpdateGlobalContexts" && fullName != "Agent.Forward";
}

[[noreturn]] void finding(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "%s:\n%s\n%s\n", what, first.c_str(), second.c_str());
    std::abort();
}

template <class M>
void expectStableRendering(const std::shared_ptr<M>& message,
                           bool (*parse)(const std::string&, std::shared_ptr<M>&)) {
    const std::shared_ptr<std::string> first = message->toJsonString();
    if (!first || !readsBack(message->getHeader()->getFullName())) {
        return;
    }
    std::shared_ptr<M> again;
    if (!parse(*first, again)) {
        finding("the rendering does not parse again", *first, "");
    }
    const std::shared_ptr<std::string> second = again->toJsonString();
    if (!second) {
        finding("a parsed rendering does not render", *first, "");
    }
    std::shared_ptr<M> third;
    if (!parse(*second, third)) {
        finding("the second rendering does not parse again", *first, *second);
    }
    const std::shared_ptr<std::string> rendered = third->toJsonString();
    if (!rendered || *rendered != *second) {
        finding("the rendering changed", *second, rendered ? *rendered : "(null)");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The parsers' log lines would only slow the run.
    yelm::Logger::setLevel(yelm::Logger::ERROR_LEVEL + 1);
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
