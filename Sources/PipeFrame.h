// The pipe frame: the one wire format of the pipe framework. One frame is one pipe message; integers
// little-endian.
//
//   offset 0  1 byte   type: 1 name frame, any other value a data frame (0 when written)
//   offset 1  1 byte   flags: 0, or kPipeFrameContinued on a piece of a data frame that more pieces follow
//   offset 2  2 bytes  name length n (0 in data frames as written)
//   offset 4  n bytes  name (name frames); a data frame's n bytes are skipped
//   then               payload, to the end of the message (data frames only)
//
// A message shorter than 4 bytes, or whose name does not fit in it, is no frame and is ignored.
//
// A data frame longer than the pipe can carry in one message (platform::MsgSocket::MaxMessageBytes) goes out
// as consecutive pieces: each piece is a data frame holding the next part of the payload, every piece but the
// last flagged kPipeFrameContinued. A frame that fits is one message with flags 0, as it always was. Client
// programs join the pieces with ReceiveFrame; the framework's own reader parses each message on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class MsgSocket;
}

constexpr uint8_t kPipeFrameData = 0;
constexpr uint8_t kPipeFrameName = 1;
constexpr size_t kPipeFrameHeaderBytes = 4;
constexpr size_t kPipeFrameMaxNameBytes = 0xFFFF;
constexpr uint8_t kPipeFrameContinued = 0x01;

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

// Splits one frame (as BuildFrame and the payload make it) into the messages that carry it, none longer than
// maxMessageBytes: the frame itself when it fits or is no data frame, else its pieces.
std::vector<std::string> SplitFrame(std::string frame, size_t maxMessageBytes);

// Reads one whole frame: the next message, and for a data frame sent in pieces every following piece, joined
// into one data frame (flags 0). A frame longer than maxFrameBytes is read out and dropped, and the reading
// goes on with the next one. Returns 0 or the socket's pipe error.
uint32_t ReceiveFrame(platform::MsgSocket& socket, std::vector<uint8_t>& frame, size_t maxFrameBytes);
