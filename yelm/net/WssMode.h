// Whether the long connection uses the TLS (wss) URL without transport encryption instead of the plain-ws URL
// with it.
//
// The mode is re-read before every attempt: on while the cloud control record "cloud_control_link_wss" says
// "true" (no expiry), or until the time in "wss_expire_at" (seconds since the epoch) has passed, after which
// the record is removed and the plain URL is tried again. A switch (after certain refusals of a plain
// upgrade, or when the hijack probes see the plain path tampered with) writes "wss_expire_at" = now + 259200.
// Without a storage capability a switch still holds for this object's life.
//
// Thread safety: the flag is atomic. `checkWssMode` and the switch after a refusal run on the long-connection
// thread; `switchToWssMode` is also called by the thread that starts the engine, before that thread runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "yelm/core/Capability.h"

namespace yelm {

class WssMode {
  public:
    // Three days.
    static constexpr int64_t kWssModeSeconds = 259200;
    // The library's texts of a malformed switching answer that mean a plain path is being tampered with.
    static constexpr const char HS_CONNECTION_MISSING[] = "HS: CONNECTION missing";
    static constexpr const char HS_UPGRADE_MALFORMED[] = "HS: UPGRADE malformed";
    static constexpr const char HS_URI_MISSING[] = "HS: URI missing";
    static constexpr const char CONNECT_FAILED[] = "connect failed";

    // Sets the flag from the records; answers it.
    bool checkWssMode(const std::shared_ptr<StorageCapability>& storage, int64_t nowMs);
    void switchToWssMode(const std::shared_ptr<StorageCapability>& storage, int64_t nowMs);

    // The decision after a refused or failed plain upgrade: HTTP status (0 without an answer), the library's
    // error text ("null" when none) and the WWW-Authenticate sub-code (0 without the header).
    static bool shouldSwitchToWss(int status, const std::string& libraryText, int subCode);

    bool isWssMode() const { return mWssMode.load(); }

  private:
    std::atomic<bool> mWssMode{false};
};

}  // namespace yelm
