// Windows only: who may open the module's pipes, and whose process is on the other end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The descriptor every pipe instance gets: full control for the local system account and the administrators,
// read and write without the right to create further instances for interactively logged-on users, nobody
// else. Built once; never freed.
const void* PipeSecurityDescriptor();
// The same rules as SDDL, for tests that read a pipe's DACL back.
extern const wchar_t kPipeSecuritySddl[];

// The string SID of the user a process's primary token runs as; none when the process or its token cannot be
// opened.
std::optional<std::string> ProcessUserSid(uint32_t pid);

constexpr char kLocalSystemSid[] = "S-1-5-18";

}  // namespace platform
