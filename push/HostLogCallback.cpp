#include "push/HostLogCallback.h"

#include <cstdarg>
#include <cwchar>
#include <mutex>

namespace {

struct HostLogState {
    std::mutex mutex;
    HostLogFunction callback;  // GUARDED_BY(mutex)
};

// Never destroyed: pipe and engine threads may still send a message while the process exits.
HostLogState& State() {
    static HostLogState* state = new HostLogState;
    return *state;
}

HostLogFunction CopyCallback() {
    HostLogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.callback;
}

}  // namespace

void SetHostLogCallback(HostLogFunction callback) {
    HostLogState& state = State();
    HostLogFunction previous;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        previous.swap(state.callback);
        state.callback = std::move(callback);
    }
    // The old callable is destroyed outside the lock: its captures are the host's business.
}

void ClearHostLogCallback() {
    SetHostLogCallback(nullptr);
}

void ModuleMessage(const wchar_t* format, ...) {
    const HostLogFunction callback = CopyCallback();
    if (!callback) {
        return;
    }
    wchar_t text[kModuleMessageBufferChars] = {};
    va_list args;
    va_start(args, format);
    // On overflow glibc writes the characters that fit but no terminator, and returns -1: cut here.
    vswprintf(text, kModuleMessageBufferChars, format, args);
    va_end(args);
    text[kModuleMessageBufferChars - 1] = L'\0';
    callback(text, 0);
}
