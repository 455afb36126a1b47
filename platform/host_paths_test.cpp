#include "platform/host_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace platform {
namespace {

TEST(HostPaths, DirectoryIsTheTextBeforeTheLastSlash) {
    struct Case {
        std::string path;
        std::string directory;
    };
    const Case cases[] = {
        {"/opt/orvane push/host", "/opt/orvane push"},
        {"/host", ""},
        {"host", "host"},
        {"/a/b/", "/a/b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryOfPath(c.path), c.directory) << c.path;
    }
}

TEST(HostPaths, HostDirectoryHoldsThisExecutable) {
    const std::string executable = HostExecutablePath();
    ASSERT_FALSE(executable.empty());
    EXPECT_EQ(executable.front(), '/');
    const std::string directory = GetHostDirectory();
    EXPECT_EQ(directory + "/" + std::filesystem::path(executable).filename().string(), executable);
    EXPECT_TRUE(std::filesystem::is_directory(directory));
}

TEST(HostPaths, CurrentDirectoryFollowsChdir) {
    const std::string before = CurrentDirectory();
    ASSERT_FALSE(before.empty());
    char tmpl[] = "/tmp/orvane-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    ASSERT_EQ(chdir(tmpl), 0);
    EXPECT_EQ(CurrentDirectory(), tmpl);
    ASSERT_EQ(chdir(before.c_str()), 0);
    rmdir(tmpl);
    EXPECT_EQ(CurrentDirectory(), before);
}

}  // namespace
}  // namespace platform
