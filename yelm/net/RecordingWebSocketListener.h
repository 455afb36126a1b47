// Test only: a WebSocketListener that records every call and lets a test wait, with a deadline, for the n-th
// call of a kind. Optional hooks run on the socket's service thread after the call is recorded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "yelm/net/WebSocketListener.h"

namespace yelm {
namespace testing {

class RecordingWebSocketListener : public WebSocketListener {
  public:
    enum class Kind { Message, Binary, Connected, ConnectFailed, Closed };
    struct Call {
        Kind kind;
        std::string text;
        std::vector<uint8_t> bytes;
        int32_t status = 0;
        std::map<std::string, std::string> headers;
    };

    // Set before the socket connects; they run without the listener's lock.
    std::function<void(const std::string&)> messageHook;
    std::function<void(const std::vector<uint8_t>&)> binaryHook;

    void onMessage(std::shared_ptr<const std::string> message) override {
        Call call{Kind::Message, message ? *message : std::string(), {}, 0, {}};
        add(call);
        if (messageHook) {
            messageHook(call.text);
        }
    }
    void onBinary(std::shared_ptr<const std::vector<uint8_t>> message) override {
        Call call{Kind::Binary, {}, message ? *message : std::vector<uint8_t>(), 0, {}};
        add(call);
        if (binaryHook) {
            binaryHook(call.bytes);
        }
    }
    void onConnected(std::shared_ptr<std::map<std::string, std::string>> headers) override {
        add(Call{Kind::Connected, {}, {}, 0, headers ? *headers : std::map<std::string, std::string>()});
    }
    void onConnectFailed(int32_t status,
                         std::shared_ptr<std::map<std::string, std::string>> headers) override {
        add(Call{
            Kind::ConnectFailed, {}, {}, status, headers ? *headers : std::map<std::string, std::string>()});
    }
    void onClosed() override { add(Call{Kind::Closed, {}, {}, 0, {}}); }

    // Waits until at least `count` calls of the kind were made; false when the deadline passes first.
    bool waitFor(Kind kind, size_t count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, timeout, [&] { return countLocked(kind) >= count; });
    }
    // The index-th call of the kind (from 0); a default Call when there is none.
    Call nth(Kind kind, size_t index = 0) const {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const Call& call : mCalls) {
            if (call.kind == kind && index-- == 0) {
                return call;
            }
        }
        return Call{kind, {}, {}, -1, {}};
    }
    size_t count(Kind kind) const {
        std::lock_guard<std::mutex> lock(mMutex);
        return countLocked(kind);
    }
    size_t total() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls.size();
    }

  private:
    void add(const Call& call) {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back(call);
        mChanged.notify_all();
    }
    size_t countLocked(Kind kind) const {
        size_t n = 0;
        for (const Call& call : mCalls) {
            n += call.kind == kind ? 1 : 0;
        }
        return n;
    }

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Call> mCalls;  // GUARDED_BY(mMutex)
};

}  // namespace testing
}  // namespace yelm
