// What the engine hands the network helpers that are made over plain structs instead of the engine itself
// (HTTP-DNS, cloud control, transport encryption). The structs forward to the engine, which must outlive
// them; every function in them is safe from any thread.
#pragma once

#include "yelm/net/EngineParts.h"
#include "yelm/net/LiteCryptInterceptor.h"

namespace yelm {

class EngineImpl;

// The configuration, the capability table, the identity, the worker's HTTP-DNS queue and the clock.
EngineParts makeEngineParts(EngineImpl& engine);
// The current Authorization value and the worker's public-key queue.
LiteCryptHooks makeLiteCryptHooks(EngineImpl& engine);

}  // namespace yelm
