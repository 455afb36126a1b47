// The cloud's hosts and the URL texts built from them, one set per environment.
//
// The hosts are settings of the build. In a build with the ORVANE_TEST_ENDPOINTS option, and only there, the
// deployment settings may replace every host of a kind (DeploymentSettings::testHosts) so tests reach a local
// cloud.
//
// Thread safety: both records are immutable once made; `active` may be called from any thread, and the
// references it hands out stay valid for the life of the process.
#pragma once

#include <map>
#include <string>

namespace yelm {

// Each value is "host" or "host:port".
struct EndPointHosts {
    // Kind "account".
    std::string accountProduction;
    std::string accountStaging;
    // Kind "oauth_account".
    std::string oauthAccount;
    std::string oauthPreview;
    // Kind "cloud_control"; the staging value carries its port 11999.
    std::string cloudControlProduction;
    std::string cloudControlPreview;
    std::string cloudControlStaging;
    // Kind "tracker".
    std::string trackerProduction;
    std::string trackerPreview;
    std::string trackerStaging;
    // Kind "access": plain-ws long connection and plain-ws probe.
    std::string accessProduction;
    std::string accessAbroad;
    std::string accessPreview;
    std::string accessPreview4test;
    std::string accessStaging;
    // Kind "speech": wss long connection and wss probe.
    std::string speechProduction;
    std::string speechAbroad;
    std::string speechPreview;
    std::string speechPreview4test;
    std::string speechStaging;
    // Kind "http_dns": the one resolver of every environment.
    std::string httpDns;

    static EndPointHosts builtIn();
    // A copy in which every host of each kind named in `byKind` (DeploymentSettings::HostKind) is the given
    // value.
    EndPointHosts replaced(const std::map<std::string, std::string>& byKind) const;
};

// Every URL the engine builds from a host, one text per environment that has its own.
struct EndPointUrls {
    explicit EndPointUrls(const EndPointHosts& hosts);

    // The build's hosts, with the replacements of the process's deployment settings in a test-endpoints
    // build.
    static const EndPointUrls& active();

    // Token-service bases: scheme and host, no path, no "/" at the end.
    std::string accountProduction;      // https
    std::string accountStaging;         // http
    std::string openAccountProduction;  // https
    std::string openAccountStaging;     // http, OAuth preview host
    // "/yelm/v1.0/config".
    std::string cloudControlProduction;  // https
    std::string cloudControlPreview;     // https
    std::string cloudControlStaging;     // http, explicit port
    // "/track/perf", all https.
    std::string trackProduction;
    std::string trackPreview;
    std::string trackStaging;
    // "/speech/v1.0/longaccess" over plain ws.
    std::string liteWsProduction;
    std::string liteWsAbroad;
    std::string liteWsPreview;
    std::string liteWsPreview4test;
    std::string liteWsStaging;
    // "/speech/v1.0/longaccess" over wss, except staging (plain ws).
    std::string wsProduction;
    std::string wsAbroad;
    std::string wsPreview;
    std::string wsPreview4test;
    std::string wsStaging;
    // "/speech/v1.0/hijack_detect" over plain ws on the access hosts.
    std::string hijackWsProduction;
    std::string hijackWsPreview;
    std::string hijackWsPreview4test;
    std::string hijackWsStaging;
    // "/speech/v1.0/hijack_detect" over wss on the speech hosts (staging uses `hijackWsStaging`).
    std::string hijackWssProduction;
    std::string hijackWssPreview;
    // The transport-encryption key service, "/ws/session/rsa/public": https on the production account host,
    // plain http on the staging account host.
    std::string rsaKeyProduction;
    std::string rsaKeyStaging;
    // The HTTP-DNS resolver, https, "/gslb/".
    std::string httpDns;
};

}  // namespace yelm
