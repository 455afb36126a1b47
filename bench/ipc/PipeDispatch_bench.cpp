// Messages per second that one channel hands to its handler: a peer on a real SEQPACKET socket pair sends
// small data frames as fast as it can, the channel's read and dispatch threads pass each to a handler that
// only counts it. The peer's send rate alone is measured beside it.
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Sources/IPCAsync.h"
#include "platform/msg_pipe.h"

namespace {

constexpr int kFramesPerRound = 20000;

class CountingHandler : public IPCMessageHandler {
  public:
    void OnMessage(IIPC*, const uint8_t*, uint32_t) override {
        std::lock_guard<std::mutex> lock(mMutex);
        if (++mCount >= mTarget) {
            mCv.notify_all();
        }
    }
    void OnFailed(IIPC*, uint32_t) override {}
    void OnConnected(IIPC*) override {}

    void Expect(long target) {
        std::lock_guard<std::mutex> lock(mMutex);
        mTarget = target;
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mMutex);
        mCv.wait(lock, [this] { return mCount >= mTarget; });
    }

  private:
    std::mutex mMutex;
    std::condition_variable mCv;
    long mCount = 0;   // GUARDED_BY(mMutex)
    long mTarget = 0;  // GUARDED_BY(mMutex)
};

const std::string kFrame = std::string(4, '\0') + std::string(60, 'p');

void BM_ChannelDelivery(benchmark::State& state) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    CountingHandler handler;
    platform::MsgSocket peer(sv[1]);
    auto channel = IPCAsync::Create();
    channel->SetPipe(std::make_unique<platform::MsgSocket>(sv[0]));
    channel->SetHandler(&handler);
    channel->StartThreads();
    long total = 0;
    for (auto _ : state) {
        total += kFramesPerRound;
        handler.Expect(total);
        for (int i = 0; i < kFramesPerRound; ++i) {
            peer.Send(kFrame.data(), kFrame.size());
        }
        handler.Wait();
    }
    state.SetItemsProcessed(total);
    channel->Release(false);
}
BENCHMARK(BM_ChannelDelivery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerSendOnly(benchmark::State& state) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    platform::MsgSocket peer(sv[1]);
    platform::MsgSocket sink(sv[0]);
    std::thread reader([&sink] {
        std::vector<uint8_t> message;
        while (sink.Recv(message) == 0) {
        }
    });
    long total = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRound; ++i) {
            peer.Send(kFrame.data(), kFrame.size());
        }
        total += kFramesPerRound;
    }
    state.SetItemsProcessed(total);
    sink.Shutdown();
    reader.join();
}
BENCHMARK(BM_PeerSendOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
