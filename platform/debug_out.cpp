#include "platform/debug_out.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif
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
#endif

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
#ifdef _WIN32
    WriteLine(text);
#else
    // Written by standard error's own thread: the caller (the instruction thread among them) never waits.
    yelm::standardErrorWriter().write(std::move(text));
#endif
}

void SetDebugOutputSink(std::function<void(const std::string&)> sink) {
    DebugOutputState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sink = std::move(sink);
}

}  // namespace platform
