// One process-wide lock over the parts of libwebsockets that touch shared state without a lock of their own.
//
// Debian's 4.1 is built for one service thread per context, and then formats every log line into one static
// buffer and keeps the log level and emitter in plain globals. Context creation and destruction log (at the
// notice level the engine runs with), so two threads creating or destroying contexts at once race on that
// buffer. Every context the module makes is created and destroyed here, and the log level is set here, so
// those never overlap.
//
// Thread safety: every function may be called from any thread. Callbacks that the library runs inside
// creation or destruction (a connection's close, protocol init) must not create or destroy a context.
#pragma once

struct lws_context;
struct lws_context_creation_info;

namespace yelm {

class LwsGuard {
  public:
    // lws_create_context under the guard; null on failure.
    static lws_context* createContext(const lws_context_creation_info& info);
    // lws_context_destroy under the guard; null is ignored.
    static void destroyContext(lws_context* context);
    // lws_set_log_level under the guard.
    static void setLogLevel(int level, void (*emit)(int level, const char* line));
};

}  // namespace yelm
