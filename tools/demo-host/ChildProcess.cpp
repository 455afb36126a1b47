#include "tools/demo-host/ChildProcess.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/user_launch.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Sources/testing/SpawnAttributes.h"
#endif

#include <climits>
#include <csignal>

#ifndef _WIN32
extern char** environ;
#endif

namespace demo_road {
namespace {

// Output read at a time.
constexpr size_t kReadChunkBytes = 64 * 1024;
// How long the output may take to end once the child has exited.
constexpr std::chrono::seconds kStopWait{10};
#ifdef _WIN32
constexpr std::chrono::milliseconds kCancelRetryMs{20};
#endif

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

int Milliseconds(std::chrono::milliseconds timeout) {
    return timeout.count() <= 0 ? 0 : timeout.count() > INT_MAX ? INT_MAX : static_cast<int>(timeout.count());
}

#ifdef _WIN32
std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// While the test is attached to a child's console to interrupt it, the Ctrl+C reaches the test too.
BOOL WINAPI IgnoreConsoleEvent(DWORD) {
    return TRUE;
}

// One child at a time is started or interrupted: a start holds inheritable handles, an interrupt switches the
// test's console.
std::mutex gSpawnMutex;
#endif

}  // namespace

std::string ChildProcess::Output() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mOutput;
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, timeout, [&] {
        return mOutput.find(text) != std::string::npos || mOutputEnded;
    }) && mOutput.find(text) != std::string::npos;
}

void ChildProcess::ReadOutput() {
#ifdef _WIN32
    HANDLE self = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReaderThread = self;
    }
#endif
    std::string chunk(kReadChunkBytes, '\0');
    bool carriageReturn = false;  // the last byte read was a CR not yet passed on
    for (;;) {
#ifdef _WIN32
        DWORD n = 0;
        if (!ReadFile(mOutputPipe, chunk.data(), static_cast<DWORD>(chunk.size()), &n, nullptr) || n == 0) {
            break;  // every writer has gone, or FinishOutput cancelled the read
        }
#else
        const ssize_t n = ::read(mOutputPipe, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
#endif
        std::string text;
#ifdef _WIN32
        // The C runtime writes each line end in text mode as CR LF: read them back as the LF the program wrote.
        for (DWORD i = 0; i < n; ++i) {
            if (carriageReturn && chunk[i] != '\n') {
                text += '\r';
            }
            carriageReturn = chunk[i] == '\r';
            if (!carriageReturn) {
                text += chunk[i];
            }
        }
#else
        text.assign(chunk.data(), static_cast<size_t>(n));
#endif
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mOutput += text;
        }
        mChanged.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (carriageReturn) {
            mOutput += '\r';
        }
        mOutputEnded = true;
    }
    mChanged.notify_all();
}

ChildProcess::~ChildProcess() {
    CloseInput();
    if (!WaitForExit(std::chrono::milliseconds(0))) {
        Kill();
        WaitForExit(std::chrono::seconds(30));
    }
    if (mReader.joinable()) {
        mReader.join();
    }
    CloseOutput();
#ifdef _WIN32
    if (mProcess != nullptr) {
        CloseHandle(mProcess);
    }
    if (mReaderThread != nullptr) {
        CloseHandle(mReaderThread);
    }
#else
    if (mPidFd >= 0) {
        ::close(mPidFd);
    }
#endif
}

#ifdef _WIN32
std::unique_ptr<ChildProcess> ChildProcess::Start(const Options& options, std::string* error) {
    std::unique_ptr<ChildProcess> child(new ChildProcess(options.program));
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inputRead = nullptr;
    HANDLE outputWrite = nullptr;
    std::lock_guard<std::mutex> spawn(gSpawnMutex);
    if (!CreatePipe(&inputRead, &child->mInput, &inheritable, 0)) {
        SetError(error, "CreatePipe: " + std::to_string(GetLastError()));
        return nullptr;
    }
    if (!CreatePipe(&child->mOutputPipe, &outputWrite, &inheritable, 0)) {
        SetError(error, "CreatePipe: " + std::to_string(GetLastError()));
        CloseHandle(inputRead);
        return nullptr;
    }
    SetHandleInformation(child->mInput, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(child->mOutputPipe, HANDLE_FLAG_INHERIT, 0);

    // Exactly the child's two pipe ends are inherited: none of the test's other handles (its own standard streams,
    // the cloud's sockets) may stay open in the child or in the console host Wine starts for it. A console without
    // a window: one with a window makes Wine start a desktop process that holds the test's standard error for
    // seconds after the test has ended.
    HANDLE inherited[] = {inputRead, outputWrite};
    SIZE_T listBytes = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listBytes);
    std::vector<char> listStorage(listBytes);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listStorage.data());
    const bool listed = InitializeProcThreadAttributeList(list, 1, 0, &listBytes) &&
                        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                  sizeof inherited, nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = inputRead;
    startup.StartupInfo.hStdOutput = outputWrite;
    startup.StartupInfo.hStdError = outputWrite;
    startup.lpAttributeList = list;
    std::wstring line = platform::BuildCommandLine(options.program, options.args);
    const std::wstring application = Wide(options.program);
    const std::wstring directory = Wide(options.workDir);
    PROCESS_INFORMATION process{};
    const BOOL started =
        listed && CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                                 CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                 directory.empty() ? nullptr : directory.c_str(), &startup.StartupInfo, &process);
    const DWORD startError = GetLastError();
    if (listed) {
        DeleteProcThreadAttributeList(list);
    }
    CloseHandle(inputRead);
    CloseHandle(outputWrite);
    if (!started) {
        SetError(error, "cannot start " + options.program + " (Windows error " + std::to_string(startError) + ")");
        return nullptr;
    }
    CloseHandle(process.hThread);
    child->mProcess = process.hProcess;
    child->mPid = process.dwProcessId;
    child->mReader = std::thread(&ChildProcess::ReadOutput, child.get());
    return child;
}

bool ChildProcess::WriteInput(const std::string& text) {
    DWORD written = 0;
    return mInput != nullptr && WriteFile(mInput, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

void ChildProcess::CloseInput() {
    if (mInput != nullptr) {
        CloseHandle(mInput);
        mInput = nullptr;
    }
}

void ChildProcess::CloseOutput() {
    if (mOutputPipe != nullptr) {
        CloseHandle(mOutputPipe);
        mOutputPipe = nullptr;
    }
}

bool ChildProcess::Interrupt() {
    std::lock_guard<std::mutex> spawn(gSpawnMutex);
    static const BOOL ignoring = SetConsoleCtrlHandler(&IgnoreConsoleEvent, TRUE);
    // A console's Ctrl+C goes to every process attached to it: attach to the child's alone, send, leave.
    FreeConsole();
    const bool sent = ignoring && AttachConsole(mPid) && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    FreeConsole();
    AttachConsole(ATTACH_PARENT_PROCESS);
    return sent;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    if (!mExitCode && mProcess != nullptr &&
        WaitForSingleObject(mProcess, static_cast<DWORD>(Milliseconds(timeout))) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(mProcess, &code);
        FinishOutput(std::chrono::steady_clock::now() + kStopWait);
        mExitCode = static_cast<int>(code);
    }
    return mExitCode;
}

void ChildProcess::FinishOutput(std::chrono::steady_clock::time_point deadline) {
    // Under Wine the console host of the child inherits its streams and may outlive it by seconds, so the end of
    // the output does not come with the child's. Once the child has gone, a read that blocks has had all there
    // is: cancel reads until the reader stops (a cancel between two reads hits nothing; the next one it hits).
    std::unique_lock<std::mutex> lock(mMutex);
    while (mReader.joinable() && !mOutputEnded && std::chrono::steady_clock::now() < deadline) {
        if (mReaderThread != nullptr) {
            CancelSynchronousIo(mReaderThread);
        }
        mChanged.wait_for(lock, kCancelRetryMs, [&] { return mOutputEnded; });
    }
}

void ChildProcess::Kill() {
    if (!mExitCode && mProcess != nullptr) {
        TerminateProcess(mProcess, 128 + 9);
    }
}
#else
std::unique_ptr<ChildProcess> ChildProcess::Start(const Options& options, std::string* error) {
    // A write to a child that has closed its input fails instead of ending the test.
    static const bool ignoringPipeSignal = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignoringPipeSignal;

    std::unique_ptr<ChildProcess> child(new ChildProcess(options.program));
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        SetError(error, std::string("pipe2: ") + std::strerror(errno));
        return nullptr;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        SetError(error, std::string("pipe2: ") + std::strerror(errno));
        ::close(input[0]);
        ::close(input[1]);
        return nullptr;
    }
    child->mInput = input[1];
    child->mOutputPipe = output[0];

    std::vector<std::string> args = options.args;
    args.insert(args.begin(), options.program);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!options.workDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
    }
    const testing_support::SpawnAttributes attributes;
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, options.program.c_str(), &actions, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    if (rc != 0) {
        SetError(error, "cannot start " + options.program + ": " + std::strerror(rc));
        return nullptr;
    }
    child->mPid = pid;
    child->mPidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));  // glibc's wrapper lacks C linkage
    if (child->mPidFd < 0) {
        SetError(error, std::string("pidfd_open: ") + std::strerror(errno));
        return nullptr;  // the destructor kills and reaps it
    }
    child->mReader = std::thread(&ChildProcess::ReadOutput, child.get());
    return child;
}

bool ChildProcess::WriteInput(const std::string& text) {
    size_t done = 0;
    while (mInput >= 0 && done < text.size()) {
        const ssize_t n = ::write(mInput, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return mInput >= 0;
}

void ChildProcess::CloseInput() {
    if (mInput >= 0) {
        ::close(mInput);
        mInput = -1;
    }
}

void ChildProcess::CloseOutput() {
    if (mOutputPipe >= 0) {
        ::close(mOutputPipe);
        mOutputPipe = -1;
    }
}

bool ChildProcess::Interrupt() {
    return !mExitCode && ::kill(mPid, SIGINT) == 0;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    if (mExitCode || mPid < 0) {
        return mExitCode;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pollfd exited{mPidFd, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = mPidFd < 0 ? 1 : ::poll(&exited, 1, Milliseconds(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        break;
    }
    int status = 0;
    while (::waitpid(mPid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    FinishOutput(deadline);
    mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return mExitCode;
}

void ChildProcess::Kill() {
    if (!mExitCode && mPid > 0) {
        ::kill(mPid, SIGKILL);
    }
}

void ChildProcess::FinishOutput(std::chrono::steady_clock::time_point deadline) {
    // The child's streams went to it alone, so its output ends with it.
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait_until(lock, deadline, [&] { return !mReader.joinable() || mOutputEnded; });
}
#endif

}  // namespace demo_road
