// Connectivity on Windows: the Network List Manager's value (COM INetworkListManager) and its
// ConnectivityChanged events, from a thread of the source's own that holds the COM objects.
#include <initguid.h>
#include <windows.h>

#include <netlistmgr.h>
#include <ocidl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/connectivity.h"

namespace platform {
namespace {

// What the event sink and the source share; outlives whichever lets go last.
struct Delivery {
    std::mutex mutex;
    std::function<void(uint32_t)> callback;  // GUARDED_BY(mutex); empty once stopped
    uint32_t last = 0;                       // GUARDED_BY(mutex)
    std::atomic<uint32_t> current{0};

    void Report(uint32_t value) {
        std::lock_guard<std::mutex> lock(mutex);
        current = value;
        if (callback && value != last) {
            last = value;
            callback(value);
        }
    }
};

class EventSink final : public INetworkListManagerEvents {
  public:
    explicit EventSink(std::shared_ptr<Delivery> delivery) : mDelivery(std::move(delivery)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_INetworkListManagerEvents)) {
            *out = static_cast<INetworkListManagerEvents*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++mRefs; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --mRefs;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE ConnectivityChanged(NLM_CONNECTIVITY connectivity) override {
        mDelivery->Report(static_cast<uint32_t>(connectivity));
        return S_OK;
    }

  private:
    std::atomic<ULONG> mRefs{1};
    const std::shared_ptr<Delivery> mDelivery;
};

class NlmConnectivity final : public ConnectivitySource {
  public:
    ~NlmConnectivity() override { Stop(); }

    bool Start(std::function<void(uint32_t)> callback) override {
        std::lock_guard<std::mutex> control(mControl);
        if (mThread.joinable()) {
            return true;
        }
        auto delivery = std::make_shared<Delivery>();
        mStopRequested = false;
        mReady = false;
        mSubscribed = false;
        mThread = std::thread(&NlmConnectivity::Run, this, delivery, std::move(callback));
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mReady; });
        if (!mSubscribed) {
            lock.unlock();
            mThread.join();
            return false;
        }
        mDelivery = delivery;
        return true;
    }

    void Stop() override {
        std::lock_guard<std::mutex> control(mControl);
        if (!mThread.joinable()) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStopRequested = true;
        }
        mChanged.notify_all();
        mThread.join();
        std::lock_guard<std::mutex> lock(mDelivery->mutex);
        mDelivery->callback = nullptr;  // an event still in flight finds nobody
    }

    uint32_t Current() const override { return mCurrent.load(); }

  private:
    void Run(std::shared_ptr<Delivery> delivery, std::function<void(uint32_t)> callback) {
        const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        INetworkListManager* nlm = nullptr;
        IConnectionPoint* point = nullptr;
        EventSink* sink = nullptr;
        DWORD cookie = 0;
        bool subscribed = false;
        if (SUCCEEDED(init) &&
            SUCCEEDED(CoCreateInstance(CLSID_NetworkListManager, nullptr, CLSCTX_ALL, IID_INetworkListManager,
                                       reinterpret_cast<void**>(&nlm)))) {
            NLM_CONNECTIVITY first = NLM_CONNECTIVITY_DISCONNECTED;
            IConnectionPointContainer* container = nullptr;
            if (SUCCEEDED(nlm->GetConnectivity(&first)) &&
                SUCCEEDED(nlm->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
                {
                    // The first reading is stored silently.
                    std::lock_guard<std::mutex> lock(delivery->mutex);
                    delivery->last = static_cast<uint32_t>(first);
                    delivery->current = delivery->last;
                    delivery->callback = [this, cb = std::move(callback)](uint32_t value) {
                        mCurrent = value;
                        cb(value);
                    };
                }
                mCurrent = static_cast<uint32_t>(first);
                sink = new EventSink(delivery);
                subscribed = SUCCEEDED(container->FindConnectionPoint(IID_INetworkListManagerEvents, &point)) &&
                             SUCCEEDED(point->Advise(sink, &cookie));
                container->Release();
            }
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReady = true;
            mSubscribed = subscribed;
        }
        mChanged.notify_all();
        if (subscribed) {
            std::unique_lock<std::mutex> lock(mMutex);
            mChanged.wait(lock, [&] { return mStopRequested; });
        }
        if (point != nullptr) {
            if (subscribed) {
                point->Unadvise(cookie);
            }
            point->Release();
        }
        if (sink != nullptr) {
            sink->Release();
        }
        if (nlm != nullptr) {
            nlm->Release();
        }
        if (SUCCEEDED(init)) {
            CoUninitialize();
        }
    }

    std::mutex mControl;  // serialises Start and Stop
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mReady = false;          // GUARDED_BY(mMutex)
    bool mSubscribed = false;     // GUARDED_BY(mMutex)
    bool mStopRequested = false;  // GUARDED_BY(mMutex)
    std::thread mThread;          // GUARDED_BY(mControl)
    std::shared_ptr<Delivery> mDelivery;  // GUARDED_BY(mControl)
    std::atomic<uint32_t> mCurrent{0};
};

}  // namespace

std::unique_ptr<ConnectivitySource> NetworkListConnectivity() {
    return std::make_unique<NlmConnectivity>();
}

}  // namespace platform
