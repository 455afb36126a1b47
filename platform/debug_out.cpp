#include "platform/debug_out.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <errno.h>
#include <unistd.h>
#endif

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

#ifdef _WIN32
// The debugger's channel; the text is UTF-8.
void WriteLine(const std::string& text) {
    const int chars = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(chars > 0 ? chars : 0), L'\0');
    if (chars > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), chars);
    }
    OutputDebugStringW(wide.c_str());
}
#else
void WriteLine(const std::string& text) {
    const int fd = STDERR_FILENO;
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
#endif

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
    WriteLine(text);
}

void SetDebugOutputSink(std::function<void(const std::string&)> sink) {
    DebugOutputState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sink = std::move(sink);
}

}  // namespace platform
