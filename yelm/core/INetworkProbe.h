// One network-hijack probe connection (NetworkDetector): started when made, polled by `Engine::networkDetect`
// until finished.
//
// Thread safety: the flags are written on the probe's own thread and read by the engine's thread.
#pragma once

namespace yelm {

class INetworkProbe {
  public:
    virtual ~INetworkProbe() = default;
    // -1 before any answer, 101 after the upgrade, else the refusal's HTTP status (0: no HTTP answer).
    virtual int getResponseCode() = 0;
    virtual bool isFinished() = 0;
    // The server confirmed the probe's answer to its challenge.
    virtual bool isSuccess() = 0;
    // Closes the probe connection.
    virtual void release() = 0;
};

}  // namespace yelm
