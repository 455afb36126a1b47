#include "push/StorageCapabilityImpl.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>

#include "yelm/base/PrivateFile.h"
#else
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <vector>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"

namespace {

constexpr const char kLogTag[] = "StorageCapabilityImpl";
constexpr const char kFileName[] = "data.json";
#ifdef _WIN32
// Writes text to a new file beside path and moves it over path, through to the disk. False, with nothing
// changed, on any failure.
bool ReplaceFile(const std::string& directory, const std::string& path, const std::string& text) {
    // Each attempt takes a name of its own: one left behind by a crash fails this attempt, not the next.
    static std::atomic<unsigned> attempts{0};
    const std::string temp = directory + "/." + kFileName + "." + std::to_string(GetCurrentProcessId()) +
                             "." + std::to_string(++attempts);
    // A new file of our own, not shared: only the module's side may read it, whatever the directory hands
    // down (a file that exists already would keep its own protection).
    HANDLE file = yelm::portable::createPrivateFile(temp, GENERIC_WRITE, 0, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok = (text.empty() || (WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written,
                                                nullptr) &&
                                      written == text.size())) &&
                    FlushFileBuffers(file);
    CloseHandle(file);
    const std::wstring wideTemp = yelm::portable::widen(temp);
    if (!ok || !MoveFileExW(wideTemp.c_str(), yelm::portable::widen(path).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(wideTemp.c_str());
        return false;
    }
    return true;
}
#else
constexpr mode_t kFileMode = 0600;

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes text to a new file beside path and renames it over path. False, with nothing changed, on any
// failure.
bool ReplaceFile(const std::string& directory, const std::string& path, const std::string& text) {
    std::string tmpl = directory + "/." + kFileName + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = fchmod(fd, kFileMode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(name.data(), path.c_str()) != 0) {
        unlink(name.data());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}
#endif

}  // namespace

StorageCapabilityImpl::StorageCapabilityImpl(const std::string& directory)
    : mDirectory(directory), mPath(directory + "/" + kFileName) {
    Load();
}

StorageCapabilityImpl::~StorageCapabilityImpl() {
    yelm::Logger::log(yelm::Logger::DEBUG_LEVEL, kLogTag, "~StorageCapabilityImpl");
}

void StorageCapabilityImpl::Load() {
    std::lock_guard<std::mutex> lock(mMutex);
    // The path is UTF-8, as the rewrite takes it, not the system's narrow code page.
    std::ifstream file(std::filesystem::u8path(mPath));
    if (!file.is_open()) {
        return;
    }
    std::string text;
    std::string line;
    while (std::getline(file, line)) {
        text += line;
    }
    // A text that does not parse keeps what the reader had taken before the fault.
    yelm::TextUtils::text2json(text, mStore);
    if (!mStore.isObject() && !mStore.isNull()) {
        mStore = Json::Value();
    }
}

bool StorageCapabilityImpl::save(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mMutex);
    mStore[key] = value;
    Rewrite();
    return true;
}

bool StorageCapabilityImpl::read(const std::string& key, std::string& value) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Inserting access: an absent key joins the store as null and is written by the next change.
    const Json::Value& member = mStore[key];
    if (member.isArray() || member.isObject()) {
        value.clear();
    } else {
        value = member.asString();  // null "", numbers and booleans as their JSON text
    }
    return !value.empty();
}

bool StorageCapabilityImpl::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStore.isObject()) {
        mStore.removeMember(key);
    }
    Rewrite();
    return true;
}

bool StorageCapabilityImpl::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mStore.clear();  // an object loses its members; null stays null
    Rewrite();
    return true;
}

void StorageCapabilityImpl::Rewrite() {
    std::string text;
    yelm::TextUtils::json2text(mStore, text);
    if (text.empty()) {
        return;
    }
    // A failure is silent by design: the next change writes the whole store again.
    ReplaceFile(mDirectory, mPath, text + "\n");
}
