// fake-account-service: serves the account pipe for demos and end-to-end tests.
//
//   fake-account-service [options]
//     --socket PATH            pipe to serve (default $ORVANE_PIPE_DIR/B582BD8E-707D-4B6A-A7DF-15819DB2C13C;
//                              on Windows \\.\pipe\B582BD8E-707D-4B6A-A7DF-15819DB2C13C)
//     --logged-out             answer the logon-state request with "not logged on"
//     --service-token TEXT     service token to answer with (default "st")
//     --service-token-sid SID  answer with this sid instead of echoing the request's ("" sends none)
//     --service-token-error N  error code of the service-token answer
//     --access-token TEXT      (default "AT")     --device-id TEXT   (default "D1")
//     --expires-in N           (default 7200)     --auth-error N     error code of the auth-info answer
//     --delay-ms N             wait before every answer
//
// Prints "ready <path>" once it listens, then one line per message received ("frame <conn> name" or
// "frame <conn> case <N> bytes <n>"; never the contents, which carry the client secret). Commands on standard
// input, one per line: login [code], logout [code], drop, stop, start, logged-on 0|1, quit. Ends at "quit",
// at the end of standard input, or on SIGINT / SIGTERM (on Windows Ctrl+C, Ctrl+Break or the console
// closing).
#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#endif

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "tools/fake-account-service/FakeAccountService.h"

using fake_account::FakeAccountService;

namespace {

// How often received frames are printed when no input comes.
constexpr std::chrono::milliseconds kFramePrintMs{100};

// Standard input and the requests to stop: the one part of the program that differs between platforms.
// Make it before any thread starts.
class Input {
  public:
    enum class Event {
        kQuiet,  // nothing within the wait
        kData,   // text came
        kEnd,    // standard input ended (after the text that came with it)
        kStop,   // asked to stop
    };

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Waits up to timeout; appends whatever standard input gave to text.
    Event Wait(std::chrono::milliseconds timeout, std::string& text);

  private:
#ifdef _WIN32
    std::thread mReader;
#else
    sigset_t mSignals;
    int mSignalFd;
#endif
};

#ifdef _WIN32
// What the reader thread, the console handler and Wait share. Never freed: a console handler's thread may still
// run while the program returns.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::string text;                // GUARDED_BY(mutex)
    bool ended = false;              // GUARDED_BY(mutex)
    bool stop = false;               // GUARDED_BY(mutex)
    bool closing = false;            // GUARDED_BY(mutex)
    HANDLE readerThread = nullptr;   // GUARDED_BY(mutex); for CancelSynchronousIo
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // set when the program is about to return
};

Shared& State() {
    static Shared* const state = new Shared;
    return *state;
}

BOOL WINAPI OnConsoleEvent(DWORD type) {
    Shared& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.stop = true;
    }
    state.changed.notify_all();
    if (type == CTRL_CLOSE_EVENT) {
        // The process ends when this returns: give the program its time to stop the service first.
        WaitForSingleObject(state.done, 5000);
    }
    return TRUE;
}

// A blocking read on a thread of its own, so that a pipe, a console and a file are read alike;
// CancelSynchronousIo ends the read when the program stops first.
void ReadInput() {
    Shared& state = State();
    HANDLE self = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.readerThread = self;
    }
    char buf[512];
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.closing) {
                break;
            }
        }
        DWORD n = 0;
        if (in == nullptr || in == INVALID_HANDLE_VALUE || !ReadFile(in, buf, sizeof buf, &n, nullptr) ||
            n == 0) {
            break;  // the end, a broken pipe, or cancelled
        }
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.text.append(buf, n);
        }
        state.changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.ended = true;
    }
    state.changed.notify_all();
}

Input::Input() {
    SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
    mReader = std::thread(&ReadInput);
}

Input::~Input() {
    Shared& state = State();
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        state.closing = true;
        // The read may not have begun when a cancel comes: cancel until the reader has gone.
        while (!state.ended) {
            if (state.readerThread != nullptr) {
                CancelSynchronousIo(state.readerThread);
            }
            state.changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return state.ended; });
        }
    }
    mReader.join();
    CloseHandle(state.readerThread);
    SetEvent(state.done);
}

Input::Event Input::Wait(std::chrono::milliseconds timeout, std::string& text) {
    Shared& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.changed.wait_for(lock, timeout, [&] { return state.stop || state.ended || !state.text.empty(); });
    const bool data = !state.text.empty();
    text += state.text;
    state.text.clear();
    if (state.stop) {
        return Event::kStop;
    }
    return state.ended ? Event::kEnd : data ? Event::kData : Event::kQuiet;
}
#else
Input::Input() {
    // Signals are taken through a descriptor, so block them before any thread starts.
    sigemptyset(&mSignals);
    sigaddset(&mSignals, SIGINT);
    sigaddset(&mSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &mSignals, nullptr);
    mSignalFd = signalfd(-1, &mSignals, SFD_CLOEXEC);
}

Input::~Input() {
    ::close(mSignalFd);
}

Input::Event Input::Wait(std::chrono::milliseconds timeout, std::string& text) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {mSignalFd, POLLIN, 0}};
    ::poll(fds, 2, static_cast<int>(timeout.count()));
    if ((fds[1].revents & POLLIN) != 0) {
        return Event::kStop;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP)) == 0) {
        return Event::kQuiet;
    }
    char buf[512];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof(buf));
    if (n <= 0) {
        return Event::kEnd;
    }
    text.append(buf, static_cast<size_t>(n));
    return Event::kData;
}
#endif

int Usage(const char* arg) {
    std::fprintf(stderr,
                 "fake-account-service: bad argument \"%s\" (see the comment at the top of main.cpp)\n", arg);
    return 2;
}

void PrintNewFrames(const FakeAccountService& service, size_t& printed) {
    const auto frames = service.Frames();
    for (; printed < frames.size(); ++printed) {
        const auto& f = frames[printed];
        if (f.isName) {
            std::printf("frame %llu name\n", static_cast<unsigned long long>(f.connection));
        } else {
            std::printf("frame %llu case %d bytes %zu\n", static_cast<unsigned long long>(f.connection),
                        f.commandCase, f.raw.size());
        }
    }
    std::fflush(stdout);
}

// Runs the whole lines of pending and leaves the rest there; false at "quit".
bool RunCommands(FakeAccountService& service, std::string& pending) {
    size_t eol;
    while ((eol = pending.find('\n')) != std::string::npos) {
        std::istringstream line(pending.substr(0, eol));
        pending.erase(0, eol + 1);
        std::string cmd;
        int32_t arg = 0;
        line >> cmd >> arg;
        if (cmd == "login") {
            std::printf("sent login to %zu\n", service.SendLogin(arg));
        } else if (cmd == "logout") {
            std::printf("sent logout to %zu\n", service.SendLogout(arg));
        } else if (cmd == "drop") {
            service.DropConnections();
            std::printf("dropped\n");
        } else if (cmd == "stop") {
            service.Stop();
            std::printf("stopped\n");
        } else if (cmd == "start") {
            std::printf(service.Start() ? "ready %s\n" : "start failed %s\n", service.SocketPath().c_str());
        } else if (cmd == "logged-on") {
            service.SetLoggedOn(arg != 0);
            std::printf("logged-on %d\n", arg != 0 ? 1 : 0);
        } else if (cmd == "quit") {
            return false;
        } else if (!cmd.empty()) {
            std::printf("unknown command %s\n", cmd.c_str());
        }
        std::fflush(stdout);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path = fake_account::DefaultSocketPath();
    fake_account::LogonAnswer logon;
    fake_account::ServiceTokenAnswer serviceToken;
    fake_account::AuthInfoAnswer authInfo;
    long delayMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--logged-out") {
            logon.loggedOn = false;
        } else if (!hasValue) {
            return Usage(argv[i]);
        } else if (a == "--socket") {
            path = argv[++i];
        } else if (a == "--service-token") {
            serviceToken.serviceToken = argv[++i];
        } else if (a == "--service-token-sid") {
            serviceToken.echoSid = false;
            serviceToken.sid = argv[++i];
        } else if (a == "--service-token-error") {
            serviceToken.errorCode = static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10));
        } else if (a == "--access-token") {
            authInfo.accessToken = argv[++i];
        } else if (a == "--device-id") {
            authInfo.deviceId = argv[++i];
        } else if (a == "--expires-in") {
            authInfo.expiresIn = std::strtoll(argv[++i], nullptr, 10);
        } else if (a == "--auth-error") {
            authInfo.errorCode = static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10));
        } else if (a == "--delay-ms") {
            delayMs = std::strtol(argv[++i], nullptr, 10);
        } else {
            return Usage(argv[i]);
        }
    }

    Input input;
    FakeAccountService service(path);
    service.SetLogon(logon);
    service.SetServiceToken(serviceToken);
    service.SetAuthInfo(authInfo);
    service.SetAnswerDelay(std::chrono::milliseconds(delayMs));
    if (!service.Start()) {
        return 1;
    }
    std::printf("ready %s\n", service.SocketPath().c_str());
    std::fflush(stdout);

    size_t printed = 0;
    std::string pending;
    for (;;) {
        const Input::Event event = input.Wait(kFramePrintMs, pending);
        PrintNewFrames(service, printed);
        if (event == Input::Event::kStop || !RunCommands(service, pending) || event == Input::Event::kEnd) {
            break;
        }
    }
    service.Stop();
    return 0;
}
