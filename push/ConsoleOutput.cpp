#include "push/ConsoleOutput.h"

#include <mutex>

#include "yelm/base/LoggerWriter.h"

namespace {

struct ConsoleState {
    std::mutex mutex;
    std::function<void(const std::string&)> sink;  // GUARDED_BY(mutex)
};

// Never destroyed: engine threads may still print while the process exits.
ConsoleState& State() {
    static ConsoleState* state = new ConsoleState;
    return *state;
}

}  // namespace

void ConsoleOutput(std::string_view text) {
    ConsoleState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.sink) {
            state.sink(std::string(text));
            return;
        }
    }
    // The engine logger's standard output lines go the same way, so the two keep one order.
    yelm::standardOutputWriter().write(std::string(text));
}

void SetConsoleOutputSink(std::function<void(const std::string&)> sink) {
    std::function<void(const std::string&)> previous;
    ConsoleState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    previous.swap(state.sink);
    state.sink = std::move(sink);
}
