// Where the host process lives and where it runs: the executable's directory (beside which the client
// program and the host's own files sit) and the current directory (where the key/value store file lives).
//
// Every function may be called from any thread; each reads the kernel's answer afresh.
#pragma once

#include <string>

namespace platform {

// The full path of this process's executable (/proc/self/exe, links resolved); "" when it cannot be read.
std::string HostExecutablePath();
// The text before the last '/' of path; a path without '/' is returned whole.
std::string DirectoryOfPath(const std::string& path);
// The directory of the host executable without the final '/'; "" when the executable's path cannot be read.
std::string GetHostDirectory();
// The process's current directory; "" when it cannot be read.
std::string CurrentDirectory();

}  // namespace platform
