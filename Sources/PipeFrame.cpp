#include "Sources/PipeFrame.h"

#include <algorithm>

#include "platform/msg_pipe.h"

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

std::vector<std::string> SplitFrame(std::string frame, size_t maxMessageBytes) {
    std::vector<std::string> pieces;
    if (frame.size() <= maxMessageBytes || maxMessageBytes <= kPipeFrameHeaderBytes ||
        static_cast<uint8_t>(frame[0]) == kPipeFrameName) {
        pieces.push_back(std::move(frame));
        return pieces;
    }
    const size_t payloadPerPiece = maxMessageBytes - kPipeFrameHeaderBytes;
    const size_t total = frame.size() - kPipeFrameHeaderBytes;
    pieces.reserve((total + payloadPerPiece - 1) / payloadPerPiece);
    for (size_t offset = 0; offset < total; offset += payloadPerPiece) {
        const size_t n = std::min(payloadPerPiece, total - offset);
        std::string piece = BuildFrame(kPipeFrameData, std::string());
        piece[1] = static_cast<char>(offset + n < total ? kPipeFrameContinued : 0);
        piece.append(frame, kPipeFrameHeaderBytes + offset, n);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

uint32_t ReceiveFrame(platform::MsgSocket& socket, std::vector<uint8_t>& frame, size_t maxFrameBytes) {
    for (;;) {
        uint32_t error = socket.RecvWhole(frame);
        if (error != 0) {
            return error;
        }
        bool dropped = frame.size() > maxFrameBytes;
        std::vector<uint8_t> piece;
        while (frame.size() >= kPipeFrameHeaderBytes && frame[0] != kPipeFrameName &&
               (frame[1] & kPipeFrameContinued) != 0) {
            error = socket.RecvWhole(piece);
            if (error != 0) {
                return error;
            }
            PipeFrameView view = DecodeFrame(piece.data(), piece.size());
            if (view.kind != PipeFrameView::Kind::kData) {
                frame[1] = 0;  // a broken sequence: what came so far is the frame
                break;
            }
            frame[1] = piece[1];
            if (dropped || frame.size() + view.payloadLength > maxFrameBytes) {
                dropped = true;
                frame.resize(kPipeFrameHeaderBytes);  // keeps reading the pieces, holds none of them
                continue;
            }
            frame.insert(frame.end(), view.payload, view.payload + view.payloadLength);
        }
        if (!dropped) {
            return 0;
        }
    }
}
