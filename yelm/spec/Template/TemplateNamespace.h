// The Template namespace: the display cards the cloud sends, the events that go with them, and the value
// types from which cards of every display namespace are built.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm::Template {

inline const std::string NAMESPACE = "Template";

// The registry rows of this namespace (TemplatePayloads.cpp).
bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm::Template
