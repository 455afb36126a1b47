#include "push/ClientLoggerHooker.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/uio.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <ctime>

#include "yelm/base/Portability.h"

namespace {

#ifdef _WIN32
// Not inherited by launched programs; appends only.
int OpenLog(const std::string& path) {
    return ::_open(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_NOINHERIT | _O_BINARY, 0600);
}
#else
constexpr mode_t kLogFileMode = 0600;

int OpenLog(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLogFileMode);
}
#endif

std::string LogFilePath(const std::string& directory) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    yelm::portable::localTime(now, local);
    char name[64] = {};
    std::strftime(name, sizeof(name), ClientLoggerHooker::kFileNamePattern, &local);
    return directory + "/" + name;
}

}  // namespace

ClientLoggerHooker::ClientLoggerHooker(const std::string& directory)
    : mPath(LogFilePath(directory)),
      mFd(OpenLog(mPath)) {}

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
#ifdef _WIN32
    const std::string text = std::string(line) + "\n";
    ::_write(mFd, text.data(), static_cast<unsigned>(text.size()));
#else
    iovec parts[2];
    parts[0].iov_base = const_cast<char*>(line);
    parts[0].iov_len = std::strlen(line);
    parts[1].iov_base = const_cast<char*>("\n");
    parts[1].iov_len = 1;
    ssize_t n;
    do {
        n = ::writev(mFd, parts, 2);
    } while (n < 0 && errno == EINTR);
#endif
}
