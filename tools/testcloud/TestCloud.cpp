#include "tools/testcloud/TestCloud.h"

#include <fcntl.h>
#if defined(_WIN32)
// Under Wine the cloud still runs as a Linux process (Debian's python3): see launch().
#include <io.h>
#include <sys/stat.h>
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Sources/testing/SpawnAttributes.h"

#if !defined(_WIN32)
extern char** environ;
#endif

namespace orvane::testcloud {
namespace {

constexpr const char* kPython = ORVANE_TESTCLOUD_PYTHON;
constexpr const char* kScript = ORVANE_TESTCLOUD_SCRIPT;
constexpr const char* kReadyPrefix = "TESTCLOUD READY ";
constexpr const char* kSettingsName = "orvane-push.json";
// The cloud stops within a second of being asked; this bounds a cloud that does not.
constexpr std::chrono::milliseconds kStopTimeoutMs{15000};
constexpr std::chrono::milliseconds kShutdownCallTimeoutMs{5000};
// Slack on top of a wait's own time-out for the round trip around it.
constexpr std::chrono::milliseconds kWaitSlackMs{10000};
constexpr size_t kMaxLineBytes = 256 * 1024 * 1024;
constexpr size_t kReadChunkBytes = 64 * 1024;

using Clock = std::chrono::steady_clock;

void setError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

std::string errnoText(const std::string& what) {
#if defined(_WIN32)
    if (errno == 0) {
        return what + ": Windows error " + std::to_string(::WSAGetLastError());
    }
#endif
    return what + ": " + std::strerror(errno);
}

#if defined(_WIN32)
// The control channel and the cloud's standard streams are winsock sockets here; the rest of this file keeps
// them in ints like descriptors (socket handles fit).
int closeFd(int fd) {
    return ::closesocket(static_cast<SOCKET>(fd));
}
int pollOne(int fd, short events, int timeoutMs) {
    WSAPOLLFD p{static_cast<SOCKET>(fd), events, 0};
    errno = 0;
    return ::WSAPoll(&p, 1, timeoutMs);
}
long receiveSome(int fd, char* buffer, size_t length) {
    errno = 0;
    return ::recv(static_cast<SOCKET>(fd), buffer, static_cast<int>(length), 0);
}
long sendSome(int fd, const char* data, size_t length) {
    errno = 0;
    return ::send(static_cast<SOCKET>(fd), data, static_cast<int>(length), 0);
}
bool startSockets() {
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}
#else
int closeFd(int fd) {
    return ::close(fd);
}
int pollOne(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, timeoutMs);
}
long receiveSome(int fd, char* buffer, size_t length) {
    return ::read(fd, buffer, length);
}
long sendSome(int fd, const char* data, size_t length) {
    return ::send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
}
bool startSockets() {
    return true;
}
#endif

int remainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
        return 0;
    }
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

bool parseJson(const std::string& text, Json::Value& out, std::string* error) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &out, &errors)) {
            setError(error, "not JSON: " + errors);
            return false;
        }
    } catch (const std::exception& e) {  // jsoncpp throws past its nesting limit
        setError(error, std::string("not JSON: ") + e.what());
        return false;
    }
    return true;
}

std::string compactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    return Json::writeString(builder, value);
}

Json::Value failure(const std::string& why) {
    Json::Value answer(Json::objectValue);
    answer["ok"] = false;
    answer["error"] = why;
    return answer;
}

class Fd {
  public:
    explicit Fd(int fd) : mFd(fd) {}
    ~Fd() {
        if (mFd >= 0) {
            closeFd(mFd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return mFd; }

  private:
    int mFd;
};

// Waits until fd is ready for events or the deadline passes; false on time-out or error.
bool waitReady(int fd, short events, Clock::time_point deadline, std::string* error) {
    for (;;) {
        int n = pollOne(fd, events, remainingMs(deadline));
        if (n > 0) {
            return true;
        }
        if (n == 0) {
            setError(error, "timed out");
            return false;
        }
        if (errno != EINTR) {
            setError(error, errnoText("poll"));
            return false;
        }
    }
}

int connectLoopback(int port, std::string* error) {
#if defined(_WIN32)
    int fd = startSockets() ? static_cast<int>(::socket(AF_INET, SOCK_STREAM, 0)) : -1;
#else
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
#endif
    if (fd < 0) {
        setError(error, errnoText("socket"));
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) {
        setError(error, errnoText("connect to the control port"));
        closeFd(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string& data, Clock::time_point deadline, std::string* error) {
    size_t sent = 0;
    while (sent < data.size()) {
        if (!waitReady(fd, POLLOUT, deadline, error)) {
            return false;
        }
        long n = sendSome(fd, data.data() + sent, data.size() - sent);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n < 0) {
            setError(error, errnoText("send"));
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads up to the first line feed; what follows it stays in buffer.
bool readLine(int fd, std::string& buffer, std::string& line, Clock::time_point deadline,
              std::string* error) {
    for (;;) {
        size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        if (buffer.size() > kMaxLineBytes) {
            setError(error, "line too long");
            return false;
        }
        if (!waitReady(fd, POLLIN, deadline, error)) {
            return false;
        }
        char chunk[kReadChunkBytes];
        long n = receiveSome(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n < 0) {
            setError(error, errnoText("read"));
            return false;
        }
        if (n == 0) {
            setError(error, "end of file");
            return false;
        }
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return static_cast<bool>(in) || in.eof();
}

// The cloud's command line: the program, its script and the options of this run.
std::vector<std::string> cloudArguments(const TestCloudOptions& options, const std::string& workDir) {
    std::vector<std::string> args = {kPython, "-B", kScript, "--dir", workDir, "--time-limit",
                                     std::to_string(options.timeLimitSeconds), "--watch-stdin"};
    if (options.ipSan) {
        args.emplace_back("--ip-san");
    }
    if (options.verbose) {
        args.emplace_back("--verbose");
    }
    return args;
}

}  // namespace

bool runningUnderWine() {
#if defined(_WIN32)
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

RefusingLoopbackPort::RefusingLoopbackPort() {
    if (!startSockets()) {
        return;
    }
    mFd = static_cast<int>(::socket(AF_INET, SOCK_STREAM, 0));
    if (mFd < 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(mFd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        mPort = ntohs(address.sin_port);
    }
}

RefusingLoopbackPort::~RefusingLoopbackPort() {
    if (mFd >= 0) {
        closeFd(mFd);
    }
}

std::unique_ptr<TestCloud> TestCloud::start(const TestCloudOptions& options, std::string* error) {
    std::unique_ptr<TestCloud> cloud(new TestCloud());
    if (!cloud->launch(options, error)) {
        return nullptr;  // the destructor has reaped whatever was started
    }
    return cloud;
}

#if defined(_WIN32)
namespace {

// Wine runs Linux programs too, but hands them no Windows pipe: the cloud's standard input and output are one
// loopback TCP connection instead, which bash opens and then gives to python3. bash stays as the parent and
// reports python3's exit status as the last line. Paths cross between the two sides through Wine's own
// conversions (Z:\ is the Linux root).
using PathConverter = char* (*)(const wchar_t*);
using DosPathConverter = wchar_t* (*)(const char*);

std::string unixPath(const std::string& windowsPath) {
    static const auto convert = reinterpret_cast<PathConverter>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (convert == nullptr) {
        return std::string();
    }
    std::wstring wide(windowsPath.begin(), windowsPath.end());
    char* converted = convert(wide.c_str());
    if (converted == nullptr) {
        return std::string();
    }
    std::string out(converted);
    ::HeapFree(::GetProcessHeap(), 0, converted);
    return out;
}

std::string windowsPath(const std::string& unixPath) {
    static const auto convert = reinterpret_cast<DosPathConverter>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
    if (convert == nullptr) {
        return std::string();
    }
    wchar_t* converted = convert(unixPath.c_str());
    if (converted == nullptr) {
        return std::string();
    }
    std::string out;
    for (const wchar_t* c = converted; *c != L'\0'; ++c) {
        out.push_back(*c == L'\\' ? '/' : static_cast<char>(*c));
    }
    ::HeapFree(::GetProcessHeap(), 0, converted);
    return out;
}

// One word for bash: single-quoted. No double quote or backslash may reach the Windows command line.
bool shellWord(const std::string& word, std::string& out) {
    if (word.find_first_of("\"\\") != std::string::npos) {
        return false;
    }
    out += '\'';
    for (char c : word) {
        if (c == '\'') {
            out += "'\''";
        } else {
            out += c;
        }
    }
    out += "' ";
    return true;
}

constexpr const char* kExitPrefix = "TESTCLOUD EXIT ";
constexpr const char* kBash = "/bin/bash";

// Starts a Linux program (Wine gives no process handle for one).
bool startLinuxProgram(const std::string& program, const std::string& arguments, std::string* error) {
    std::string windowsProgram = windowsPath(program);
    std::string line = "\"" + windowsProgram + "\" " + arguments;
    std::wstring wideProgram(windowsProgram.begin(), windowsProgram.end());
    std::wstring wideLine(line.begin(), line.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (windowsProgram.empty() || !::CreateProcessW(wideProgram.c_str(), &wideLine[0], nullptr, nullptr, FALSE, 0,
                                                    nullptr, nullptr, &startup, &process)) {
        setError(error, "cannot start " + program + " (Windows error " + std::to_string(::GetLastError()) + ")");
        return false;
    }
    if (process.hThread != nullptr) {
        ::CloseHandle(process.hThread);
    }
    if (process.hProcess != nullptr) {
        ::CloseHandle(process.hProcess);
    }
    return true;
}

}  // namespace

bool TestCloud::launch(const TestCloudOptions& options, std::string* error) {
    if (!startSockets()) {
        setError(error, errnoText("WSAStartup"));
        return false;
    }
    std::string unixDir;
    if (options.workDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
        for (int attempt = 0; attempt < 100 && mWorkDir.empty(); ++attempt) {
            std::string candidate = base + "/orvane-testcloud-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                    std::to_string(::GetTickCount64()) + "-" + std::to_string(attempt);
            std::error_code failed;
            if (std::filesystem::create_directory(windowsPath(candidate), failed)) {
                unixDir = candidate;
                mWorkDir = windowsPath(candidate);
            }
        }
        if (mWorkDir.empty()) {
            setError(error, "cannot make a work directory under " + base);
            return false;
        }
        mOwnsWorkDir = true;
    } else {
        mWorkDir = options.workDir;
        unixDir = unixPath(options.workDir);
    }

    Fd listener(static_cast<int>(::socket(AF_INET, SOCK_STREAM, 0)));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (listener.get() < 0 ||
        ::bind(static_cast<SOCKET>(listener.get()), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(static_cast<SOCKET>(listener.get()), 1) != 0 ||
        ::getsockname(static_cast<SOCKET>(listener.get()), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        setError(error, errnoText("listening socket for the cloud's streams"));
        return false;
    }
    std::vector<std::string> args = cloudArguments(options, unixDir);
    std::string command;
    for (const std::string& arg : args) {
        if (arg.empty() || !shellWord(arg, command)) {
            setError(error, "the cloud's command cannot be passed on: " + arg);
            return false;
        }
    }
    const std::string script = "exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(ntohs(address.sin_port)) +
                               " || exit 1; " + command + "<&3 >&3 3>&-; echo \"" + kExitPrefix + "$?\" >&3";
    std::string quoted;
    for (char c : script) {
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    }
    if (!startLinuxProgram(kBash, "-c \"" + quoted + "\"", error)) {
        return false;
    }
    if (!waitReady(listener.get(), POLLRDNORM, Clock::now() + options.readyTimeout, error)) {
        setError(error, "the test cloud did not connect its streams");
        return false;
    }
    int stream = static_cast<int>(::accept(static_cast<SOCKET>(listener.get()), nullptr, nullptr));
    if (stream < 0) {
        setError(error, errnoText("accept the cloud's streams"));
        return false;
    }
    mStdinFd = stream;
    mStdoutFd = stream;
    if (!readReady(options.readyTimeout, error)) {
        return false;
    }
    mPid = static_cast<pid_t>(mInfo["pid"].isInt() ? mInfo["pid"].asInt() : -1);
    // The ready line names Linux paths; this side opens them through their Windows names.
    for (const char* key : {"dir", "settings", "ca", "other_ca", "log"}) {
        if (mInfo[key].isString()) {
            mInfo[key] = windowsPath(mInfo[key].asString());
        }
    }
    return true;
}
#else
bool TestCloud::launch(const TestCloudOptions& options, std::string* error) {
    if (options.workDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvane-testcloud-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            setError(error, errnoText("mkdtemp " + pattern));
            return false;
        }
        mWorkDir = buffer.data();
        mOwnsWorkDir = true;
    } else {
        mWorkDir = options.workDir;
    }

    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) < 0) {
        setError(error, errnoText("pipe2"));
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) < 0) {
        setError(error, errnoText("pipe2"));
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    std::vector<std::string> args = cloudArguments(options, mWorkDir);
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Nothing else of the test process reaches the cloud: an inherited socket would stay open in it.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The cloud handles SIGTERM and SIGINT itself.
    const testing_support::SpawnAttributes attributes;
    int rc = ::posix_spawn(&mPid, kPython, &actions, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    mStdinFd = in[1];
    mStdoutFd = out[0];
    if (rc != 0) {
        mPid = -1;
        errno = rc;
        setError(error, errnoText(std::string("posix_spawn ") + kPython));
        return false;
    }
    return readReady(options.readyTimeout, error);
}

#endif

bool TestCloud::readReady(std::chrono::milliseconds timeout, std::string* error) {
    std::string buffer;
    std::string line;
    std::string why;
    if (!readLine(mStdoutFd, buffer, line, Clock::now() + timeout, &why)) {
        setError(error,
                 "the test cloud did not become ready: " + why + " (log: " + mWorkDir + "/testcloud.log)");
        return false;
    }
    if (line.rfind(kReadyPrefix, 0) != 0) {
        setError(error, "unexpected first line from the test cloud: " + line.substr(0, 200));
        return false;
    }
    Json::Value info;
    if (!parseJson(line.substr(std::strlen(kReadyPrefix)), info, &why) || !info.isObject() ||
        !info["ports"].isObject()) {
        setError(error, "bad ready line: " + why);
        return false;
    }
    mInfo = info;
    return true;
}

TestCloud::~TestCloud() {
    stop();
}

#if defined(_WIN32)
bool TestCloud::stop() {
    if (mStopped) {
        return mCleanExit;
    }
    mStopped = true;
    if (mStdoutFd >= 0) {
        if (mInfo.isObject()) {
            Json::Value request;
            request["cmd"] = "shutdown";
            call(request, kShutdownCallTimeoutMs);
        }
        // End of the cloud's standard input; its output ends with bash's exit line when it has exited.
        ::shutdown(static_cast<SOCKET>(mStdoutFd), SD_SEND);
        auto deadline = Clock::now() + kStopTimeoutMs;
        std::string rest;
        bool ended = false;
        for (;;) {
            if (!waitReady(mStdoutFd, POLLRDNORM, deadline, nullptr)) {
                break;
            }
            char chunk[kReadChunkBytes];
            long n = receiveSome(mStdoutFd, chunk, sizeof chunk);
            if (n <= 0) {
                ended = n == 0;
                break;
            }
            rest.append(chunk, static_cast<size_t>(n));
            if (rest.size() > kReadChunkBytes) {
                rest.erase(0, rest.size() - kReadChunkBytes);
            }
        }
        if (!ended && mPid > 0) {
            startLinuxProgram("/bin/kill", "-KILL " + std::to_string(mPid), nullptr);
        }
        mCleanExit = ended && rest.find(std::string(kExitPrefix) + "0\n") != std::string::npos;
        closeFd(mStdoutFd);
        mStdoutFd = -1;
        mStdinFd = -1;
        mPid = -1;
    }
    if (mOwnsWorkDir) {
        std::error_code ignored;
        std::filesystem::remove_all(mWorkDir, ignored);
    }
    return mCleanExit;
}
#else
bool TestCloud::stop() {
    if (mStopped) {
        return mCleanExit;
    }
    mStopped = true;
    if (mPid > 0) {
        if (mInfo.isObject()) {
            Json::Value request;
            request["cmd"] = "shutdown";
            call(request, kShutdownCallTimeoutMs);
        }
        ::close(mStdinFd);
        mStdinFd = -1;
        // The cloud's standard output ends when it has exited; nothing else holds the pipe's write end.
        auto deadline = Clock::now() + kStopTimeoutMs;
        bool ended = false;
        for (;;) {
            if (!waitReady(mStdoutFd, POLLIN, deadline, nullptr)) {
                break;
            }
            char chunk[kReadChunkBytes];
            ssize_t n = ::read(mStdoutFd, chunk, sizeof chunk);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                ended = n == 0;
                break;
            }
        }
        if (!ended) {
            ::kill(mPid, SIGKILL);
        }
        int status = 0;
        pid_t reaped;
        do {
            reaped = ::waitpid(mPid, &status, 0);
        } while (reaped < 0 && errno == EINTR);
        mCleanExit = ended && reaped == mPid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        mPid = -1;
    }
    if (mStdinFd >= 0) {
        ::close(mStdinFd);
        mStdinFd = -1;
    }
    if (mStdoutFd >= 0) {
        ::close(mStdoutFd);
        mStdoutFd = -1;
    }
    if (mOwnsWorkDir) {
        std::error_code ignored;
        std::filesystem::remove_all(mWorkDir, ignored);
    }
    return mCleanExit;
}

#endif

int TestCloud::port(const char* kind) const {
    const Json::Value& ports = mInfo["ports"];
    return ports.isObject() && ports[kind].isInt() ? ports[kind].asInt() : -1;
}

std::string TestCloud::infoText(const char* key) const {
    const Json::Value& value = mInfo[key];
    return value.isString() ? value.asString() : std::string();
}

int TestCloud::controlPort() const {
    return port("control");
}
int TestCloud::httpPort() const {
    return port("http");
}
int TestCloud::accessPort() const {
    return port("access");
}
int TestCloud::speechPort() const {
    return port("speech");
}
std::string TestCloud::httpHost() const {
    return "localhost:" + std::to_string(httpPort());
}
std::string TestCloud::accessHost() const {
    return "127.0.0.1:" + std::to_string(accessPort());
}
std::string TestCloud::speechHost() const {
    return "localhost:" + std::to_string(speechPort());
}
std::string TestCloud::accessAlias() const {
    return infoText("access_alias");
}
std::string TestCloud::settingsPath() const {
    return infoText("settings");
}
std::string TestCloud::defaultKeyId() const {
    return infoText("default_key_id");
}
std::string TestCloud::serviceKeyId() const {
    return infoText("service_key_id");
}

std::string TestCloud::caPem() const {
    std::string text;
    return readFile(infoText("ca"), text) ? text : std::string();
}

std::string TestCloud::otherCaPem() const {
    std::string text;
    return readFile(infoText("other_ca"), text) ? text : std::string();
}

bool TestCloud::installSettings(const std::string& directory, std::string* error) const {
    std::string text;
    if (!readFile(settingsPath(), text)) {
        setError(error, "cannot read " + settingsPath());
        return false;
    }
    std::string path = directory + "/" + kSettingsName;
#if defined(_WIN32)
    // No modes on Windows: the file's access is its directory's.
    int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        setError(error, errnoText("open " + path));
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::_close(fd); }
    } guard{fd};
#else
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        setError(error, errnoText("open " + path));
        return false;
    }
    Fd guard(fd);
    if (::fchmod(fd, 0600) < 0) {
        setError(error, errnoText("fchmod " + path));
        return false;
    }
#endif
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            setError(error, errnoText("write " + path));
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

Json::Value TestCloud::call(const Json::Value& request, std::chrono::milliseconds timeout) const {
    if (controlPort() <= 0) {
        return failure("the test cloud is not running");
    }
    std::string why;
    Fd fd(connectLoopback(controlPort(), &why));
    if (fd.get() < 0) {
        return failure(why);
    }
    auto deadline = Clock::now() + timeout;
    if (!sendAll(fd.get(), compactJson(request) + "\n", deadline, &why)) {
        return failure("control request: " + why);
    }
    std::string buffer;
    std::string line;
    if (!readLine(fd.get(), buffer, line, deadline, &why)) {
        return failure("control answer: " + why);
    }
    Json::Value answer;
    if (!parseJson(line, answer, &why) || !answer.isObject()) {
        return failure("control answer: " + why);
    }
    return answer;
}

bool TestCloud::command(const Json::Value& request, std::string* error) const {
    Json::Value answer = call(request);
    if (answer["ok"].isBool() && answer["ok"].asBool()) {
        return true;
    }
    setError(error, answer["error"].isString() ? answer["error"].asString() : std::string("no answer"));
    return false;
}

namespace {

Json::Value request(const char* cmd) {
    Json::Value r(Json::objectValue);
    r["cmd"] = cmd;
    return r;
}

void setConn(Json::Value& r, int conn) {
    if (conn > 0) {
        r["conn"] = conn;
    }
}

}  // namespace

bool TestCloud::reset(bool tokens) const {
    Json::Value r = request("reset");
    r["tokens"] = tokens;
    return command(r);
}

bool TestCloud::resetScripts() const {
    Json::Value r = request("reset");
    r["events"] = false;
    return command(r);
}

bool TestCloud::setOptions(const Json::Value& options) const {
    Json::Value r = request("set_options");
    r["options"] = options;
    return command(r);
}

bool TestCloud::queueUpgrade(const Json::Value& answer, int count, const std::string& mode,
                             const std::string& path) const {
    Json::Value r = request("queue_upgrade");
    r["answers"].append(answer);
    r["count"] = count;
    r["mode"] = mode;
    r["path"] = path;
    return command(r);
}

bool TestCloud::queueHttp(const std::string& path, const Json::Value& answer, int count) const {
    Json::Value r = request("queue_http");
    r["path"] = path;
    r["answers"].append(answer);
    r["count"] = count;
    return command(r);
}

bool TestCloud::setHttp(const std::string& path, const Json::Value& answer) const {
    Json::Value r = request("set_http");
    r["path"] = path;
    r["answer"] = answer;
    return command(r);
}

bool TestCloud::sendText(const std::string& text, int conn, bool raw, int fragments) const {
    Json::Value r = request("send");
    r["text"] = text;
    r["raw"] = raw;
    r["fragments"] = fragments;
    setConn(r, conn);
    return command(r);
}

bool TestCloud::sendJson(const Json::Value& message, int conn) const {
    Json::Value r = request("send");
    r["json"] = message;
    setConn(r, conn);
    return command(r);
}

bool TestCloud::sendBinary(const std::vector<uint8_t>& bytes, int conn, bool raw) const {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            chunk |= bytes[i + 2];
        }
        encoded += kAlphabet[(chunk >> 18) & 63];
        encoded += kAlphabet[(chunk >> 12) & 63];
        encoded += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        encoded += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    Json::Value r = request("send");
    r["binary_b64"] = encoded;
    r["raw"] = raw;
    setConn(r, conn);
    return command(r);
}

bool TestCloud::closeConnection(int code, const std::string& reason, int conn) const {
    Json::Value r = request("close");
    r["code"] = code;
    r["reason"] = reason;
    setConn(r, conn);
    return command(r);
}

bool TestCloud::dropConnection(int conn) const {
    Json::Value r = request("close");
    r["drop"] = true;
    setConn(r, conn);
    return command(r);
}

bool TestCloud::resetConnection(int conn) const {
    Json::Value r = request("reset_connection");
    setConn(r, conn);
    return command(r);
}

Json::Value TestCloud::connections() const {
    Json::Value answer = call(request("connections"));
    return answer["ok"].isBool() && answer["ok"].asBool() ? answer["connections"] : Json::Value();
}

Json::Value TestCloud::events(int64_t since, const std::vector<std::string>& types) const {
    Json::Value r = request("events");
    r["since"] = Json::Int64(since);
    for (const auto& type : types) {
        r["types"].append(type);
    }
    Json::Value answer = call(r);
    return answer["ok"].isBool() && answer["ok"].asBool() ? answer["events"] : Json::Value();
}

int64_t TestCloud::lastSeq() const {
    Json::Value r = request("events");
    r["since"] = Json::Int64(INT64_MAX / 2);
    Json::Value answer = call(r);
    return answer["last"].isInt64() ? answer["last"].asInt64() : -1;
}

Json::Value TestCloud::waitFor(const Json::Value& match, int64_t since,
                               std::chrono::milliseconds timeout) const {
    Json::Value r = request("wait");
    r["match"] = match;
    r["since"] = Json::Int64(since);
    r["timeout_ms"] = Json::Int64(timeout.count());
    Json::Value answer = call(r, timeout + kWaitSlackMs);
    return answer["ok"].isBool() && answer["ok"].asBool() ? answer["event"] : Json::Value();
}

std::vector<TestCloud::ChallengeFault> TestCloud::challengeFaults() {
    Json::Value withheld;
    withheld["challenge"]["send"] = false;
    Json::Value wrongName;
    wrongName["challenge"]["text"] =
        R"({"header":{"namespace":"Settings","name":"Other","id":"x"},"payload":{}})";
    Json::Value garbage;
    garbage["challenge"]["text"] = "garbage{";
    return {{"challenge withheld", withheld}, {"wrong challenge", wrongName}, {"garbage challenge", garbage}};
}

Json::Value TestCloud::refusal(int status, int subCode) {
    Json::Value answer(Json::objectValue);
    answer["status"] = status;
    if (subCode != 0) {
        answer["sub_code"] = subCode;
    }
    return answer;
}

Json::Value TestCloud::malformedSwitch(const std::vector<std::string>& omitHeaders,
                                       const Json::Value& replaceHeaders) {
    Json::Value answer(Json::objectValue);
    answer["status"] = 101;
    answer["omit_headers"] = Json::Value(Json::arrayValue);
    for (const auto& name : omitHeaders) {
        answer["omit_headers"].append(name);
    }
    if (replaceHeaders.isObject() && !replaceHeaders.empty()) {
        answer["headers"] = replaceHeaders;
    }
    return answer;
}

Json::Value TestCloud::action(const std::string& name) {
    Json::Value answer(Json::objectValue);
    answer["action"] = name;
    return answer;
}

Json::Value TestCloud::httpAnswer(int status, const Json::Value& body) {
    Json::Value answer(Json::objectValue);
    answer["status"] = status;
    answer[body.isString() ? "body" : "json"] = body;
    return answer;
}

}  // namespace orvane::testcloud
