// Files that hold secrets (the key/value store, the engine log) on Windows: created with a protected DACL
// that grants access to LocalSystem, the Administrators and the module's user only, never with the access
// their directory hands down. (Linux gets the same from mode 0600 where such a file is opened.)
//
// Every function may be called from any thread.
#pragma once

#if defined(_WIN32)
#include <windows.h>

#include <string>

#include "yelm/base/Portability.h"

namespace yelm::portable {

// The DACL of a private file of user, in SDDL: protected, so nothing is inherited, and full access for
// LocalSystem, the Administrators and user. user is a SID's text form as the system writes it ("S-1-5-...");
// for any other text (empty, an alias, trailing text) "".
std::string privateFileSddl(const UserId& user);

// CreateFileW on a UTF-8 path with a handle that is never inherited; a file the call creates gets the DACL of
// privateFileSddl(user). As with a creation mode on Linux, a file that exists already keeps its own
// protection: pass CREATE_NEW where the file must be the caller's own. When the descriptor cannot be made (no
// user, a malformed one) no file is made or opened: INVALID_HANDLE_VALUE with ERROR_INVALID_SID.
HANDLE createPrivateFile(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                         const UserId& user = effectiveUserId());

}  // namespace yelm::portable
#endif
