// orvane-demo-push-client: a client application of the push pipe. It connects (retrying until the module's
// server listens), says hello and prints each PushRequest it receives. The authorisation value is a
// credential: only its length is printed, and with --token whether it carries that token (yes or no).
//
//   orvane-demo-push-client [--count N] [--seconds N] [--token TEXT]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Sources/PipeFrame.h"
#include "account/proto/push_request.pb.h"
#include "platform/msg_pipe.h"

namespace {

constexpr wchar_t kPushPipeName[] = L"\\\\.\\pipe\\C18BBFA5-2E51-4C8B-8421-D1F43620389E_OrvanePush";
// Above the largest push the module sends (16 MiB of instructions and the authorisation value).
constexpr size_t kMaxFrameBytes = 17u * 1024 * 1024;

}  // namespace

int main(int argc, char** argv) {
    int count = 1;
    int seconds = 60;
    std::string token;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--count") == 0) {
            count = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--token") == 0) {
            token = argv[i + 1];
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const std::string path = platform::PipePathFromName(kPushPipeName);
    std::unique_ptr<platform::MsgSocket> socket;
    while (platform::ConnectPipe(path, platform::kPipeBusyWaitMs, socket) !=
           platform::ConnectResult::kConnected) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::printf("client: no push pipe at %s\n", path.c_str());
            return 1;
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(200));  // a program's retry pace, not a test wait
    }
    const std::string name = "orvane-demo-push-client";
    std::string nameFrame = {1, 0, static_cast<char>(name.size()), 0};
    nameFrame += name;
    const std::string hello(4, '\0');  // a data frame with an empty PushRequest: type 0
    if (socket->Send(nameFrame.data(), nameFrame.size()) != 0 ||
        socket->Send(hello.data(), hello.size()) != 0) {
        std::printf("client: hello failed\n");
        return 1;
    }
    std::printf("client: connected, hello sent\n");
    std::fflush(stdout);

    int received = 0;
    while (received < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !socket->WaitReadable(static_cast<int>(left.count()))) {
            std::printf("client: time limit, %d push(es) received\n", received);
            return 1;
        }
        // One whole push per poll: a long one comes as one message or as pieces that follow at once.
        std::vector<uint8_t> message;
        if (ReceiveFrame(*socket, message, kMaxFrameBytes) != 0) {
            std::printf("client: pipe closed\n");
            return 1;
        }
        if (message.size() < 4 || message[0] != 0) {
            continue;
        }
        qo::orvane::push::PushRequest request;
        if (!request.ParseFromArray(message.data() + 4, static_cast<int>(message.size() - 4))) {
            std::printf("client: unreadable message of %zu bytes\n", message.size());
            continue;
        }
        ++received;
        const char* carries = token.empty()                                              ? ""
                              : request.authorization().find(token) != std::string::npos ? " token=yes"
                                                                                         : " token=no";
        std::printf("client: PushRequest type=%d authorization=<%zu bytes>%s instructions:\n%s", request.type(),
                    request.authorization().size(), carries, request.instructions().c_str());
        std::fflush(stdout);
    }
    return 0;
}
