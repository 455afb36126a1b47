// The registry rows of the Application namespace come in two halves of the catalogue, each in a .cpp of its
// own, so that neither file instantiates every class.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Application {

// Names "AdsInfo" to "OperateWXInDriveMode" (ApplicationRowsAToO.cpp).
bool createPayloadFromAToO(const std::string& name, std::shared_ptr<Payload>& out);
// Names "PersonEvent" to "WholeHousePlay" (ApplicationRowsPToZ.cpp).
bool createPayloadFromPToZ(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Application
