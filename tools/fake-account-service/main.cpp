// fake-account-service: serves the account pipe for demos and end-to-end tests.
//
//   fake-account-service [options]
//     --socket PATH            socket to serve (default
//     $ORVANE_PIPE_DIR/B582BD8E-707D-4B6A-A7DF-15819DB2C13C)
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
// at the end of standard input, or on SIGINT / SIGTERM.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/fake-account-service/FakeAccountService.h"

using fake_account::FakeAccountService;

namespace {

int Usage(const char* arg) {
    std::fprintf(stderr,
                 "fake-account-service: bad argument \"%s\" (see the comment at the top of main.cpp)\n", arg);
    return 2;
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

    // Signals are taken through a descriptor, so block them before any thread starts.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int sigFd = signalfd(-1, &signals, SFD_CLOEXEC);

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
    bool running = true;
    while (running) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {sigFd, POLLIN, 0}};
        ::poll(fds, 2, 100);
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
        if ((fds[1].revents & POLLIN) != 0) {
            break;
        }
        if ((fds[0].revents & (POLLIN | POLLHUP)) == 0) {
            continue;
        }
        char buf[512];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof(buf));
        if (n <= 0) {
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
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
                std::printf(service.Start() ? "ready %s\n" : "start failed %s\n",
                            service.SocketPath().c_str());
            } else if (cmd == "logged-on") {
                service.SetLoggedOn(arg != 0);
                std::printf("logged-on %d\n", arg != 0 ? 1 : 0);
            } else if (cmd == "quit") {
                running = false;
                break;
            } else if (!cmd.empty()) {
                std::printf("unknown command %s\n", cmd.c_str());
            }
            std::fflush(stdout);
        }
    }
    service.Stop();
    return 0;
}
