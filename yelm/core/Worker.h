// The engine's background thread for slow chores that must not run on the threads that ask for them:
// HTTP-DNS look-ups, fetching the transport-encryption RSA public key and forced token refreshes, queued as
// jobs (at most one of each kind waits at a time); and, after every wait, the authorisation headers update
// and the cloud-control poll.
//
// One job runs per cycle and every cycle ends with one wait of "worker.wait_interval" seconds, which an added
// job or a release ends early.
//
// Thread safety: the add operations and `release` may be called from any thread; they hold the worker's
// mutex only to test and append. The jobs run on the worker thread without it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/core/QueueThread.h"

namespace yelm {

class EngineImpl;

class Worker {
  public:
    enum JobType : int32_t { JOB_HTTP_DNS = 0, JOB_REFRESH_RSA_KEY = 1, JOB_REFRESH_TOKEN = 2 };

    struct JobItem {
        int32_t type = JOB_HTTP_DNS;
        // JOB_HTTP_DNS: the URL whose host is to be resolved; JOB_REFRESH_RSA_KEY: the key-service URL.
        std::string param;
    };

    // Reads its configuration; the thread starts with `start`.
    explicit Worker(EngineImpl* engine);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void start();
    void addHttpDnsJob(const std::string& url);
    void addRefreshRsaKeyJob(const std::string& keyServiceUrl);
    // Queued only for authentication types 1 and 4.
    void addRefreshTokenJob();
    // Stops and joins the thread; on the worker thread itself the loop ends after the current step instead.
    void release();

  private:
    void addJob(int32_t type, const std::string& param);
    bool checkJobExistance(int32_t type, const QueueThreadBase::Lock& held);
    void queueLoop();
    void excuteHttpDnsJob(const std::string& url);
    void excuteRefreshRsaKeyJob(const std::string& keyUrl);
    void excuteRefreshTokenJob();
    void excuteHeadersUpdateJob();
    void excuteCloudControl();

    EngineImpl* const mEngine;
    int32_t mWaitIntervalSeconds = 15;
    bool mEnableHeadersUpdate = false;
    bool mEnableCloudControl = true;
    int64_t mLastHeadersUpdateSeconds = 0;  // worker thread only
    QueueThread<std::shared_ptr<JobItem>> mThread;
};

}  // namespace yelm
