// The payload registry: turns the namespace and name of a message header into a new, empty payload object.
//
// Rows come with their namespaces. Each namespace folder defines NS::createPayloadByName over its own classes
// (PayloadRows.h); the table of namespaces that this registry tests is generated at configure time from the
// yelm_spec_namespace() lines of yelm/spec/CMakeLists.txt, in ascending byte order. Nothing registers itself
// at static initialisation, so neither initialisation order nor the linker dropping an unreferenced object
// file can lose a row. "Common", "Experiments" and "TrackLogV3" have no rows, so every name in them is
// answered false.
//
// Stateless: any thread may call it at any time. Nothing is logged; reporting is the callers' task.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/Payload.h"

namespace yelm {

// true: out holds a new object of the class registered under (ns, name), every field empty; whatever out held
// is released. false (unknown namespace or name; both matched exactly, case-sensitively): out is untouched.
bool createPayload(const std::string& ns, const std::string& name, std::shared_ptr<Payload>& out);

}  // namespace yelm
