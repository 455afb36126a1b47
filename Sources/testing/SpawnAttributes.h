// posix_spawn attributes for a test's child process: default dispositions for the signals a child handles or
// dies of (SIGPIPE, SIGINT, SIGTERM) and an empty mask, whatever the test process has set up.
#pragma once

#if !defined(_WIN32)
#include <signal.h>
#include <spawn.h>

namespace testing_support {

class SpawnAttributes {
  public:
    SpawnAttributes() {
        posix_spawnattr_init(&mAttributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&mAttributes, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&mAttributes, &none);
        posix_spawnattr_setflags(&mAttributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&mAttributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &mAttributes; }

  private:
    posix_spawnattr_t mAttributes;
};

}  // namespace testing_support
#endif
