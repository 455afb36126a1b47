#include "push/OrvanePushModule.h"

#include "push/CPushManager.h"

#define ORVANE_EXPORT __attribute__((visibility("default")))

extern "C" {

ORVANE_EXPORT void InitOrvanePushModule(HostLogFunction log) {
    SetHostLogCallback(std::move(log));
    kord::CPushManager::Instance().Init();
}

ORVANE_EXPORT void UninitOrvanePushModule() {
    kord::CPushManager::Instance().Uninit();
    ClearHostLogCallback();
}

ORVANE_EXPORT void TryReloadEngine(bool force) {
    kord::CPushManager::Instance().TryStartEngine(force);
}

ORVANE_EXPORT void RegisterAccountConnectCallback(std::function<void()> callback) {
    kord::CPushManager::Instance().RegisterAccountConnectCallback(std::move(callback));
}

ORVANE_EXPORT bool IsPushEngineStarted() {
    return kord::CPushManager::Instance().IsEngineStarted();
}
}
