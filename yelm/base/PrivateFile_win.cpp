/*
 * Creates files whose access list lets in only the system, the Administrators and one user. The
 * user's SID is first checked and set into SDDL text, which is then turned into a binary
 * descriptor for CreateFileW, so an unusable SID ends the call before the file system is touched.
 */
#include "yelm/base/PrivateFile.h"

#include <sddl.h>

namespace yelm::portable {

std::string privateFileSddl(const UserId& user) {
    // Only a SID's own text form, as the system writes it (the conversion also takes aliases such as "WD"):
    // no other text gets into the descriptor.
    PSID sid = nullptr;
    if (user.rfind("S-1-", 0) != 0 || !::ConvertStringSidToSidA(user.c_str(), &sid)) {
        return std::string();
    }
    char* canonical = nullptr;
    // Converting back and comparing refuses a spelling that converts but is not the system's own.
    // A failed conversion leaves canonical null, and the && keeps it out of the comparison.
    const bool same = ::ConvertSidToStringSidA(sid, &canonical) && user == canonical;
    ::LocalFree(canonical);
    ::LocalFree(sid);
    return same ? "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;" + user + ")" : std::string();
}

HANDLE createPrivateFile(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                         const UserId& user) {
    const std::string sddl = privateFileSddl(user);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (sddl.empty() || !::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1,
                                                                                &descriptor, nullptr)) {
        ::SetLastError(ERROR_INVALID_SID);
        return INVALID_HANDLE_VALUE;
    }
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = descriptor;
    attributes.bInheritHandle = FALSE;
    const HANDLE file = ::CreateFileW(widen(path).c_str(), access, share, &attributes, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    // LocalFree may change the thread's last error, so CreateFileW's value is kept across it.
    const DWORD error = ::GetLastError();
    ::LocalFree(descriptor);
    ::SetLastError(error);
    return file;
}

}  // namespace yelm::portable
