#include "push/StorageCapabilityImpl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "push/PushHostTestSupport.h"

namespace {

constexpr char kMissing[] = "<missing>";

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(mDir.empty()); }

    void WriteFile(const std::string& text) {
        std::ofstream(mFile, std::ios::binary | std::ios::trunc) << text;
    }
    std::string FileText() const {
        std::ifstream in(mFile, std::ios::binary);
        if (!in.is_open() || std::filesystem::is_directory(mFile)) {
            return kMissing;
        }
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::set<std::string> DirectoryEntries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mDir)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    push_testing::ScopedTempDir mTemp{"orvane-storage"};
    const std::string mDir = mTemp.Path();
    const std::string mFile = mDir + "/data.json";
};

// One step on the store: save, read, remove or clear.
struct Op {
    enum Kind { kSave, kRead, kRemove, kClear } kind;
    std::string key;
    std::string value;   // kSave: the value; kRead: the text expected
    bool found = false;  // kRead: the answer expected
};

Op Save(std::string key, std::string value) {
    return {Op::kSave, std::move(key), std::move(value)};
}
Op Read(std::string key, std::string expected, bool found) {
    return {Op::kRead, std::move(key), std::move(expected), found};
}
Op Remove(std::string key) {
    return {Op::kRemove, std::move(key), ""};
}
Op Clear() {
    return {Op::kClear, "", ""};
}

TEST_F(StorageTest, FileTextAfterReadsAndWrites) {
    struct Case {
        const char* what;
        const char* initial;  // nullptr: no file
        std::vector<Op> ops;
        std::string file;
    };
    const Case cases[] = {
        {"no file, reads only", nullptr, {Read("k", "", false)}, kMissing},
        {"byte-wise key order",
         nullptr,
         {Save("a", "1"), Save("B", "2"), Save("a1", "3"), Save("_", "4")},
         "{\"B\":\"2\",\"_\":\"4\",\"a\":\"1\",\"a1\":\"3\"}\n"},
        {"keys read but never saved stand with null",
         nullptr,
         {Read("x", "", false), Save("y", ""), Read("x", "", false), Read("y", "", false)},
         "{\"x\":null,\"y\":\"\"}\n"},
        {"remove on a store never filled", nullptr, {Remove("k")}, "null\n"},
        {"clear on a store never filled", nullptr, {Clear()}, "null\n"},
        {"clear on a filled store", nullptr, {Save("a", "1"), Clear()}, "{}\n"},
        {"read, then remove of another key", nullptr, {Read("a", "", false), Remove("b")}, "{\"a\":null}\n"},
        {"save replaces, remove drops",
         nullptr,
         {Save("a", "1"), Save("a", "2"), Save("b", "3"), Remove("b")},
         "{\"a\":\"2\"}\n"},
        {"an array is an empty store", "[1,2]", {Read("a", "", false), Save("a", "1")}, "{\"a\":\"1\"}\n"},
        {"a scalar is an empty store", "\"text\"", {Remove("a")}, "null\n"},
        {"an empty file is an empty store", "", {Read("a", "", false), Save("a", "1")}, "{\"a\":\"1\"}\n"},
        {"a cut member reads as absent; the rest stays",
         "{\"a\":\"1\",\"b\":\"2",
         {Read("a", "1", true), Read("b", "", false), Save("c", "3")},
         "{\"a\":\"1\",\"b\":null,\"c\":\"3\"}\n"},
        {"lines are joined; CRLF is white space",
         "{\r\n  \"a\": \"1\",\r\n  \"b\": \"2\"\r\n}\r\n",
         {Read("b", "2", true), Remove("a")},
         "{\"b\":\"2\"}\n"},
        {"members of an outside edit",
         "{\"n\":-5,\"u\":18446744073709551615,\"r\":1.5,\"t\":true,\"f\":false,\"z\":null,\"o\":{\"x\":1},"
         "\"l\":[1]}",
         {Read("n", "-5", true), Read("u", "18446744073709551615", true), Read("r", "1.5", true),
          Read("t", "true", true), Read("f", "false", true), Read("z", "", false), Read("o", "", false),
          Read("l", "", false), Save("n", "6")},
         "{\"f\":false,\"l\":[1],\"n\":\"6\",\"o\":{\"x\":1},\"r\":1.5,\"t\":true,\"u\":18446744073709551615,"
         "\"z\":null}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(mFile);
        if (c.initial != nullptr) {
            WriteFile(c.initial);
        }
        {
            StorageCapabilityImpl store(mDir);
            EXPECT_EQ(store.Path(), mFile);
            for (const Op& op : c.ops) {
                switch (op.kind) {
                    case Op::kSave:
                        EXPECT_TRUE(store.save(op.key, op.value));
                        break;
                    case Op::kRead: {
                        std::string out = "preset";
                        EXPECT_EQ(store.read(op.key, out), op.found) << op.key;
                        EXPECT_EQ(out, op.value) << op.key;
                        break;
                    }
                    case Op::kRemove:
                        EXPECT_TRUE(store.remove(op.key));
                        break;
                    case Op::kClear:
                        EXPECT_TRUE(store.clear());
                        break;
                }
            }
        }
        EXPECT_EQ(FileText(), c.file);  // the destructor wrote nothing more
    }
}

TEST_F(StorageTest, NextStoreReadsBackEveryValue) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"token", R"({"access_token":"a\"b","expires_in":7200})"},
        {"lines", "one\ntwo\r\nthree"},
        {"utf8", "\xe4\xb8\xad\xe6\x96\x87"},
        {"", "empty key"},
        {std::string("nul\0key", 7), "kept"},
    };
    {
        StorageCapabilityImpl store(mDir);
        for (const auto& [key, value] : values) {
            store.save(key, value);
        }
    }
    const std::string text = FileText();
    EXPECT_EQ(text.find('\n'), text.size() - 1);  // one compact line
    StorageCapabilityImpl again(mDir);
    for (const auto& [key, value] : values) {
        std::string out;
        EXPECT_TRUE(again.read(key, out));
        EXPECT_EQ(out, value);
    }
}

// The module's directory may have any name: what is written there is read back there.
TEST(StorageDirectory, ANonAsciiDirectoryReadsBackItsFile) {
    push_testing::ScopedTempDir temp("orvane-st\xc3\xb6re-\xe4\xb8\xad");
    ASSERT_FALSE(temp.Path().empty());
    StorageCapabilityImpl(temp.Path()).save("k", "v");
    std::string out;
    EXPECT_TRUE(StorageCapabilityImpl(temp.Path()).read("k", out));
    EXPECT_EQ(out, "v");
}

TEST_F(StorageTest, RewriteLeavesOnlyAPrivateFile) {
    WriteFile("{\"old\":\"1\"}\n");
    std::filesystem::permissions(mFile, static_cast<std::filesystem::perms>(0644));
    StorageCapabilityImpl store(mDir);
    store.save("a", "1");
    EXPECT_EQ(FileText(), "{\"a\":\"1\",\"old\":\"1\"}\n");
    EXPECT_EQ(push_testing::PrivateFileFault(mFile), "");
    EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"data.json"});
}

TEST_F(StorageTest, FailedRewriteKeepsTheChangeForTheNextOne) {
    // A directory in the file's place cannot be renamed over: every rewrite fails.
    ASSERT_TRUE(std::filesystem::create_directory(mFile));
    std::ofstream(mFile + "/keep") << "x";
    StorageCapabilityImpl store(mDir);
    EXPECT_TRUE(store.save("a", "1"));
    EXPECT_TRUE(store.remove("zz"));
    EXPECT_TRUE(std::filesystem::is_directory(mFile));
    EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"data.json"});  // no temporary file left

    std::filesystem::remove_all(mFile);
    EXPECT_TRUE(store.save("b", "2"));
    EXPECT_EQ(FileText(), "{\"a\":\"1\",\"b\":\"2\"}\n");

    // Its directory gone: nothing written, nothing reported.
    std::filesystem::remove_all(mDir);
    EXPECT_TRUE(store.save("c", "3"));
    ASSERT_TRUE(std::filesystem::create_directory(mDir));
    EXPECT_TRUE(store.remove("b"));
    EXPECT_EQ(FileText(), "{\"a\":\"1\",\"c\":\"3\"}\n");
}

// Linux renames over a file that a reader holds open (the reader keeps the old text); Windows refuses to
// replace it, so there the change waits for the first rewrite after the reader has let go.
TEST_F(StorageTest, AReaderHoldingTheFileLosesNoChange) {
    WriteFile("{\"a\":\"1\"}\n");
    StorageCapabilityImpl store(mDir);
    {
        std::ifstream reader(mFile, std::ios::binary);
        ASSERT_TRUE(reader.is_open());
        EXPECT_TRUE(store.save("b", "2"));
#ifdef _WIN32
        EXPECT_EQ(FileText(), "{\"a\":\"1\"}\n");
#else
        EXPECT_EQ(FileText(), "{\"a\":\"1\",\"b\":\"2\"}\n");
        std::stringstream held;
        held << reader.rdbuf();
        EXPECT_EQ(held.str(), "{\"a\":\"1\"}\n");
#endif
        EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"data.json"});  // no temporary file left
    }
    EXPECT_TRUE(store.save("c", "3"));
    EXPECT_EQ(FileText(), "{\"a\":\"1\",\"b\":\"2\",\"c\":\"3\"}\n");
}

TEST_F(StorageTest, DefaultDirectoryIsTheCurrentOne) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(mDir);
    {
        StorageCapabilityImpl store;
        store.save("a", "1");
        // The same file, whichever way the system spells the current directory.
        std::error_code error;
        EXPECT_TRUE(std::filesystem::equivalent(store.Path(), mFile, error)) << store.Path();
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(FileText(), "{\"a\":\"1\"}\n");
    EXPECT_EQ(StorageCapabilityImpl(mDir).getName(), "StorageCapability");
}

TEST_F(StorageTest, ConcurrentChangesAllReachTheFile) {
    constexpr int kThreads = 6;
    constexpr int kKeysPerThread = 40;
    {
        StorageCapabilityImpl store(mDir);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&store, t] {
                for (int k = 0; k < kKeysPerThread; ++k) {
                    const std::string key = "t" + std::to_string(t) + "k" + std::to_string(k);
                    store.save(key, std::to_string(k));
                    std::string out;
                    store.read(key, out);
                    if (k % 5 == 0) {
                        store.remove(key);
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    StorageCapabilityImpl again(mDir);
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeysPerThread; ++k) {
            std::string out;
            const bool found = again.read("t" + std::to_string(t) + "k" + std::to_string(k), out);
            EXPECT_EQ(found, k % 5 != 0);
            EXPECT_EQ(out, k % 5 != 0 ? std::to_string(k) : "");
        }
    }
    EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"data.json"});
}

}  // namespace
