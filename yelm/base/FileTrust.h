// Whether an open file may be trusted with configured secrets: it must belong to the system's administrator
// or to the module's own user, and nobody else may change it. Linux reads the owner and the mode bits;
// Windows the owner and the access control list of the file's security descriptor.
//
// Every function may be called from any thread.
#pragma once

#include "yelm/base/Portability.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace yelm::portable {

// The reasons handed out, as a log line names them.
constexpr const char kFileNotExamined[] = "cannot be examined";
#if defined(_WIN32)
constexpr const char kFileOfUntrustedOwner[] =
    "owned by a user that is neither LocalSystem, the Administrators nor the module's user";
#else
constexpr const char kFileOfUntrustedOwner[] = "owned by a user that is neither root nor the module's user";
#endif
constexpr const char kFileWritableByOthers[] = "writable by group or others";

// nullptr when the file open as fd may be trusted by a module that runs as moduleUser; otherwise why not.
const char* untrustedFileReason(int fd, const UserId& moduleUser);

#if defined(_WIN32)
// The same decision on a descriptor in memory, which needs its owner and its DACL. The owner must be
// LocalSystem, the Administrators or moduleUser (a SID in its text form; an empty or malformed one names
// nobody). No allow entry that applies to the file itself may grant anyone else a right to change its data
// (write, append) or its protection (WRITE_DAC, WRITE_OWNER), generic rights included (entries for OWNER
// RIGHTS are the owner's own); denials are not
// weighed against allow entries, and a missing or null DACL lets everyone write. DELETE does not count: a
// file put in the removed one's place belongs to whoever made it.
const char* untrustedDescriptorReason(PSECURITY_DESCRIPTOR descriptor, const UserId& moduleUser);
#endif

}  // namespace yelm::portable
