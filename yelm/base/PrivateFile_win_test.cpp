// Private files on Windows: the descriptor built, and files made with it as the system reads them back. Wine
// keeps no descriptor of a file beyond what its Unix mode bits say, so the exact read-back needs real
// Windows.
#include "yelm/base/PrivateFile.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <sddl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Sources/testing/PipeTestSupport.h"
#include "yelm/base/PrivateFileTestSupport.h"

namespace yelm::portable {
namespace {

using testing_support::RunningUnderWine;
using yelm_testing::AccessEntry;
using yelm_testing::PrivateFileFault;

// A well-formed SID. The tests that use it only convert text and descriptors, so no such account
// has to exist.
constexpr char kUser[] = "S-1-5-21-1111-2222-3333-1001";

// The entries a private file should have. Vectors compare position by position, so the order here
// must stay that of the SDDL text: system, Administrators, user.
std::vector<AccessEntry> PrivateEntries(const std::string& user) {
    // Flags of 0 mean an entry is neither inherited nor passed on, and FILE_ALL_ACCESS is what
    // "FA" stands for in SDDL.
    return {{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, yelm_testing::kLocalSystem},
            {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, yelm_testing::kAdministrators},
            {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, user}};
}

// A directory of the test's own under the system's temporary directory.
class PrivateFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::error_code error;
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        mDir = std::filesystem::temp_directory_path(error) /
               ("orvane-private-" + std::to_string(::GetCurrentProcessId()));
        // Ids are reused, so a directory left by an earlier process may be in the way.
        // create_directory below returns false for one that exists, which would fail the
        // assertion.
        std::filesystem::remove_all(mDir, error);
        ASSERT_TRUE(std::filesystem::create_directory(mDir, error)) << mDir.string();
    }
    void TearDown() override {
        // The error_code overload does not throw, and a directory that cannot be removed does not
        // fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }
    std::string PathOf(const char* name) const { return (mDir / name).string(); }

    std::filesystem::path mDir;
};

TEST(PrivateFileSddlTest, OnlySystemAdministratorsAndTheUser) {
    const std::string sddl = privateFileSddl(kUser);
    EXPECT_EQ(sddl, std::string("D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;") + kUser + ")");
    PSECURITY_DESCRIPTOR made = nullptr;
    // The text is also converted by the system, so the test covers what Windows reads in it as
    // well as its spelling. The checks below need the result, hence ASSERT.
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &made,
                                                                       nullptr));
    std::vector<AccessEntry> entries;
    bool isProtected = false;
    EXPECT_TRUE(yelm_testing::DaclEntries(made, entries, isProtected));
    EXPECT_TRUE(isProtected) << "nothing is inherited from the directory";
    EXPECT_EQ(entries, PrivateEntries(kUser));
    ::LocalFree(made);
}

TEST(PrivateFileSddlTest, NamesNobodyButASid) {
    // The first three texts fail the "S-1-" prefix test. The others pass it and must be stopped by
    // the conversion or by the comparison with the system's own spelling. Pasted in unchecked, the
    // fourth would close the user's entry early and add one for Everyone.
    const struct {
        const char* what;
        const char* user;
    } cases[] = {
        {"no user", ""},
        {"a name", "module"},
        {"an alias the conversion would take", "WD"},
        {"a SID followed by an entry of its own", "S-1-5-21-1)(A;;FA;;;WD"},
        {"a SID with its text cut short", "S-1-"},
        {"a SID not written as the system writes it", "S-1-5-021-1111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(privateFileSddl(c.user), "");
    }
}

TEST_F(PrivateFileTest, NewFilesAreClosedToOthers) {
    // The two dispositions reach file creation differently: CREATE_NEW insists on it, while
    // OPEN_ALWAYS creates only because the test's directory starts out empty.
    const struct {
        const char* what;
        const char* name;
        DWORD access;
        DWORD share;
        DWORD disposition;
    } cases[] = {
        {"a new file of our own", "new.json", GENERIC_WRITE, 0, CREATE_NEW},
        {"a log opened for appending", "append.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
         OPEN_ALWAYS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf(c.name);
        // No user is passed, so the default, the process's own user, goes into the list.
        // PrivateFileFault compares against that same user.
        const HANDLE file = createPrivateFile(path, c.access, c.share, c.disposition);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
        DWORD written = 0;
        // Writing a byte shows that the returned handle carries the access asked for,
        // FILE_APPEND_DATA alone included.
        EXPECT_TRUE(::WriteFile(file, "x", 1, &written, nullptr));
        ::CloseHandle(file);
        EXPECT_EQ(PrivateFileFault(path), "");
    }
}

// The check itself, on a file Everyone may read (what a file that takes its directory's access is under
// Wine).
TEST_F(PrivateFileTest, AFileOpenToOthersIsSeen) {
    const std::string path = PathOf("open.json");
    // WD is the SDDL alias of Everyone and FR is read access. The user's own entry is complete, so
    // the foreign one is the only fault to find.
    const std::string sddl = "D:P(A;;FR;;;WD)(A;;FA;;;" + effectiveUserId() + ")";
    PSECURITY_DESCRIPTOR made = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &made,
                                                                       nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, made, FALSE};
    // Calls CreateFileW directly, because createPrivateFile would put its own list on the file.
    const HANDLE file = ::CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ::LocalFree(made);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
    // S-1-1-0 is the text form of Everyone's SID, which the fault message names in place of the
    // alias.
    EXPECT_NE(PrivateFileFault(path).find("for S-1-1-0"), std::string::npos) << PrivateFileFault(path);
}

TEST_F(PrivateFileTest, WithoutAUserNoFileIsMade) {
    for (const char* user : {"", "module"}) {
        SCOPED_TRACE(user);
        const std::string path = PathOf("none.json");
        // CREATE_NEW and write access would otherwise make the file, so the refusal can only come
        // from the user's text.
        EXPECT_EQ(createPrivateFile(path, GENERIC_WRITE, 0, CREATE_NEW, user), INVALID_HANDLE_VALUE);
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_SID));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(PrivateFileTest, ReadBackIsTheDescriptorMade) {
    if (RunningUnderWine()) {
        GTEST_SKIP()
            << "Wine rebuilds a file's DACL from its Unix mode bits (owner, LocalSystem, Everyone) and "
               "keeps no protected flag nor the Administrators' entry; needs real Windows";
    }
    const std::string path = PathOf("exact.json");
    const HANDLE file = createPrivateFile(path, GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
    ::CloseHandle(file);
    std::vector<AccessEntry> entries;
    bool isProtected = false;
    // entries and isProtected mean something only after a successful read, so a failure ends the
    // test here.
    ASSERT_TRUE(yelm_testing::FileDaclEntries(path, entries, isProtected));
    EXPECT_TRUE(isProtected);
    EXPECT_EQ(entries, PrivateEntries(effectiveUserId()));
}

}  // namespace
}  // namespace yelm::portable
