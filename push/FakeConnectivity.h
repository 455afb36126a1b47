// A connectivity source that a test drives by hand: Emit plays the role of the source's thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/connectivity.h"

class FakeConnectivity {
  public:
    // Makes sources that all report to this object; it must outlive them.
    std::function<std::unique_ptr<platform::ConnectivitySource>()> Factory();

    // Delivers `value` to the subscribed callback, if any, as the source's thread would.
    void Emit(uint32_t value) {
        std::function<void(uint32_t)> callback;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            callback = mCallback;
        }
        if (callback) {
            callback(value);
        }
    }
    void FailStarts(bool fail) {
        std::lock_guard<std::mutex> lock(mMutex);
        mFailStarts = fail;
    }
    int Created() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCreated;
    }
    int Starts() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStarts;
    }
    int Stops() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStops;
    }

  private:
    class Source;

    std::mutex mMutex;
    std::function<void(uint32_t)> mCallback;  // GUARDED_BY(mMutex); the subscribed source's
    bool mFailStarts = false;                 // GUARDED_BY(mMutex)
    int mCreated = 0;                         // GUARDED_BY(mMutex)
    int mStarts = 0;                          // GUARDED_BY(mMutex); successful ones
    int mStops = 0;                           // GUARDED_BY(mMutex); of subscribed sources
};

class FakeConnectivity::Source final : public platform::ConnectivitySource {
  public:
    explicit Source(FakeConnectivity& network) : mNetwork(network) {}
    ~Source() override { Stop(); }

    bool Start(std::function<void(uint32_t)> callback) override {
        std::lock_guard<std::mutex> lock(mNetwork.mMutex);
        if (mSubscribed) {
            return true;
        }
        if (mNetwork.mFailStarts) {
            return false;
        }
        mSubscribed = true;
        ++mNetwork.mStarts;
        mNetwork.mCallback = std::move(callback);
        return true;
    }
    void Stop() override {
        std::lock_guard<std::mutex> lock(mNetwork.mMutex);
        if (mSubscribed) {
            mSubscribed = false;
            ++mNetwork.mStops;
            mNetwork.mCallback = nullptr;
        }
    }
    uint32_t Current() const override { return 0; }

  private:
    FakeConnectivity& mNetwork;
    bool mSubscribed = false;  // GUARDED_BY(mNetwork.mMutex)
};

inline std::function<std::unique_ptr<platform::ConnectivitySource>()> FakeConnectivity::Factory() {
    return [this]() -> std::unique_ptr<platform::ConnectivitySource> {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mCreated;
        }
        return std::make_unique<Source>(*this);
    };
}
