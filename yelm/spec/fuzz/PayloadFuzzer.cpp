// Feeds arbitrary payloads to every registered payload class. An input is a wire name ("System.Ack", split at
// its first full stop), a line feed, and the payload's JSON text. Besides the sanitizers' checks:
//   - reading a read-only document and reading one given up (fromJsonTaking) agree, and the first leaves the
//     document as it was;
//   - a successful read renders, and a new object of the same class accepts that rendering and renders it to
//     the same text. Where the first rendering held invalid UTF-8 in keys, jsoncpp's writer has normalised it
//     (U+FFFD can change the keys' order), so the text compared is jsoncpp's own re-rendering of it.
// At exit the run prints how many registered names had a payload read successfully ("names reached").
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/spec/Payload.h"
#include "yelm/spec/PayloadRegistry.h"

namespace {

struct WireName {
    const char* ns;
    const char* name;
};

// Every named class; a named class that is not registered is dropped at start.
const WireName kNamed[] = {
#include "PayloadNames.inc"
};

struct Registered {
    std::string ns;
    std::string name;
    std::string fullName;
    bool reached = false;
};

std::vector<Registered>& registered() {
    static std::vector<Registered> names;
    return names;
}

// Two classes whose renderings by design cannot read back: a context of General.UpdateGlobalContexts that did
// not build is written as null, which the reader refuses; Agent.Forward reads "forward" as text and writes it
// as an object (and a forward that is no instruction cannot render).
bool readsBack(const std::string& fullName) {
    return fullName != "General.UpdateGlobalContexts" && fullName != "Agent.Forward";
}

[[noreturn]] void finding(const Registered& name, const char* what, const std::string& first,
                          const std::string& second) {
    std::fprintf(stderr, "%s: %s:\n%s\n%s\n", name.fullName.c_str(), what, first.c_str(), second.c_str());
    std::abort();
}

std::shared_ptr<yelm::Payload> create(const Registered& name) {
    std::shared_ptr<yelm::Payload> payload;
    if (!yelm::createPayload(name.ns, name.name, payload) || !payload) {
        std::fprintf(stderr, "%s: the registry no longer creates it\n", name.fullName.c_str());
        std::abort();
    }
    return payload;
}

bool render(const yelm::Payload& payload, std::string& text) {
    Json::Value out;
    return payload.toJson(out) && yelm::TextUtils::json2text(out, text);
}

void printReached() {
    size_t reached = 0;
    for (const Registered& name : registered()) {
        reached += name.reached ? 1 : 0;
    }
    std::fprintf(stderr, "names reached: %zu of %zu registered\n", reached, registered().size());
    if (registered().size() - reached <= 50) {
        for (const Registered& name : registered()) {
            if (!name.reached) {
                std::fprintf(stderr, "  not reached: %s\n", name.fullName.c_str());
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    yelm::Logger::setLevel(yelm::Logger::ERROR_LEVEL + 1);  // "not set!" lines would only slow the run
    for (const WireName& wire : kNamed) {
        std::shared_ptr<yelm::Payload> probe;
        if (yelm::createPayload(wire.ns, wire.name, probe)) {
            registered().push_back({wire.ns, wire.name, std::string(wire.ns) + "." + wire.name});
        }
    }
    std::atexit(printReached);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    if (lineEnd == std::string::npos) {
        return 0;
    }
    const std::string wire = input.substr(0, lineEnd);
    Registered* name = nullptr;
    for (Registered& candidate : registered()) {
        if (candidate.fullName == wire) {
            name = &candidate;
            break;
        }
    }
    Json::Value document;
    if (name == nullptr || !yelm::TextUtils::parseJson(input.substr(lineEnd + 1), document)) {
        return 0;
    }

    const Json::Value original = document;
    std::shared_ptr<yelm::Payload> read = create(*name);
    const bool ok = read->fromJson(document);
    if (!(document == original)) {
        finding(*name, "reading a read-only document changed it", "", "");
    }
    std::shared_ptr<yelm::Payload> taken = create(*name);
    if (taken->fromJsonTaking(document) != ok) {
        finding(*name, "reading a document given up gives another result", "", "");
    }
    std::string readText;
    std::string takenText;
    const bool readRenders = render(*read, readText);
    if (readRenders != render(*taken, takenText) || readText != takenText) {
        finding(*name, "the two reads render differently", readText, takenText);
    }
    if (!ok) {
        return 0;
    }
    name->reached = true;
    if (!readsBack(name->fullName)) {
        return 0;
    }
    if (!readRenders) {
        finding(*name, "a successful read does not render", "", "");
    }

    Json::Value rendered;
    std::string expected;
    if (!yelm::TextUtils::parseJson(readText, rendered) || !yelm::TextUtils::json2text(rendered, expected)) {
        finding(*name, "the rendering is no JSON", readText, "");
    }
    std::shared_ptr<yelm::Payload> again = create(*name);
    if (!again->fromJson(rendered)) {
        finding(*name, "a new object refuses the rendering", readText, "");
    }
    std::string againText;
    if (!render(*again, againText)) {
        finding(*name, "the rendering read back does not render", readText, "");
    }
    if (againText != expected) {
        finding(*name, "the rendering changed", expected, againText);
    }
    return 0;
}
