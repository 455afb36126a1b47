#include "Sources/PipeFrame.h"

#include <algorithm>

std::string BuildFrame(uint8_t type, const std::string& name) {
    const size_t nameBytes = type == kPipeFrameName ? std::min(name.size(), kPipeFrameMaxNameBytes) : 0;
    std::string frame;
    frame.reserve(kPipeFrameHeaderBytes + nameBytes);
    frame.push_back(static_cast<char>(type));
    frame.push_back('\0');
    frame.push_back(static_cast<char>(nameBytes & 0xFF));
    frame.push_back(static_cast<char>((nameBytes >> 8) & 0xFF));
    frame.append(name, 0, nameBytes);
    return frame;
}

PipeFrameView DecodeFrame(const uint8_t* data, size_t length) {
    PipeFrameView view;
    if (data == nullptr || length < kPipeFrameHeaderBytes) {
        return view;
    }
    const size_t nameBytes = static_cast<size_t>(data[2]) | (static_cast<size_t>(data[3]) << 8);
    if (kPipeFrameHeaderBytes + nameBytes > length) {
        return view;
    }
    if (data[0] == kPipeFrameName) {
        view.kind = PipeFrameView::Kind::kName;
        view.name.assign(reinterpret_cast<const char*>(data + kPipeFrameHeaderBytes), nameBytes);
        return view;
    }
    view.kind = PipeFrameView::Kind::kData;
    view.payload = data + kPipeFrameHeaderBytes + nameBytes;
    view.payloadLength = length - kPipeFrameHeaderBytes - nameBytes;
    return view;
}
