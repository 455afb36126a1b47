#include "platform/debug_out.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "yelm/base/LoggerWriter.h"

namespace platform {
namespace {

TEST(DebugOutput, EachLineEndsWithOneLineFeed) {
    std::vector<std::string> seen;
    SetDebugOutputSink([&](const std::string& text) { seen.push_back(text); });
    DebugOutput("====> Engine started");
    DebugOutput("====> push id: 7\n");
    DebugOutput("");
    SetDebugOutputSink(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"====> Engine started\n", "====> push id: 7\n", "\n"}));
}

TEST(DebugOutput, GoesToStandardError) {
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    const int savedStderr = dup(STDERR_FILENO);
    ASSERT_GE(savedStderr, 0);
    ASSERT_EQ(dup2(pipeFds[1], STDERR_FILENO), STDERR_FILENO);
    DebugOutput("====> ns: General, name: Push");
    yelm::standardErrorWriter().flush();  // written by standard error's own thread
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    close(pipeFds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    EXPECT_EQ(text, "====> ns: General, name: Push\n");
}

}  // namespace
}  // namespace platform
