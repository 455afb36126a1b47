// The module's five entry points, exported from liborvane_push.so as unmangled names. The host service loads
// the module, calls InitOrvanePushModule once, TryReloadEngine to sign in and start the engine, and
// UninitOrvanePushModule before it unloads the module. The callables are passed by value.
#pragma once

#include <functional>

#include "push/HostLogCallback.h"

extern "C" {

// Stores the log callback (module messages, level 0) and starts the module's worker thread; does not sign in.
void InitOrvanePushModule(HostLogFunction log);
// Stops and joins the worker, releases the engine and drops the log callback.
void UninitOrvanePushModule();
// Signs in and starts the engine unless one is started; force replaces a running engine.
void TryReloadEngine(bool force);
// Called after each successful engine start; replaces the previous callable.
void RegisterAccountConnectCallback(std::function<void()> callback);
// Whether an engine was started and not since released by a logout.
bool IsPushEngineStarted();
}

// The exports' types, for a host that looks them up with dlsym.
using InitOrvanePushModuleFn = void (*)(HostLogFunction);
using UninitOrvanePushModuleFn = void (*)();
using TryReloadEngineFn = void (*)(bool);
using RegisterAccountConnectCallbackFn = void (*)(std::function<void()>);
using IsPushEngineStartedFn = bool (*)();
