// Pipe access on Windows: the instance's DACL keeps out everyone the rules do not name (the system checks it at
// open), and the identities are read from the peer process's token, never from anything the peer sends.
#include <windows.h>

#include <sddl.h>

#include <memory>
#include <vector>

#include "platform/peer_policy.h"
#include "platform/pipe_security.h"

namespace platform {

// FILE_GENERIC_READ | FILE_GENERIC_WRITE without FILE_CREATE_PIPE_INSTANCE (0x4): no squatting on the name.
const wchar_t kPipeSecuritySddl[] = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x12019b;;;IU)";

const void* PipeSecurityDescriptor() {
    static const void* const descriptor = [] {
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kPipeSecuritySddl, SDDL_REVISION_1, &sd,
                                                                  nullptr)) {
            return static_cast<const void*>(nullptr);
        }
        return static_cast<const void*>(sd);
    }();
    return descriptor;
}

std::optional<std::string> ProcessUserSid(uint32_t pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return std::nullopt;
    }
    HANDLE token = nullptr;
    const BOOL opened = OpenProcessToken(process, TOKEN_QUERY, &token);
    CloseHandle(process);
    if (!opened) {
        return std::nullopt;
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::optional<std::string> out;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
        char* text = nullptr;
        if (ConvertSidToStringSidA(user->User.Sid, &text)) {
            out = std::string(text);
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return out;
}

bool AdmitPushPipePeer(const PeerCred& peer, SessionSource&) {
    // The DACL has admitted the peer already; one whose token cannot be read is not let in either.
    return !peer.sid.empty();
}

bool TrustPipeServer(const PeerCred& server) {
    if (server.sid.empty()) {
        return false;
    }
    static const std::optional<std::string> own = ProcessUserSid(GetCurrentProcessId());
    return server.sid == kLocalSystemSid || (own && server.sid == *own);
}

}  // namespace platform
