#include "yelm/net/EndPointHosts.h"

#include <deque>
#include <memory>
#include <mutex>

#include "yelm/core/DeploymentSettings.h"
#include "yelm/net/BuildHosts.h"

namespace yelm {
namespace {

constexpr const char kStagingCloudControlPort[] = ":11999";
constexpr const char kLongAccessPath[] = "/speech/v1.0/longaccess";
constexpr const char kHijackDetectPath[] = "/speech/v1.0/hijack_detect";
constexpr const char kCloudControlPath[] = "/yelm/v1.0/config";
constexpr const char kTrackPath[] = "/track/perf";
constexpr const char kRsaKeyPath[] = "/ws/session/rsa/public";
constexpr const char kHttpDnsPath[] = "/gslb/";

std::string url(const char* scheme, const std::string& host, const char* path = "") {
    return std::string(scheme) + "://" + host + path;
}

}  // namespace

EndPointHosts EndPointHosts::builtIn() {
    EndPointHosts h;
    h.accountProduction = build_hosts::ACCOUNT;
    h.accountStaging = build_hosts::ACCOUNT_STAGING;
    h.oauthAccount = build_hosts::OAUTH_ACCOUNT;
    h.oauthPreview = build_hosts::OAUTH_PREVIEW;
    h.cloudControlProduction = build_hosts::CLOUD_CONTROL;
    h.cloudControlPreview = build_hosts::CLOUD_CONTROL_PREVIEW;
    h.cloudControlStaging = std::string(build_hosts::CLOUD_CONTROL_STAGING) + kStagingCloudControlPort;
    h.trackerProduction = build_hosts::TRACKER;
    h.trackerPreview = build_hosts::TRACKER_PREVIEW;
    h.trackerStaging = build_hosts::TRACKER_STAGING;
    h.accessProduction = build_hosts::ACCESS;
    h.accessAbroad = build_hosts::ACCESS_ABROAD;
    h.accessPreview = build_hosts::ACCESS_PREVIEW;
    h.accessPreview4test = build_hosts::ACCESS_PREVIEW4TEST;
    h.accessStaging = build_hosts::ACCESS_STAGING;
    h.speechProduction = build_hosts::SPEECH;
    h.speechAbroad = build_hosts::SPEECH_ABROAD;
    h.speechPreview = build_hosts::SPEECH_PREVIEW;
    h.speechPreview4test = build_hosts::SPEECH_PREVIEW4TEST;
    h.speechStaging = build_hosts::SPEECH_STAGING;
    h.httpDns = build_hosts::HTTP_DNS;
    return h;
}

EndPointHosts EndPointHosts::replaced(const std::map<std::string, std::string>& byKind) const {
    using Kind = DeploymentSettings::HostKind;
    EndPointHosts h = *this;
    auto replace = [&byKind](const char* kind, std::initializer_list<std::string*> hosts) {
        auto it = byKind.find(kind);
        if (it == byKind.end()) {
            return;
        }
        for (std::string* host : hosts) {
            *host = it->second;
        }
    };
    replace(Kind::ACCOUNT, {&h.accountProduction, &h.accountStaging});
    replace(Kind::OAUTH_ACCOUNT, {&h.oauthAccount, &h.oauthPreview});
    replace(Kind::CLOUD_CONTROL, {&h.cloudControlProduction, &h.cloudControlPreview, &h.cloudControlStaging});
    replace(Kind::TRACKER, {&h.trackerProduction, &h.trackerPreview, &h.trackerStaging});
    replace(Kind::ACCESS, {&h.accessProduction, &h.accessAbroad, &h.accessPreview, &h.accessPreview4test,
                           &h.accessStaging});
    replace(Kind::SPEECH, {&h.speechProduction, &h.speechAbroad, &h.speechPreview, &h.speechPreview4test,
                           &h.speechStaging});
    replace(Kind::HTTP_DNS, {&h.httpDns});
    return h;
}

EndPointUrls::EndPointUrls(const EndPointHosts& h)
    : accountProduction(url("https", h.accountProduction)),
      accountStaging(url("http", h.accountStaging)),
      openAccountProduction(url("https", h.oauthAccount)),
      openAccountStaging(url("http", h.oauthPreview)),
      cloudControlProduction(url("https", h.cloudControlProduction, kCloudControlPath)),
      cloudControlPreview(url("https", h.cloudControlPreview, kCloudControlPath)),
      cloudControlStaging(url("http", h.cloudControlStaging, kCloudControlPath)),
      trackProduction(url("https", h.trackerProduction, kTrackPath)),
      trackPreview(url("https", h.trackerPreview, kTrackPath)),
      trackStaging(url("https", h.trackerStaging, kTrackPath)),
      liteWsProduction(url("ws", h.accessProduction, kLongAccessPath)),
      liteWsAbroad(url("ws", h.accessAbroad, kLongAccessPath)),
      liteWsPreview(url("ws", h.accessPreview, kLongAccessPath)),
      liteWsPreview4test(url("ws", h.accessPreview4test, kLongAccessPath)),
      liteWsStaging(url("ws", h.accessStaging, kLongAccessPath)),
      wsProduction(url("wss", h.speechProduction, kLongAccessPath)),
      wsAbroad(url("wss", h.speechAbroad, kLongAccessPath)),
      wsPreview(url("wss", h.speechPreview, kLongAccessPath)),
      wsPreview4test(url("wss", h.speechPreview4test, kLongAccessPath)),
      wsStaging(url("ws", h.speechStaging, kLongAccessPath)),
      hijackWsProduction(url("ws", h.accessProduction, kHijackDetectPath)),
      hijackWsPreview(url("ws", h.accessPreview, kHijackDetectPath)),
      hijackWsPreview4test(url("ws", h.accessPreview4test, kHijackDetectPath)),
      hijackWsStaging(url("ws", h.accessStaging, kHijackDetectPath)),
      hijackWssProduction(url("wss", h.speechProduction, kHijackDetectPath)),
      hijackWssPreview(url("wss", h.speechPreview, kHijackDetectPath)),
      rsaKeyProduction(url("https", h.accountProduction, kRsaKeyPath)),
      rsaKeyStaging(url("http", h.accountStaging, kRsaKeyPath)),
      httpDns(url("https", h.httpDns, kHttpDnsPath)) {}

const EndPointUrls& EndPointUrls::active() {
    if (!DeploymentSettings::testEndpointsBuild()) {
        static const EndPointUrls* const urls = new EndPointUrls(EndPointHosts::builtIn());
        return *urls;
    }
    // A test fixture may install other settings while the process runs; each settings object gets its own
    // table, and every table is kept so that the references handed out earlier stay valid. Nothing here is
    // ever destroyed: engine threads may still build URLs while the process exits.
    static auto* mutex = new std::mutex;
    static auto* tables = new std::deque<std::unique_ptr<const EndPointUrls>>;  // GUARDED_BY(*mutex)
    static auto* builtFor = new std::shared_ptr<const DeploymentSettings>;      // GUARDED_BY(*mutex)
    std::shared_ptr<const DeploymentSettings> settings = DeploymentSettings::current();
    std::lock_guard<std::mutex> lock(*mutex);
    if (tables->empty() || *builtFor != settings) {
        tables->push_back(
            std::make_unique<const EndPointUrls>(EndPointHosts::builtIn().replaced(settings->testHosts())));
        *builtFor = settings;
    }
    return *tables->back();
}

}  // namespace yelm
