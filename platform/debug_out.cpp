#include "platform/debug_out.h"

#include <mutex>

#include "yelm/base/LoggerWriter.h"

namespace platform {
namespace {

struct DebugOutputState {
    std::mutex mutex;
    std::function<void(const std::string&)> sink;  // GUARDED_BY(mutex)
};

// Never destroyed: threads that outlive main may still write a line.
DebugOutputState& State() {
    static DebugOutputState* state = new DebugOutputState;
    return *state;
}

}  // namespace

void DebugOutput(std::string_view line) {
    std::string text(line);
    if (text.empty() || text.back() != '\n') {
        text += '\n';
    }
    DebugOutputState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.sink) {
            state.sink(text);
            return;
        }
    }
    // Written by standard error's own thread: the caller (the instruction thread among them) never waits.
    yelm::standardErrorWriter().write(std::move(text));
}

void SetDebugOutputSink(std::function<void(const std::string&)> sink) {
    DebugOutputState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sink = std::move(sink);
}

}  // namespace platform
