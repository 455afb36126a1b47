// The Windows decision on descriptors made in memory: Wine keeps no descriptor of a file beyond what its mode
// bits say (the process's user owns every file, and only the owner's and Everyone's entries come back), so the
// other owners and trustees are shown here; DeploymentSettings_test reads real files.
#include <windows.h>

#include <gtest/gtest.h>
#include <sddl.h>

#include <cstring>
#include <memory>
#include <string>

#include "yelm/base/FileTrust.h"

namespace yelm::portable {
namespace {

// Made-up accounts that differ only in the last number, so the owner and trustee checks must
// compare whole SIDs. Converting the text needs no such account to exist.
constexpr char kModule[] = "S-1-5-21-1111-2222-3333-1001";
constexpr char kOther[] = "S-1-5-21-1111-2222-3333-1002";

// The conversion functions used here return memory that has to be released with LocalFree.
struct LocalFreeDeleter {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

// "M" and "U2" in the text stand for the module's user and another user.
std::unique_ptr<void, LocalFreeDeleter> descriptor(std::string sddl) {
    for (const auto& [alias, sid] : {std::pair<std::string, std::string>{"M", kModule}, {"U2", kOther}}) {
        // Replaces the alias only as the trustee that closes an entry, so "(A;;FA;;;M)" ends in
        // the module's SID. The search resumes at the same semicolon, where the inserted SID no
        // longer matches.
        for (size_t at = 0; (at = sddl.find(";" + alias + ")", at)) != std::string::npos;) {
            sddl.replace(at + 1, alias.size(), sid);
        }
        // The owner stands at the very start, as in "O:MD:P"; requiring "D:" right behind the
        // alias keeps a longer owner code from matching.
        if (sddl.rfind("O:" + alias + "D:", 0) == 0) {
            sddl.replace(2, alias.size(), sid);
        }
    }
    PSECURITY_DESCRIPTOR made = nullptr;
    // EXPECT, because ASSERT cannot be used in a function that returns a value. Malformed text
    // yields null, which the caller's ASSERT_TRUE stops on.
    EXPECT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &made,
                                                                       nullptr))
        << sddl;
    return std::unique_ptr<void, LocalFreeDeleter>(made);
}

TEST(FileTrustTest, OwnerAndChangingRightsOfOthersDecide) {
    // Full access for the trustees that the check accepts. These entries never cause a refusal, so
    // the entry a row adds to them decides its result.
    const char* const kFull = "(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;M)";
    struct Case {
        const char* what;
        std::string sddl;
        const char* moduleUser;
        const char* reason;  // nullptr: trusted
    };
    // Rows with a foreign owner carry a harmless DACL, so the owner alone explains their result.
    // The append, DACL and ownership rows grant a single right each, which shows that every one of
    // them is enough on its own, while 0x10110 shares no bit with kChangingRights. An empty DACL
    // grants nobody anything and passes, unlike the missing DACL of the next test.
    const Case cases[] = {
        {"the module's own file, read by everyone", std::string("O:MD:P") + kFull + "(A;;FRFX;;;WD)", kModule,
         nullptr},
        {"LocalSystem's file", "O:SYD:P(A;;FA;;;SY)(A;;FR;;;BU)", kModule, nullptr},
        {"the Administrators' file", "O:BAD:P(A;;FA;;;BA)(A;;FR;;;BU)", kModule, nullptr},
        {"another user's file", "O:U2D:P(A;;FA;;;SY)", kModule, kFileOfUntrustedOwner},
        {"the Users group's file", "O:BUD:P(A;;FA;;;SY)", kModule, kFileOfUntrustedOwner},
        {"no module user", std::string("O:MD:P") + kFull, "", kFileOfUntrustedOwner},
        {"a module user that is no SID", std::string("O:MD:P") + kFull, "module", kFileOfUntrustedOwner},
        {"an empty DACL", "O:MD:P", kModule, nullptr},
        {"everyone may write", std::string("O:MD:P") + kFull + "(A;;FRFW;;;WD)", kModule, kFileWritableByOthers},
        {"another user may append", std::string("O:MD:P") + kFull + "(A;;0x4;;;U2)", kModule,
         kFileWritableByOthers},
        {"authenticated users, generic write", std::string("O:MD:P") + kFull + "(A;;GW;;;AU)", kModule,
         kFileWritableByOthers},
        {"the Users, generic all", std::string("O:MD:P") + kFull + "(A;;GA;;;BU)", kModule,
         kFileWritableByOthers},
        {"the Users may change the DACL", std::string("O:MD:P") + kFull + "(A;;0x40000;;;BU)", kModule,
         kFileWritableByOthers},
        {"another user may take ownership", std::string("O:MD:P") + kFull + "(A;;0x80000;;;U2)", kModule,
         kFileWritableByOthers},
        {"an inherited entry applies", std::string("O:MD:") + kFull + "(A;ID;FA;;;BU)", kModule,
         kFileWritableByOthers},
        {"an inherit-only entry is for files made inside", std::string("O:MD:P") + kFull + "(A;OICIIO;FA;;;WD)",
         kModule, nullptr},
        {"a denial does not cancel a grant", std::string("O:MD:P(D;;FW;;;WD)") + kFull + "(A;;FW;;;WD)", kModule,
         kFileWritableByOthers},
        {"a denial grants nothing", std::string("O:MD:P(D;;FA;;;WD)") + kFull, kModule, nullptr},
        {"deleting and attributes change no content",
         std::string("O:MD:P") + kFull + "(A;;0x10110;;;BU)", kModule, nullptr},
        {"OWNER RIGHTS are the owner's", "O:MD:P(A;;FA;;;OW)", kModule, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto made = descriptor(c.sddl);
        ASSERT_TRUE(made);
        const char* reason = untrustedDescriptorReason(made.get(), c.moduleUser);
        // Compares the text and accepts null on both sides, so a trusted file matches only a row
        // whose reason is nullptr.
        EXPECT_STREQ(reason, c.reason);
    }
}

// What SDDL cannot say (under Wine): no DACL, a null one, and an object entry.
TEST(FileTrustTest, DescriptorsWithoutAUsableDaclLetOthersWrite) {
    // The descriptors below store pointers to these SIDs and to the ACL instead of copies, so they
    // are released only after the loop.
    PSID module = nullptr;
    PSID everyone = nullptr;
    ASSERT_TRUE(::ConvertStringSidToSidA(kModule, &module));
    ASSERT_TRUE(::ConvertStringSidToSidA("S-1-1-0", &everyone));
    // An object entry without object types: header, mask, flags, then the trustee (Wine has no
    // AddAccessAllowedObjectAce).
    alignas(DWORD) BYTE entry[sizeof(ACE_HEADER) + 2 * sizeof(DWORD) + SECURITY_MAX_SID_SIZE] = {};
    const DWORD sidBytes = ::GetLengthSid(everyone);
    auto* header = reinterpret_cast<ACE_HEADER*>(entry);
    header->AceType = ACCESS_ALLOWED_OBJECT_ACE_TYPE;
    // 4 bytes of header, 8 of mask and flags and 12 of the Everyone SID make 24. The flags stay
    // zero, meaning no object type GUIDs, so the SID follows them directly at offset 12.
    header->AceSize = static_cast<WORD>(sizeof(ACE_HEADER) + 2 * sizeof(DWORD) + sidBytes);
    // Includes FILE_WRITE_DATA, so the entry passes the mask test and is refused for its kind,
    // before a trustee is read from it.
    const DWORD mask = FILE_GENERIC_WRITE;
    std::memcpy(entry + sizeof(ACE_HEADER), &mask, sizeof mask);
    ASSERT_TRUE(::CopySid(sidBytes, entry + sizeof(ACE_HEADER) + 2 * sizeof(DWORD), everyone));
    alignas(ACL) BYTE objectAcl[256] = {};
    // An ACL needs the DS revision to hold object entries.
    ASSERT_TRUE(::InitializeAcl(reinterpret_cast<PACL>(objectAcl), sizeof objectAcl, ACL_REVISION_DS));
    ASSERT_TRUE(::AddAce(reinterpret_cast<PACL>(objectAcl), ACL_REVISION_DS, MAXDWORD, entry, header->AceSize));
    const struct {
        const char* what;
        BOOL present;
        PACL dacl;
    } cases[] = {
        {"no DACL", FALSE, nullptr},
        {"a null DACL", TRUE, nullptr},
        {"an object entry that grants writing", TRUE, reinterpret_cast<PACL>(objectAcl)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SECURITY_DESCRIPTOR made{};
        ASSERT_TRUE(::InitializeSecurityDescriptor(&made, SECURITY_DESCRIPTOR_REVISION));
        // The module owns each descriptor, so the owner check passes and the DACL alone decides.
        ASSERT_TRUE(::SetSecurityDescriptorOwner(&made, module, FALSE));
        ASSERT_TRUE(::SetSecurityDescriptorDacl(&made, c.present, c.dacl, FALSE));
        EXPECT_STREQ(untrustedDescriptorReason(&made, kModule), kFileWritableByOthers);
    }
    ::LocalFree(everyone);
    ::LocalFree(module);
}

TEST(FileTrustTest, TheModuleUserIsTheProcessTokenUser) {
    const UserId user = effectiveUserId();
    PSID sid = nullptr;
    // Conversion also accepts two-letter codes such as "BA", so the prefix check below is what
    // proves the full text form. That is the form untrustedDescriptorReason expects for its
    // moduleUser.
    ASSERT_TRUE(::ConvertStringSidToSidA(user.c_str(), &sid)) << user;
    ::LocalFree(sid);
    EXPECT_EQ(user.rfind("S-1-", 0), 0u) << user;
}

}  // namespace
}  // namespace yelm::portable
