// The first frames of every long connection: the init event `Settings.GlobalConfig`, built afresh for each
// connection from the engine's configuration and client information (so configuration changes reach the
// cloud with the next connection), and the answer to the plain-ws challenge,
// `Settings.ConnectionChallengeAck`.
//
// A configuration key that is missing (or holds another type) leaves its field out; the builders log nothing
// and do not fail for it.
//
// Stateless; safe from any thread. The client information is shared into the event, not copied: it must not
// change while the event is rendered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/base/YelmConfig.h"
#include "yelm/spec/Event.h"
#include "yelm/spec/Settings/SettingsTypes.h"

namespace yelm {

class InitEventBuilder {
  public:
    // `versionCode` is the engine's version as a number (2000063 for "2.0.63"); `id` the new message id.
    static std::shared_ptr<Event> buildGlobalConfig(const YelmConfig& config,
                                                    std::shared_ptr<Settings::ClientInfo> clientInfo,
                                                    int32_t versionCode, const std::string& id);

    // The acknowledgement of a challenge: "challenge_md5" = MD5 of the challenge text, 32 lower-case hex
    // digits.
    static std::shared_ptr<Event> buildChallengeAck(const std::string& challenge, const std::string& id);
};

}  // namespace yelm
