#include "push/PushServerHandler.h"

#include <climits>

#include "account/proto/push_request.pb.h"
#include "push/PushPipeHelper.h"

namespace {

constexpr int32_t kPushRequestTypeHello = 0;

}  // namespace

void PushServerHandler::OnMessage(IIPC* /*channel*/, const uint8_t* data, uint32_t length) {
    // Only the type is looked at: a hello's other fields, if any, mean nothing.
    qo::orvane::push::PushRequest request;
    const bool hello = length <= static_cast<uint32_t>(INT_MAX) &&
                       request.ParseFromArray(data, static_cast<int>(length)) &&
                       request.type() == kPushRequestTypeHello;
    if (hello) {
        mOwner->OnHello(*this);
    }
    mOwner->ClientEventHandled();
}

void PushServerHandler::OnFailed(IIPC* channel, uint32_t error) {
    IPCServerHandler::OnFailed(channel, error);
    // Any client gone: pushes are cached, and the client started, again until someone says hello.
    mOwner->OnClientFailed(*this);
    mOwner->ClientEventHandled();
}

void PushServerHandler::OnConnected(IIPC* /*channel*/) {}
