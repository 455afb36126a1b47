#include "push/ClientLoggerHooker.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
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
      mFd(::open(mPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLogFileMode)) {}

ClientLoggerHooker::~ClientLoggerHooker() {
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
    std::lock_guard<std::mutex> lock(mMutex);
    // The line and its line end in one append, so that a reader never sees half a line.
    iovec parts[2];
    parts[0].iov_base = const_cast<char*>(line);
    parts[0].iov_len = std::strlen(line);
    parts[1].iov_base = const_cast<char*>("\n");
    parts[1].iov_len = 1;
    ssize_t n;
    do {
        n = ::writev(mFd, parts, 2);
    } while (n < 0 && errno == EINTR);
}
