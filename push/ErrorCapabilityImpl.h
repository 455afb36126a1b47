// The error capability: every engine error goes to the engine log, and those that are not routine (token,
// connection and speech time-out errors) to standard output as well.
//
// Thread safety: stateless; called on the instruction-manager thread.
#pragma once

#include "yelm/core/Capability.h"

namespace YelmAdapter {

class ErrorCapabilityImpl final : public yelm::ErrorCapability {
  public:
    static constexpr const char kLogTag[] = "[custom]---ErrorCapabilityImpl";

    void onError(const std::shared_ptr<yelm::YelmError>& error) override;
};

}  // namespace YelmAdapter
