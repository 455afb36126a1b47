#include "platform/sessions.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

class SessionFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/orvane-sessions-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mDir = tmpl;
        mFile = mDir + "/sessions.json";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }
    void Write(const std::string& text) { std::ofstream(mFile, std::ios::trunc) << text; }

    std::string mDir;
    std::string mFile;
};

TEST(SessionIdOrder, NaturalOrder) {
    std::vector<std::string> ids = {"10", "c2", "2", "c10", "1", "c1", "02", "a"};
    std::sort(ids.begin(), ids.end(), SessionIdLess);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "02", "10", "a", "c1", "c2", "c10"}));
    EXPECT_FALSE(SessionIdLess("7", "7"));
}

TEST_F(SessionFileTest, ReadsEveryFieldAndSortsById) {
    Write(R"([
      {"id": "10", "uid": 1001, "state": "online", "class": "user"},
      {"id": "2", "uid": 1000, "state": "active", "class": "user", "seat": "seat0", "type": "x11", "display": ":0"},
      {"id": "c1", "uid": 65534, "state": "closing", "class": "greeter"}
    ])");
    auto sessions = FileSessions(mFile)->List();
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].id, "2");
    EXPECT_EQ(sessions[0].uid, 1000u);
    EXPECT_EQ(sessions[0].state, "active");
    EXPECT_EQ(sessions[0].cls, "user");
    EXPECT_EQ(sessions[0].seat, "seat0");
    EXPECT_EQ(sessions[0].type, "x11");
    EXPECT_EQ(sessions[0].display, ":0");
    EXPECT_EQ(sessions[1].id, "10");
    EXPECT_EQ(sessions[1].display, "");
    EXPECT_EQ(sessions[2].id, "c1");
}

TEST_F(SessionFileTest, BadFilesAndEntriesGiveNoSessions) {
    struct Case {
        const char* text;
        size_t count;
    };
    const Case cases[] = {
        {"", 0},
        {"not json", 0},
        {R"({"id": "1", "uid": 5})", 0},  // not an array
        {"[1, \"x\", null]", 0},
        {R"([{"uid": 5}])", 0},                                                // no id
        {R"([{"id": 1, "uid": 5}])", 0},                                       // id not a string
        {R"([{"id": "1", "uid": -1}])", 0},                                    // not a uid
        {R"([{"id": "1", "uid": "5"}])", 0},                                   // uid not a number
        {R"([{"id": "1", "uid": 5.5}])", 0},                                   // not an integer
        {R"([{"id": "1", "uid": 5, "state": 3}, {"id": "2", "uid": 6}])", 2},  // odd members are empty
        {nullptr, 0},  // nested far deeper than the parser allows
    };
    const std::string deep(5000, '[');
    for (const Case& c : cases) {
        const std::string text = c.text != nullptr ? c.text : deep;
        SCOPED_TRACE(text.substr(0, 40));
        Write(text);
        EXPECT_EQ(FileSessions(mFile)->List().size(), c.count);
    }
    EXPECT_TRUE(FileSessions(mDir + "/missing.json")->List().empty());
}

TEST_F(SessionFileTest, FirstActiveUserSessionAndLoginSessions) {
    Write(R"([
      {"id": "1", "uid": 100, "state": "active", "class": "greeter"},
      {"id": "3", "uid": 300, "state": "active", "class": "user"},
      {"id": "12", "uid": 1200, "state": "active", "class": "user"},
      {"id": "2", "uid": 200, "state": "online", "class": "user"},
      {"id": "4", "uid": 400, "state": "closing", "class": "user"}
    ])");
    auto source = FileSessions(mFile);
    auto first = FirstActiveUserSession(*source);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->id, "3");
    EXPECT_EQ(first->uid, 300u);

    EXPECT_TRUE(HasLoginSession(*source, 100));
    EXPECT_TRUE(HasLoginSession(*source, 200));
    EXPECT_FALSE(HasLoginSession(*source, 400));  // closing
    EXPECT_FALSE(HasLoginSession(*source, 500));

    Write(R"([{"id": "1", "uid": 100, "state": "online", "class": "user"}])");  // read again on each use
    EXPECT_FALSE(FirstActiveUserSession(*source).has_value());
}

TEST_F(SessionFileTest, DefaultSessionsFollowsTheEnvironment) {
    Write(R"([{"id": "1", "uid": 42, "state": "active", "class": "user"}])");
    setenv("ORVANE_SESSIONS_FILE", mFile.c_str(), 1);
    auto fromFile = DefaultSessions();
    unsetenv("ORVANE_SESSIONS_FILE");
    ASSERT_EQ(fromFile->List().size(), 1u);
    EXPECT_EQ(fromFile->List()[0].uid, 42u);

    // Without the variable: logind, which on a machine without it lists nothing and fails nothing.
    auto logind = DefaultSessions();
    for (const SessionEntry& s : logind->List()) {
        EXPECT_FALSE(s.id.empty());
    }
}

}  // namespace
}  // namespace platform
