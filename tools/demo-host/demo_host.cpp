// orvane-demo-host: a small host service for the module. It loads liborvane_push.so from its own directory
// (or --module PATH), prints every module message on standard output, signs in with TryReloadEngine(true),
// runs until SIGINT / SIGTERM or the time limit, then uninitialises the module.
//
//   orvane-demo-host [--module PATH] [--seconds N]
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <signal.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/host_paths.h"
#include "push/OrvanePushModule.h"

namespace {

#ifdef _WIN32
constexpr const char kModuleFile[] = "/orvane_push.dll";

void* Symbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

HANDLE gStop = nullptr;

BOOL WINAPI OnConsoleStop(DWORD) {
    SetEvent(gStop);
    return TRUE;
}
#else
constexpr const char kModuleFile[] = "/liborvane_push.so";

void* Symbol(void* module, const char* name) {
    return dlsym(module, name);
}
#endif

template <class Fn>
Fn Lookup(void* module, const char* name) {
    Fn fn = reinterpret_cast<Fn>(Symbol(module, name));
    if (fn == nullptr) {
        std::fprintf(stderr, "orvane-demo-host: %s not exported\n", name);
        std::exit(2);
    }
    return fn;
}

}  // namespace

int main(int argc, char** argv) {
    std::string modulePath = platform::GetHostDirectory() + kModuleFile;
    int seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--module") == 0) {
            modulePath = argv[i + 1];
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::atoi(argv[i + 1]);
        }
    }
    if (seconds <= 0) {
        seconds = 60;
    }

#ifdef _WIN32
    // Ctrl+C or Ctrl+Break, or the console closing, stops the host.
    gStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleStop, TRUE);
    void* module = LoadLibraryW(std::wstring(modulePath.begin(), modulePath.end()).c_str());
    if (module == nullptr) {
        std::fprintf(stderr, "orvane-demo-host: cannot load %s (%lu)\n", modulePath.c_str(), GetLastError());
        return 2;
    }
#else
    // Wait for the stop signals synchronously: they are blocked before the module starts any thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "orvane-demo-host: %s\n", dlerror());
        return 2;
    }
#endif
    const auto init = Lookup<InitOrvanePushModuleFn>(module, "InitOrvanePushModule");
    const auto uninit = Lookup<UninitOrvanePushModuleFn>(module, "UninitOrvanePushModule");
    const auto reload = Lookup<TryReloadEngineFn>(module, "TryReloadEngine");
    const auto registerConnect =
        Lookup<RegisterAccountConnectCallbackFn>(module, "RegisterAccountConnectCallback");
    const auto isStarted = Lookup<IsPushEngineStartedFn>(module, "IsPushEngineStarted");

    init([](const wchar_t* text, int level) {
        std::printf("[module %d] %ls\n", level, text);
        std::fflush(stdout);
    });
    registerConnect([] {
        std::printf("[host] account connected, engine started\n");
        std::fflush(stdout);
    });
    reload(true);

#ifdef _WIN32
    const bool signalled = WaitForSingleObject(gStop, static_cast<DWORD>(seconds) * 1000) == WAIT_OBJECT_0;
#else
    timespec limit{seconds, 0};
    const bool signalled = sigtimedwait(&stopSignals, nullptr, &limit) > 0;
#endif
    std::printf("[host] stopping (%s), engine started: %d\n", signalled ? "signal" : "time limit",
                isStarted() ? 1 : 0);
    std::fflush(stdout);
    uninit();
    std::printf("[host] module uninitialised\n");
    std::fflush(stdout);
    // The module stays loaded (on Linux it is linked with -z nodelete); its pipe server ends with the process.
#ifndef _WIN32
    dlclose(module);
#endif
    return 0;
}
