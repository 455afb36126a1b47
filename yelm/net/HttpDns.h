// Resolution of the plain-ws long-connection host through the cloud's HTTP resolver ("/gslb/") instead of the
// system resolver. Answers are cached per host and network in persistent storage (prefixed record named
// "<host>-<network type>-<network name>", value {"dns": [addresses], "expire_at": seconds}) for
// "connection.http_dns_timeout" seconds; a cached address replaces the host in the URL, the URL's port kept.
//
// An object is bound to one URL and made for one use: the long connection asks `getUrl` before an attempt and
// `discardDns` after a refused one, the worker runs `getOnlineIp`, cloud control `clearCache`. The objects of
// different threads meet only in the storage capability, whose operations are atomic per key; the last write
// of a record wins. Never used for wss URLs (TLS connections always go to a host name) nor in environment 3.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

#include "yelm/core/StorageManager.h"
#include "yelm/net/EngineServices.h"

namespace yelm {

class HttpDns {
  public:
    // Time-out of one resolver request.
    static constexpr int32_t kLookupTimeoutSeconds = 15;

    HttpDns(EngineServices engine, std::string url);

    // The URL to connect to: true when HTTP-DNS is off for it or a cached address was used; false when
    // nothing is cached, in which case a look-up has been queued and `out` is the URL as given.
    bool getUrl(std::string& out);
    // The first cached address of a valid record. An expired record is removed.
    bool getLocalIp(std::string& out);
    // Asks the resolver and stores its answer; `out` is the first address.
    bool getOnlineIp(std::string& out);
    // Removes the address `getUrl` used from the record (after a connection to it failed).
    void discardDns();
    // Removes this host's record for the current network.
    void clearCache();
    // Writes the record; with `refresh` its lifetime starts anew, else it keeps the expiry last read. Always
    // true.
    bool saveDns(const Json::Value& list, bool refresh);
    // "<host>-<network type>-<network name>" for the network the connection capability reports.
    std::string getCacheKey(const std::string& host);

  private:
    EngineServices mEngine;
    std::string mUrl;
    std::string mScheme;
    std::string mHost;
    int mPort = 0;
    std::string mPath;
    bool mSecure = false;
    bool mParsed = false;
    std::string mCurrentIp;
    int64_t mExpireAt = 0;  // seconds; carried from the record `discardDns` read into the one it writes
    StorageManager mStorage;
};

}  // namespace yelm
