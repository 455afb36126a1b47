// The General.Push frames the push benchmarks send: a template whose text is about a given size, with a
// sequence placeholder in its ids and in the instruction text that reaches the clients.
#pragma once

#include <cstdint>
#include <string>

namespace push_bench {

constexpr char kPlaceholder[] = "@SEQ@";

std::string PushTemplate(int size);
// The template with every placeholder replaced by the sequence number.
std::string WithSeq(const std::string& templateText, int64_t seq);

}  // namespace push_bench
