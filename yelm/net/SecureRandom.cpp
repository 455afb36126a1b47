/*
 * Fills a buffer completely from the operating system's secure generator, looping over partial
 * results. Where `getrandom` fails, the rest is read from /dev/urandom; when no source works, the
 * process ends rather than return a partly filled buffer.
 */
#include "yelm/net/SecureRandom.h"

#if defined(_WIN32)
#include <windows.h>
#include <bcrypt.h>
#else
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "yelm/base/Logger.h"

namespace yelm {
namespace {

#if !defined(_WIN32)
bool fillFromUrandom(uint8_t* out, size_t length) {
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::read(fd, out + done, length - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of file counts as failure too; without that check a read of 0 bytes would loop for
        // ever.
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
}

#endif

}  // namespace

void SecureRandom::fill(void* buffer, size_t length) {
    auto* out = static_cast<uint8_t*>(buffer);
#if defined(_WIN32)
    while (length > 0) {
        // ULONG has 32 bits, so a larger size_t is passed in pieces instead of being cut by the
        // cast.
        const ULONG chunk = length > 0x10000000 ? 0x10000000 : static_cast<ULONG>(length);
        if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            Logger::log(Logger::ERROR_LEVEL, "SecureRandom", "no secure random source\n");
            std::abort();
        }
        out += chunk;
        length -= chunk;
    }
#else
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::getrandom(out + done, length - done, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Bytes already drawn are kept; the fallback fills the remainder. Interrupted calls
            // never get here.
            if (fillFromUrandom(out + done, length - done)) {
                return;
            }
            Logger::log(Logger::ERROR_LEVEL, "SecureRandom", "no secure random source: %s\n",
                        strerror(errno));
            std::abort();
        }
        done += static_cast<size_t>(n);
    }
#endif
}

}  // namespace yelm
