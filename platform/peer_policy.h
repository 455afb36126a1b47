// Who may talk to whom over a message pipe (msg_pipe.h). AF_UNIX reaches only local processes, so these rules
// are about local users; the credentials are the kernel's (SO_PEERCRED), not anything the peer says.
#pragma once

#include "platform/msg_pipe.h"
#include "platform/sessions.h"

namespace platform {

// On Windows the pipe's DACL (pipe_security.h) does the admitting, and the server's user must be the local
// system account or this process's own user.
//
// The push pipe's access rule: the interactively logged-on users may connect, and root. A peer is admitted
// when its uid is 0, equals this process's effective uid (it could act as the server anyway), or has a login
// session in state "active" or "online". Any other peer must be closed at once, before any frame is read or
// the handler hears of it. Reads the session list on every call.
bool AdmitPushPipePeer(const PeerCred& peer, SessionSource& sessions);

// The account client's rule for its server: the server process must run as root or as this process's
// effective user; any other server is treated as if the pipe were not there (it would receive the OAuth
// client secret).
bool TrustPipeServer(const PeerCred& server);

}  // namespace platform
