// File trust on Linux and other POSIX systems: the owner and mode bits of fstat.
#include "yelm/base/FileTrust.h"

#include <sys/stat.h>

namespace yelm::portable {

const char* untrustedFileReason(int fd, const UserId& moduleUser) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return kFileNotExamined;
    }
    if (st.st_uid != 0 && st.st_uid != moduleUser) {
        return kFileOfUntrustedOwner;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return kFileWritableByOthers;
    }
    return nullptr;
}

}  // namespace yelm::portable
