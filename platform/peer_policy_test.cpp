#include "platform/peer_policy.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace platform {
namespace {

class FixedSessions : public SessionSource {
  public:
    explicit FixedSessions(std::vector<SessionEntry> sessions) : mSessions(std::move(sessions)) {}
    std::vector<SessionEntry> List() override { return mSessions; }

  private:
    std::vector<SessionEntry> mSessions;
};

SessionEntry Session(const char* id, uid_t uid, const char* state, const char* cls = "user") {
    SessionEntry s;
    s.id = id;
    s.uid = uid;
    s.state = state;
    s.cls = cls;
    return s;
}

TEST(PeerPolicy, PushPipeAdmitsRootOwnUserAndLoggedOnUsers) {
    FixedSessions sessions({Session("1", 1000, "active"), Session("2", 1001, "online", "greeter"),
                            Session("3", 1002, "closing")});
    const uid_t self = geteuid();
    struct Case {
        uid_t uid;
        bool admitted;
    };
    const Case cases[] = {{0, true}, {self, true}, {1000, true}, {1001, true}, {1002, false}, {65534, false}};
    for (const Case& c : cases) {
        if (c.uid == self && !c.admitted) {
            continue;  // own user: always admitted
        }
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(AdmitPushPipePeer(PeerCred{1, c.uid, c.uid}, sessions), c.admitted);
    }
}

TEST(PeerPolicy, AccountServerMustBeRootOrOwnUser) {
    EXPECT_TRUE(TrustPipeServer(PeerCred{1, 0, 0}));
    EXPECT_TRUE(TrustPipeServer(PeerCred{1, geteuid(), 0}));
    if (geteuid() != 65534) {
        EXPECT_FALSE(TrustPipeServer(PeerCred{1, 65534, 65534}));
    }
}

}  // namespace
}  // namespace platform
