// The instruction capability: the door through which every instruction, and so every push, reaches the engine
// host. Namespace "General" goes to the engine host; a recognition result without results and a dialog's end
// leave a diagnostic line; everything else is ignored. Nothing raised while handling one reaches the engine.
//
// Thread safety: called on the engine's instruction-manager thread, one instruction at a time.
#pragma once

#include "yelm/core/Capability.h"

class YelmEngine;

namespace YelmAdapter {

class InstructionCapabilityImpl final : public yelm::InstructionCapability {
  public:
    static constexpr const char kLogTag[] = "[custom]---InstructionCapabilityImpl";

    explicit InstructionCapabilityImpl(YelmEngine& host);

    bool processBinary(const uint8_t* data, int length) override;
    bool process(const std::shared_ptr<yelm::Instruction>& instruction) override;

  private:
    YelmEngine& mHost;
};

}  // namespace YelmAdapter
