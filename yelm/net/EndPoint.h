// The URL of each cloud service for the configured environment ("yelm.env": 0 production, 1 preview, 2
// staging, 3 preview4test), read at every call so that a changed environment takes effect at the next
// request.
//
// Callers make a short-lived EndPoint over the engine's configuration, call one getter and drop it. The
// getters that return references hand out texts that live for the whole process. Safe from any thread: the
// getters only read the configuration, whose own lock serialises the reads.
#pragma once

#include <memory>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/net/EndPointHosts.h"

namespace yelm {

class EndPoint {
  public:
    // `urls` must outlive the EndPoint; the default table lives for the process.
    explicit EndPoint(std::shared_ptr<YelmConfig> config, const EndPointUrls& urls = EndPointUrls::active());

    // Base URLs of the device-token and anonymous token services, and of the OAuth token service.
    const std::string& getAccountUrl() const;
    const std::string& getOpenAccountUrl() const;
    const std::string& getCloudControlUrl() const;
    const std::string& getTrackUrl() const;
    // The long connection over plain ws and over wss. "connection.external_connect_url", when present (also
    // empty), replaces both whole; "connection.enable_abroad_url" selects the abroad hosts of production.
    std::string getLiteWsUrl() const;
    std::string getWsUrl() const;
    // The hijack probes; an unknown environment gets the staging probes.
    const std::string& getHijackDetectWsUrl() const;
    const std::string& getHijackDetectWssUrl() const;

  private:
    int environment() const;
    bool externalUrl(const char* getter, std::string& out) const;
    bool abroad() const;

    std::shared_ptr<YelmConfig> mConfig;
    const EndPointUrls& mUrls;
};

}  // namespace yelm
