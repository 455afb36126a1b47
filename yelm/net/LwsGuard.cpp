#include "yelm/net/LwsGuard.h"

#include <libwebsockets.h>

#include <mutex>

namespace yelm {
namespace {

std::mutex& guard() {
    static auto* mutex = new std::mutex;  // never destroyed: contexts may still go at process exit
    return *mutex;
}

}  // namespace

lws_context* LwsGuard::createContext(const lws_context_creation_info& info) {
    std::lock_guard<std::mutex> lock(guard());
    return lws_create_context(&info);
}

void LwsGuard::destroyContext(lws_context* context) {
    if (context == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(guard());
    lws_context_destroy(context);
}

void LwsGuard::setLogLevel(int level, void (*emit)(int level, const char* line)) {
    std::lock_guard<std::mutex> lock(guard());
    lws_set_log_level(level, emit);
}

}  // namespace yelm
