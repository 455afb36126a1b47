#include "push/ConsoleOutput.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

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
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.sink) {
        state.sink(std::string(text));
        return;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // nobody reads standard output: the text is lost, as a console line would be
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

void SetConsoleOutputSink(std::function<void(const std::string&)> sink) {
    std::function<void(const std::string&)> previous;
    ConsoleState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    previous.swap(state.sink);
    state.sink = std::move(sink);
}
