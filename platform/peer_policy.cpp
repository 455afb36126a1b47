#include "platform/peer_policy.h"

#include <unistd.h>

namespace platform {

bool AdmitPushPipePeer(const PeerCred& peer, SessionSource& sessions) {
    if (peer.uid == 0 || peer.uid == geteuid()) {
        return true;
    }
    return HasLoginSession(sessions, peer.uid);
}

bool TrustPipeServer(const PeerCred& server) {
    return server.uid == 0 || server.uid == geteuid();
}

}  // namespace platform
