// Module messages: the push host's report channel to its host service. The host hands one callable over at
// initialisation; every message of the push manager and of the push fan-out is formatted here and passed to
// it as wide text with level 0. (The engine host and the capabilities log through the engine logger
// instead, and debugger lines go to platform/debug_out.h.)
//
// Delivery: a message is formatted on the sending thread and queued; one delivery thread, running while a
// callable is installed, passes the messages on in the order they were sent, each to the callable installed
// when it was sent. So no module thread (the instruction thread on the push path among them) waits for the
// host, and the callable never runs under a lock of the module.
//
// Thread safety: every function may be called from any thread. A cleared callable is not called by a message
// that starts after the clear; the clear returns once every message sent before it has been passed on, and
// joins the delivery thread (unless the callable itself clears it: then the next clear does). Lock order: the
// push manager's mutex and the fan-out's cache lock may be held while a message is sent; no lock is taken
// under this one.
#pragma once

#include <cstddef>
#include <functional>

// Receives a null-terminated wide text and its level (always 0). The text is valid only during the call.
using HostLogFunction = std::function<void(const wchar_t* text, int level)>;

// Size of the buffer a module message is formatted into; the text keeps at most one less.
constexpr size_t kModuleMessageBufferChars = 1024;

// Replaces the host's callable (an empty one behaves as ClearHostLogCallback).
void SetHostLogCallback(HostLogFunction callback);
// Drops the host's callable: later messages are neither formatted nor passed.
void ClearHostLogCallback();
// Returns once every message sent before the call has been passed on. For tests.
void FlushHostLogCallback();

// Formats one message printf-style (wide format; "%d" takes an int, which a bool becomes, "%ls" a wide
// text) and passes it with level 0. A text longer than kModuleMessageBufferChars - 1 characters is cut there
// and still passed. Without a callable nothing is formatted. The format must be a literal of the module's
// own, never outside text.
void ModuleMessage(const wchar_t* format, ...);
