// Reassembles received messages from the pieces the library delivers (a message may span several frames, and
// a large frame arrives in several chunks): pieces are held as separate records until the final one, then
// copied once into the whole message.
//
// A message longer than kMaxMessageBytes is dropped whole, with a log line, instead of growing without bound.
// Payload text never reaches the log: pieces and messages are logged by their length.
//
// Thread safety: none; the connection's service thread owns the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "yelm/core/WsData.h"

namespace yelm {

class WsFrameAssembler {
  public:
    // Far above any instruction or audio chunk the cloud sends.
    static constexpr uint32_t kMaxMessageBytes = 16u * 1024 * 1024;

    // `tag` names the connection in log lines; it must outlive the object (a literal).
    explicit WsFrameAssembler(const char* tag = "WsClient") : mTag(tag) {}

    // A piece that is not the last of its message.
    void readPartial(const void* data, size_t length, bool binary);
    // The last piece: the whole message (fragments in arrival order, then this piece), or null when it was
    // dropped for its size. The held pieces are consumed either way.
    std::shared_ptr<WsData> readFinal(const void* data, size_t length, bool binary);
    // Drops whatever is held (the connection ended).
    void clear();

    uint32_t fragmentLength() const { return mFragmentLength; }
    // The message under way has passed the limit; its remaining pieces are being dropped.
    bool dropping() const { return mOversize; }
    size_t fragmentCount() const { return mFragments.size(); }

  private:
    const char* mTag;
    std::deque<std::shared_ptr<WsData>> mFragments;
    // Total bytes held; 0 means nothing is held.
    uint32_t mFragmentLength = 0;
    // The message under way passed the limit: its remaining pieces are dropped too.
    bool mOversize = false;
};

}  // namespace yelm
