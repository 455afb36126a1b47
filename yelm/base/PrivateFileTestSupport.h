// Tests' check that a file holding secrets is private to the module's user: on Linux its mode is 0600; on
// Windows no allow entry of its DACL names anyone but LocalSystem, the Administrators and the process's user,
// and that user may read and write it. Wine rebuilds a file's DACL from its Unix mode bits (entries for the
// owner, LocalSystem and, when the "other" bits are set, Everyone), so there the check shows whether the file
// is closed to other users; the exact protected DACL needs real Windows (PrivateFile_win_test.cpp).
#pragma once

#if defined(_WIN32)
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#else
#include <sys/stat.h>
#endif

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "yelm/base/Portability.h"

namespace yelm_testing {

#if defined(_WIN32)
// One entry of a DACL.
struct AccessEntry {
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
    std::string trustee;  // the SID's text form

    bool operator==(const AccessEntry& other) const {
        return type == other.type && flags == other.flags && mask == other.mask && trustee == other.trustee;
    }
};

inline std::ostream& operator<<(std::ostream& out, const AccessEntry& entry) {
    return out << "{type " << int{entry.type} << ", flags " << int{entry.flags} << ", mask 0x" << std::hex
               << entry.mask << std::dec << ", " << entry.trustee << "}";
}

constexpr char kLocalSystem[] = "S-1-5-18";
constexpr char kAdministrators[] = "S-1-5-32-544";

// The DACL of descriptor, its entries in order, and whether it is protected. False when it has no DACL (or a
// null one, which grants everyone everything) or cannot be read.
inline bool DaclEntries(PSECURITY_DESCRIPTOR descriptor, std::vector<AccessEntry>& entries,
                        bool& isProtected) {
    entries.clear();
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (!::GetSecurityDescriptorControl(descriptor, &control, &revision) ||
        !::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present ||
        dacl == nullptr) {
        return false;
    }
    isProtected = (control & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace)) {
            return false;
        }
        // Files carry the plain kinds only, whose trustee follows the mask.
        const auto* entry = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        char* sid = nullptr;
        if (!::ConvertSidToStringSidA(const_cast<DWORD*>(&entry->SidStart), &sid)) {
            return false;
        }
        entries.push_back({entry->Header.AceType, entry->Header.AceFlags, entry->Mask, sid});
        ::LocalFree(sid);
    }
    return true;
}

// The DACL of the file at path (UTF-8) as the system reads it back.
inline bool FileDaclEntries(const std::string& path, std::vector<AccessEntry>& entries, bool& isProtected) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring wide = yelm::portable::widen(path);
    if (::GetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    const bool read = DaclEntries(descriptor, entries, isProtected);
    ::LocalFree(descriptor);
    return read;
}
#endif

// "" when the file at path is private to this process's user; otherwise what is wrong with it.
inline std::string PrivateFileFault(const std::string& path) {
#if defined(_WIN32)
    std::vector<AccessEntry> entries;
    bool isProtected = false;
    if (!FileDaclEntries(path, entries, isProtected)) {
        return "no DACL could be read";
    }
    const std::string user = yelm::portable::effectiveUserId();
    constexpr ACCESS_MASK kReadWrite = FILE_GENERIC_READ | FILE_GENERIC_WRITE;
    bool userMayUseIt = false;
    for (const AccessEntry& entry : entries) {
        if (entry.type != ACCESS_ALLOWED_ACE_TYPE) {
            continue;
        }
        if (entry.trustee != kLocalSystem && entry.trustee != kAdministrators && entry.trustee != user) {
            char mask[16];
            std::snprintf(mask, sizeof mask, "0x%lx", static_cast<unsigned long>(entry.mask));
            return "access " + std::string(mask) + " for " + entry.trustee;
        }
        userMayUseIt = userMayUseIt || (entry.trustee == user && (entry.mask & kReadWrite) == kReadWrite);
    }
    return userMayUseIt ? "" : "no reading and writing for the module's user " + user;
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return "cannot be examined";
    }
    const unsigned mode = status.st_mode & 07777;
    char text[16];
    std::snprintf(text, sizeof text, "mode %04o", mode);
    return mode == 0600 ? "" : text;
#endif
}

}  // namespace yelm_testing
