// File trust on Windows: the owner and DACL of the file's security descriptor, read from the open handle so
// that the descriptor checked is the one of the file read.
#include <windows.h>

#include <aclapi.h>
#include <io.h>
#include <sddl.h>

#include <memory>

#include "yelm/base/FileTrust.h"

namespace yelm::portable {
namespace {

// Rights that let their holder change what the file says, or give themselves that right.
constexpr ACCESS_MASK kChangingRights =
    FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

struct LocalFreeDeleter {
    void operator()(void* memory) const { ::LocalFree(memory); }
};
using LocalSid = std::unique_ptr<void, LocalFreeDeleter>;

// A SID from its text form; null for an empty or malformed text.
LocalSid sidFromText(const UserId& text) {
    PSID sid = nullptr;
    if (text.empty() || !::ConvertStringSidToSidA(text.c_str(), &sid)) {
        return LocalSid();
    }
    return LocalSid(sid);
}

class WellKnownSid {
  public:
    explicit WellKnownSid(WELL_KNOWN_SID_TYPE type) {
        DWORD size = sizeof mBytes;
        mValid = ::CreateWellKnownSid(type, nullptr, mBytes, &size) != FALSE;
    }
    bool matches(PSID sid) const { return mValid && ::EqualSid(sid, const_cast<BYTE*>(mBytes)) != FALSE; }

  private:
    BYTE mBytes[SECURITY_MAX_SID_SIZE] = {};
    bool mValid = false;
};

bool isAllowEntry(BYTE type) {
    return type == ACCESS_ALLOWED_ACE_TYPE || type == ACCESS_ALLOWED_CALLBACK_ACE_TYPE ||
           type == ACCESS_ALLOWED_OBJECT_ACE_TYPE || type == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE ||
           type == ACCESS_ALLOWED_COMPOUND_ACE_TYPE;
}

}  // namespace

const char* untrustedDescriptorReason(PSECURITY_DESCRIPTOR descriptor, const UserId& moduleUser) {
    static const WellKnownSid system(WinLocalSystemSid);
    static const WellKnownSid administrators(WinBuiltinAdministratorsSid);
    static const WellKnownSid ownerRights(WinCreatorOwnerRightsSid);
    const LocalSid module = sidFromText(moduleUser);
    auto trusted = [&](PSID sid) {
        return system.matches(sid) || administrators.matches(sid) ||
               (module && ::EqualSid(sid, module.get()) != FALSE);
    };

    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)) {
        return kFileNotExamined;
    }
    if (owner == nullptr || !trusted(owner)) {
        return kFileOfUntrustedOwner;
    }
    BOOL present = FALSE;
    PACL dacl = nullptr;
    if (!::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted)) {
        return kFileNotExamined;
    }
    if (!present || dacl == nullptr) {
        return kFileWritableByOthers;  // no DACL: every access is granted to everyone
    }
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!::GetAce(dacl, i, &entry)) {
            return kFileNotExamined;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Inherit-only entries are for files made inside a directory, not for the object that carries them.
        if ((header->AceFlags & INHERIT_ONLY_ACE) != 0 || !isAllowEntry(header->AceType)) {
            continue;
        }
        // Every allow entry has its mask right after the header.
        const auto* allow = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if ((allow->Mask & kChangingRights) == 0) {
            continue;
        }
        // Only the plain and the callback kinds name their trustee right after the mask; files carry no other
        // kind, so one that grants such a right is counted against the file.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE) {
            return kFileWritableByOthers;
        }
        PSID trustee = const_cast<DWORD*>(&allow->SidStart);
        if (!trusted(trustee) && !ownerRights.matches(trustee)) {
            return kFileWritableByOthers;
        }
    }
    return nullptr;
}

const char* untrustedFileReason(int fd, const UserId& moduleUser) {
    const intptr_t handle = ::_get_osfhandle(fd);
    if (handle == -1) {
        return kFileNotExamined;
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(reinterpret_cast<HANDLE>(handle), SE_FILE_OBJECT,
                          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                          nullptr, &descriptor) != ERROR_SUCCESS) {
        return kFileNotExamined;
    }
    const char* reason = untrustedDescriptorReason(descriptor, moduleUser);
    ::LocalFree(descriptor);
    return reason;
}

}  // namespace yelm::portable
