// Test doubles of the push host's tests: an engine that records what the engine host does with it, an engine
// log capture, a temporary directory and captures of the debugger and console output. Linux and Windows alike.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Sources/testing/GuardedState.h"
#include "platform/debug_out.h"
#include "push/ConsoleOutput.h"
#include "yelm/base/Logger.h"
#include "yelm/base/PrivateFileTestSupport.h"
#include "yelm/core/Engine.h"
#include "yelm/spec/Settings/SettingsTypes.h"

namespace push_testing {

using testing_support::GuardedState;

// A new directory of its own under the system's temporary directory, removed with its content; Path() is its
// UTF-8 text (the stem is UTF-8 too), "" when none could be made. Its name carries the process id, so that test processes running side by side
// never share one.
class ScopedTempDir {
  public:
    explicit ScopedTempDir(const std::string& stem = "orvane-host") {
        static std::atomic<unsigned> counter{0};
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        // create_directory is false for a name that is taken already (left by an earlier process of the
        // same id): take the next one.
        for (int attempt = 0; !error && mPath.empty() && attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                base / std::filesystem::u8path(stem + "-" + std::to_string(ProcessId()) + "-" +
                                               std::to_string(++counter));
            std::error_code ignored;
            if (std::filesystem::create_directory(candidate, ignored)) {
                mPath = candidate.u8string();
            }
        }
    }
    ~ScopedTempDir() {
        if (!mPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::u8path(mPath), ignored);
        }
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::string& Path() const { return mPath; }

  private:
    static unsigned long ProcessId() {
#ifdef _WIN32
        return GetCurrentProcessId();
#else
        return static_cast<unsigned long>(getpid());
#endif
    }
    std::string mPath;
};

// "" when a file that holds secrets is the module's user's alone; otherwise what is wrong with it.
using yelm_testing::PrivateFileFault;

// Lines of one text sink, waited on.
class LineCapture {
  public:
    void Add(const std::string& text) {
        mLines.Update([&](std::vector<std::string>& all) { all.push_back(text); });
    }
    std::vector<std::string> All() const { return mLines.Get(); }
    bool Has(const std::string& text) const {
        for (const std::string& line : All()) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }
    // Any line containing needle.
    bool Contains(const std::string& needle) const {
        for (const std::string& line : All()) {
            if (line.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    bool WaitForContains(const std::string& needle, size_t times = 1) {
        return mLines.WaitFor([&](const std::vector<std::string>& all) {
            size_t n = 0;
            for (const std::string& line : all) {
                n += line.find(needle) != std::string::npos ? 1 : 0;
            }
            return n >= times;
        });
    }
    void Clear() {
        mLines.Update([](std::vector<std::string>& all) { all.clear(); });
    }

  private:
    GuardedState<std::vector<std::string>> mLines;
};

class DebugCapture : public LineCapture {
  public:
    DebugCapture() {
        platform::SetDebugOutputSink([this](const std::string& line) { Add(line); });
    }
    ~DebugCapture() { platform::SetDebugOutputSink(nullptr); }
};

class ConsoleCapture : public LineCapture {
  public:
    ConsoleCapture() {
        SetConsoleOutputSink([this](const std::string& text) { Add(text); });
    }
    ~ConsoleCapture() { SetConsoleOutputSink(nullptr); }
};

// Engine log lines, at debug level while it lives.
class EngineLogCapture : public LineCapture, public yelm::LoggerHooker {
  public:
    static std::shared_ptr<EngineLogCapture> Install() {
        auto capture = std::make_shared<EngineLogCapture>();
        yelm::Logger::setLevel(yelm::Logger::DEBUG_LEVEL);
        yelm::Logger::setHooker(capture);
        return capture;
    }
    static void Uninstall() {
        yelm::Logger::setHooker(nullptr);
        yelm::Logger::setLevel(yelm::Logger::INFO_LEVEL);
    }
    void info(const char* line) override { Add(line); }
    void debug(const char* line) override { Add(line); }
    void warn(const char* line) override { Add(line); }
    void error(const char* line) override { Add(line); }
};

// What the engine host did with one engine.
struct EngineRecord {
    std::shared_ptr<yelm::YelmConfig> config;
    std::shared_ptr<yelm::Settings::ClientInfo> clientInfo;
    int authType = -1;
    std::vector<std::string> capabilities;  // names, in registration order
    std::vector<std::shared_ptr<yelm::Capability>> capabilityObjects;
    bool hooked = false;
    int starts = 0;
    int releases = 0;
    bool destroyed = false;
    std::thread::id destroyedOn;
};

class FakeEngine final : public yelm::Engine {
  public:
    FakeEngine(std::shared_ptr<GuardedState<EngineRecord>> record, bool startResult,
               std::string authorization)
        : mRecord(std::move(record)), mStartResult(startResult), mAuthorization(std::move(authorization)) {}
    ~FakeEngine() {
        mRecord->Update([](EngineRecord& r) {
            r.destroyed = true;
            r.destroyedOn = std::this_thread::get_id();
        });
    }

    bool registerCapability(std::shared_ptr<yelm::Capability> capability) override {
        mRecord->Update([&](EngineRecord& r) {
            r.capabilities.push_back(capability->getName());
            r.capabilityObjects.push_back(capability);
        });
        return true;
    }
    void release() override {
        mRecord->Update([](EngineRecord& r) { ++r.releases; });
        mReleased = true;
    }
    bool start() override {
        mRecord->Update([](EngineRecord& r) { ++r.starts; });
        return mStartResult;
    }
    bool restart() override { return !mReleased.load() && mStartResult; }
    std::string getAuthorization() override {
        if (mAuthorizationHook) {
            mAuthorizationHook();
        }
        return mAuthorization;
    }
    void setLoggerHooker(std::shared_ptr<yelm::LoggerHooker> hooker) override {
        mRecord->Update([](EngineRecord& r) { r.hooked = true; });
        yelm::Logger::setHooker(std::move(hooker));
    }
    void traceStart() override {}
    void traceTimeStamps2(const std::string&, int64_t) override {}
    void traceTimeStamps(const std::string&) override {}
    void traceResult(const std::string&, const std::string&) override {}
    void traceResult(const std::string&, int) override {}
    void traceRequestId(const std::string&) override {}
    void finishTrace() override {}

    // Runs inside getAuthorization, on the caller's thread.
    std::function<void()> mAuthorizationHook;

  private:
    std::shared_ptr<GuardedState<EngineRecord>> mRecord;
    const bool mStartResult;
    const std::string mAuthorization;
    std::atomic<bool> mReleased{false};
};

// Makes FakeEngines and keeps a record of each.
class FakeEngineFactory {
  public:
    // Start results of the engines to come, in order; the last one repeats.
    std::vector<bool> startResults{true};
    std::string authorization = "Bearer AT-1";
    std::function<void(FakeEngine&)> configure;

    std::function<std::shared_ptr<yelm::Engine>(std::shared_ptr<yelm::YelmConfig>,
                                                std::shared_ptr<yelm::Settings::ClientInfo>, int)>
    Factory() {
        return [this](std::shared_ptr<yelm::YelmConfig> config,
                      std::shared_ptr<yelm::Settings::ClientInfo> clientInfo, int authType) {
            auto record = std::make_shared<GuardedState<EngineRecord>>();
            record->Update([&](EngineRecord& r) {
                r.config = config;
                r.clientInfo = clientInfo;
                r.authType = authType;
            });
            const size_t n = records.Get().size();
            const bool result = startResults[std::min(n, startResults.size() - 1)];
            records.Update([&](auto& all) { all.push_back(record); });
            auto engine = std::make_shared<FakeEngine>(record, result, authorization);
            if (configure) {
                configure(*engine);
            }
            return engine;
        };
    }
    EngineRecord Record(size_t i) const { return records.Get().at(i)->Get(); }
    size_t Count() const { return records.Get().size(); }

    GuardedState<std::vector<std::shared_ptr<GuardedState<EngineRecord>>>> records;
};

}  // namespace push_testing
