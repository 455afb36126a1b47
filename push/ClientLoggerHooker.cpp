#include "push/ClientLoggerHooker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

namespace {

constexpr mode_t kLogFileMode = 0600;

std::string LogFilePath(const std::string& directory) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64] = {};
    std::strftime(name, sizeof(name), ClientLoggerHooker::kFileNamePattern, &local);
    return directory + "/" + name;
}

}  // namespace

ClientLoggerHooker::ClientLoggerHooker(const std::string& directory)
    : mPath(LogFilePath(directory)),
      mFd(::open(mPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLogFileMode)),
      mWriter(mFd) {}

ClientLoggerHooker::~ClientLoggerHooker() {
    mWriter.stop();  // every queued line reaches the file first
    if (mFd >= 0) {
        ::close(mFd);
    }
}

void ClientLoggerHooker::info(const char* line) {
    WriteLine(line);
}
void ClientLoggerHooker::debug(const char* line) {
    WriteLine(line);
}
void ClientLoggerHooker::warn(const char* line) {
    WriteLine(line);
}
void ClientLoggerHooker::error(const char* line) {
    WriteLine(line);
}

void ClientLoggerHooker::WriteLine(const char* line) {
    if (mFd < 0 || line == nullptr) {
        return;
    }
    // The line and its line end as one piece, so that a reader never sees half a line.
    std::string text(line);
    text += '\n';
    mWriter.write(std::move(text));
}
