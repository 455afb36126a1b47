#include "push/ClientLoggerHooker.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "yelm/base/PrivateFile.h"
#else
#include <unistd.h>
#endif

#include <cstring>
#include <ctime>

#include "yelm/base/Portability.h"

namespace {

#ifdef _WIN32
// Appends only; not inherited by launched programs; a new file is the module's side's alone. Shared for
// reading and writing: a second sink of the same second appends to the same file.
int OpenLog(const std::string& path) {
    const HANDLE file = yelm::portable::createPrivateFile(path, FILE_APPEND_DATA,
                                                          FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_NOINHERIT);
    if (fd < 0) {
        ::CloseHandle(file);
    }
    return fd;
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
      mFd(OpenLog(mPath)),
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
