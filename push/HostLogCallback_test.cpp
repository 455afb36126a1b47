#include "push/HostLogCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Sources/testing/GuardedState.h"

namespace {

class ModuleMessageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetHostLogCallback([this](const wchar_t* text, int level) {
            std::lock_guard<std::mutex> lock(mMutex);
            mTexts.push_back(text);
            mLevels.push_back(level);
        });
    }
    void TearDown() override { ClearHostLogCallback(); }

    std::vector<std::wstring> Texts() {
        FlushHostLogCallback();
        std::lock_guard<std::mutex> lock(mMutex);
        return mTexts;
    }

    std::mutex mMutex;
    std::vector<std::wstring> mTexts;
    std::vector<int> mLevels;
};

TEST_F(ModuleMessageTest, LongTextsAreCutAfter1023Characters) {
    struct Case {
        size_t length;
        size_t passed;
    };
    for (const Case& c :
         {Case{0, 0}, Case{1022, 1022}, Case{1023, 1023}, Case{1024, 1023}, Case{5000, 1023}}) {
        const std::wstring text(c.length, L'x');
        ModuleMessage(L"%ls", text.c_str());
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts().back(), text.substr(0, c.passed)) << c.length;
    }
    // A cut may fall inside a converted argument.
    const std::wstring format = std::wstring(1020, L'a') + L"%d";
    ModuleMessage(format.c_str(), 123456);
    EXPECT_EQ(Texts().back(), std::wstring(1020, L'a') + L"123");
    EXPECT_EQ(mLevels, std::vector<int>(mLevels.size(), 0));
}

TEST_F(ModuleMessageTest, FormatsTheFanOutsAndManagersLines) {
    ModuleMessage(L"TryStartEngine, force: %d", true);
    ModuleMessage(L"OnNetworkChanged, connectState: %d", false);
    ModuleMessage(L"do broawdcast imm: %d", 6);
    ModuleMessage(L"PushPipeHelper::BroadcastMessage");
    EXPECT_EQ(Texts(),
              (std::vector<std::wstring>{L"TryStartEngine, force: 1", L"OnNetworkChanged, connectState: 0",
                                         L"do broawdcast imm: 6", L"PushPipeHelper::BroadcastMessage"}));
}

TEST(ModuleMessage, NothingIsFormattedOrPassedWithoutACallback) {
    ClearHostLogCallback();
    int written = -1;
    ModuleMessage(L"abc%n", &written);  // %n shows whether formatting ran
    EXPECT_EQ(written, -1);

    int calls = 0;
    SetHostLogCallback([&](const wchar_t*, int) { ++calls; });
    ModuleMessage(L"abc%n", &written);
    EXPECT_EQ(written, 3);

    ClearHostLogCallback();  // passes on what was sent before it
    EXPECT_EQ(calls, 1);
    ModuleMessage(L"after clear");
    SetHostLogCallback(nullptr);
    ModuleMessage(L"after an empty callable");
    EXPECT_EQ(calls, 1);
}

// A host callable that does not return holds up no sender; the clear passes on, in order, everything sent
// before it, each message to the callable installed when it was sent.
TEST(ModuleMessage, ASlowHostHoldsUpNoSenderAndTheClearPassesOnEverything) {
    testing_support::GuardedState<bool> release;
    std::vector<std::wstring> first;
    std::vector<std::wstring> second;
    SetHostLogCallback([&](const wchar_t* text, int) {
        release.WaitFor([](bool r) { return r; }, std::chrono::hours(1));
        first.push_back(text);
    });
    constexpr int kMessages = 100;
    for (int i = 0; i < kMessages; ++i) {
        ModuleMessage(L"m %d", i);
    }
    SetHostLogCallback([&](const wchar_t* text, int) { second.push_back(text); });
    ModuleMessage(L"after the replacement");
    release.Update([](bool& r) { r = true; });
    ClearHostLogCallback();
    ASSERT_EQ(first.size(), static_cast<size_t>(kMessages));
    for (int i = 0; i < kMessages; ++i) {
        EXPECT_EQ(first[static_cast<size_t>(i)], L"m " + std::to_wstring(i));
    }
    EXPECT_EQ(second, std::vector<std::wstring>{L"after the replacement"});
}

// A callable that clears the callback (a host that uninitialises on a message) neither hangs nor is called
// again; the next clear from another thread ends the delivery.
TEST(ModuleMessage, ACallableThatClearsItselfIsNotCalledAgain) {
    testing_support::GuardedState<int> calls;
    SetHostLogCallback([&](const wchar_t*, int) {
        ClearHostLogCallback();
        calls.Update([](int& n) { ++n; });
    });
    ModuleMessage(L"first");
    ASSERT_TRUE(calls.WaitFor([](int n) { return n == 1; }));
    ModuleMessage(L"second");
    ClearHostLogCallback();
    EXPECT_EQ(calls.Get(), 1);
}

TEST(ModuleMessage, CallbacksReplacedWhileMessagesFlow) {
    std::atomic<bool> running{true};
    std::vector<std::thread> senders;
    for (int i = 0; i < 3; ++i) {
        senders.emplace_back([&running, i] {
            while (running.load()) {
                ModuleMessage(L"sender %d", i);
            }
        });
    }
    std::vector<std::shared_ptr<std::atomic<int>>> counts;
    for (int i = 0; i < 200; ++i) {
        auto count = std::make_shared<std::atomic<int>>(0);
        counts.push_back(count);
        SetHostLogCallback([count](const wchar_t* text, int) {
            if (text[0] == L's') {
                ++*count;
            }
        });
        if (i % 7 == 0) {
            ClearHostLogCallback();
        }
    }
    running = false;
    for (std::thread& t : senders) {
        t.join();
    }
    ClearHostLogCallback();
    const int before = counts.back()->load();
    ModuleMessage(L"sender late");
    EXPECT_EQ(counts.back()->load(), before);
}

}  // namespace
