// The payload classes of the ChannelController namespace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/AudioPlayer/AudioPlayerTypes.h"
#include "yelm/spec/ChannelController/ChannelControllerEnums.h"
#include "yelm/spec/ChannelController/ChannelControllerNamespace.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::ChannelController {

// A candidate radio station.
struct RadioItem : BoundPayload<RadioItem> {
    // A RadioItem travels inside a candidates list, so it has a log tag but no wire name and no
    // row.
    static constexpr char LOG_TAG[] = "ChannelController";
    std::string name;
    std::string frequency;  // a text, not a number
    // A stream that is present has to be complete: {"url":"u"} alone fails the station and with it
    // the whole list of candidates.
    Optional<std::shared_ptr<AudioPlayer::Stream>> stream;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("frequency", frequency);
        v.field("stream", stream);
    }
};

struct ChangeRadioChannel : BoundPayload<ChangeRadioChannel, InstructionPayload> {
    YELM_PAYLOAD_NAMES("ChannelController", "ChangeRadioChannel");
    std::vector<std::shared_ptr<RadioItem>> candidates;
    Optional<std::string> keyword;

    template <class V>
    void fields(V& v) {
        v.field("candidates", candidates);
        v.field("keyword", keyword);
    }
};

// The channel by number, by candidate names, by standard name, by "atv_id" or by a relative operation.
struct ChangeTVChannel : BoundPayload<ChangeTVChannel, InstructionPayload> {
    YELM_PAYLOAD_NAMES("ChannelController", "ChangeTVChannel");
    // Each field is Optional and {} reads well, so code that carries out the order has to handle
    // one that names no channel at all.
    Optional<int32_t> num;
    Optional<std::vector<std::string>> candidates;
    Optional<ChannelOperation> operation;
    Optional<std::string> standard_channel;
    // Wider than num: 2147483648 fits here, while in num it fails the read.
    Optional<int64_t> atv_id;

    template <class V>
    void fields(V& v) {
        v.field("num", num);
        v.field("candidates", candidates);
        v.field("operation", operation);
        v.field("standard_channel", standard_channel);
        v.field("atv_id", atv_id);
    }
};

struct TVChannelState : BoundPayload<TVChannelState, ContextPayload> {
    YELM_PAYLOAD_NAMES("ChannelController", "TVChannelState");
    // Starts at index 0, STB, which is also what a read without the required "mode" leaves.
    TVMode mode{};
    Optional<TVChannelStatus> status;

    template <class V>
    void fields(V& v) {
        v.field("mode", mode);
        // returnZero takes any text as PLAYING, even "PAUSED" or an empty one. A number still
        // fails the read, yet leaves the status set to PLAYING.
        v.field("status", status, returnZero);
    }
};

}  // namespace yelm::ChannelController
