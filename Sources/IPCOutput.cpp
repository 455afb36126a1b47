#include "Sources/IPCOutput.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

constexpr size_t kTextBytes = 1024;

std::mutex gSinkMutex;
std::function<void(const std::string&)> gSink;  // GUARDED_BY(gSinkMutex)

}  // namespace

void IPCPrint(const char* fmt, ...) {
    char text[kTextBytes];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (n < 0) {
        return;
    }
    const size_t length = std::min(static_cast<size_t>(n), sizeof text - 1);
    std::lock_guard<std::mutex> lock(gSinkMutex);
    if (gSink) {
        gSink(std::string(text, length));
        return;
    }
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
}

void SetIPCOutputSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSink = std::move(sink);
}

std::string PrintablePipeName(const std::wstring& pipeName) {
    std::string out;
    out.reserve(pipeName.size());
    for (wchar_t c : pipeName) {
        out.push_back(static_cast<unsigned long>(c) < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}
