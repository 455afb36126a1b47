// The floor's WebSocket reader: the least a process can do to receive a frame from the cloud. One blocking
// socket (TLS through OpenSSL for wss, verified against the test CA), the upgrade, then a thread that reads
// whole frames and stamps each as its last byte arrives.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Sources/testing/GuardedState.h"

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace push_bench {

class FloorSocket {
  public:
    FloorSocket() = default;
    ~FloorSocket();
    FloorSocket(const FloorSocket&) = delete;
    FloorSocket& operator=(const FloorSocket&) = delete;

    // Connects to host:port, with TLS when caPem is not empty, upgrades path with the headers, answers the
    // cloud's probe hello (its first frame) with a text frame and reads the answer, then starts the reading
    // thread. False (with error) when any step fails.
    bool Open(const std::string& host, int port, const std::string& path,
              const std::map<std::string, std::string>& headers, const std::string& caPem, std::string& error);
    bool WaitRange(int64_t first, int64_t count, std::chrono::milliseconds timeout);
    // Arrival times of [first, first + count), -1 where none came; forgets every arrival.
    std::vector<int64_t> Take(int64_t first, int64_t count);

  private:
    struct State {
        int64_t messages = 0;
        std::map<int64_t, int64_t> arrivals;
    };
    bool ReadExact(void* data, size_t length);
    bool WriteAll(const void* data, size_t length);
    bool ReadFrame(std::string& payload);
    void ReadFrames();

    int mFd = -1;
    SSL_CTX* mContext = nullptr;
    SSL* mSsl = nullptr;
    std::thread mReader;
    testing_support::GuardedState<State> mState;
};

}  // namespace push_bench
