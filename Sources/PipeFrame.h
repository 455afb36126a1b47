// The pipe frame: the one wire format of the pipe framework. One frame is one pipe message; integers
// little-endian.
//
//   offset 0  1 byte   type: 1 name frame, any other value a data frame (0 when written)
//   offset 1  1 byte   reserved, written 0, never read
//   offset 2  2 bytes  name length n (0 in data frames as written)
//   offset 4  n bytes  name (name frames); a data frame's n bytes are skipped
//   then               payload, to the end of the message (data frames only)
//
// A message shorter than 4 bytes, or whose name does not fit in it, is no frame and is ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint8_t kPipeFrameData = 0;
constexpr uint8_t kPipeFrameName = 1;
constexpr size_t kPipeFrameHeaderBytes = 4;
constexpr size_t kPipeFrameMaxNameBytes = 0xFFFF;

// The header of a frame, followed by the name for a name frame (at most kPipeFrameMaxNameBytes of it). For
// any other type the name is not written and the length is 0; the caller appends the payload.
std::string BuildFrame(uint8_t type, const std::string& name);

struct PipeFrameView {
    enum class Kind { kIgnored, kName, kData };
    Kind kind = Kind::kIgnored;
    std::string name;                  // kName
    const uint8_t* payload = nullptr;  // kData: points into the decoded message
    size_t payloadLength = 0;
};

// Decodes one received message. Never reads past data + length.
PipeFrameView DecodeFrame(const uint8_t* data, size_t length);
