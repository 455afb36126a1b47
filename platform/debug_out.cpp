#include "platform/debug_out.h"

#include <errno.h>
#include <unistd.h>

#include <mutex>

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

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // nobody to tell
        }
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void DebugOutput(std::string_view line) {
    std::string text(line);
    if (text.empty() || text.back() != '\n') {
        text += '\n';
    }
    DebugOutputState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.sink) {
        state.sink(text);
        return;
    }
    WriteAll(STDERR_FILENO, text);
}

void SetDebugOutputSink(std::function<void(const std::string&)> sink) {
    DebugOutputState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sink = std::move(sink);
}

}  // namespace platform
