// orvane-demo-host: a small host service for the module. It loads liborvane_push.so from its own directory
// (or --module PATH), prints every module message on standard output, signs in with TryReloadEngine(true),
// runs until SIGINT / SIGTERM or the time limit, then uninitialises the module.
//
//   orvane-demo-host [--module PATH] [--seconds N]
#include <dlfcn.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/host_paths.h"
#include "push/OrvanePushModule.h"

namespace {

template <class Fn>
Fn Lookup(void* module, const char* name) {
    Fn fn = reinterpret_cast<Fn>(dlsym(module, name));
    if (fn == nullptr) {
        std::fprintf(stderr, "orvane-demo-host: %s not exported\n", name);
        std::exit(2);
    }
    return fn;
}

}  // namespace

int main(int argc, char** argv) {
    std::string modulePath = platform::GetHostDirectory() + "/liborvane_push.so";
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

    timespec limit{seconds, 0};
    const int signal = sigtimedwait(&stopSignals, nullptr, &limit);
    std::printf("[host] stopping (%s), engine started: %d\n", signal > 0 ? "signal" : "time limit",
                isStarted() ? 1 : 0);
    std::fflush(stdout);
    uninit();
    std::printf("[host] module uninitialised\n");
    std::fflush(stdout);
    // The module stays loaded (it is linked with -z nodelete); its pipe server ends with the process.
    dlclose(module);
    return 0;
}
