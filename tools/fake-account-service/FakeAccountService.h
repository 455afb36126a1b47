// A stand-in for the local account service, serving the account pipe the way the real service does, for tests
// and demos. It speaks the frame and envelope formats with its own code (ProtoWire.h), not the module's.
//
// What it does:
//  - listens on the account pipe (by default $ORVANE_PIPE_DIR/<account pipe name>, an AF_UNIX SOCK_SEQPACKET
//    socket; on Windows the named pipe of that name) and serves any number of connections, each on a reader
//    thread of its own;
//  - records every message it receives (name frames too) with its connection number and decoded envelope case;
//  - answers request case N with case N + 1, in order, after the configured delay: the logon state, the service
//    token (echoing the request's sid unless told otherwise) and the auth info as configured; any other
//    request with an empty answer (sid echoed where the answer has one); the elevation request with nothing.
//    A Responder replaces the answer of one request case;
//  - sends login and logout notifications, or any payload, to every connection on demand;
//  - drops its connections, stops and starts listening again on the same path.
//
// The module trusts this service only when it runs as root or as the module's own user.
//
// Thread safety: every public operation may be called from any thread, except that Start, Stop and
// DropConnections must not be called from inside a Responder (they join the thread that runs it).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/fake-account-service/ProtoWire.h"

namespace fake_account {

// Envelope cases (CommandOps member numbers).
enum Case : int {
    kAccountInfoRequest = 1,
    kAccountInfoResponse = 2,
    kLoginRequest = 3,
    kLoginResponse = 4,
    kUserInfoRequest = 5,
    kUserInfoResponse = 6,
    kAuthInfoRequest = 7,
    kAuthInfoResponse = 8,
    kRefreshAuthInfoRequest = 9,
    kRefreshAuthInfoResponse = 10,
    kLogoutRequest = 11,
    kLogoutResponse = 12,
    kSetAccountInfoRequest = 13,
    kSetAccountInfoResponse = 14,
    kElevationRequest = 15,
    kServicTokenRequest = 16,
    kServicTokenResponse = 17,
    kRefreshServicTokenRequest = 18,
    kRefreshServicTokenResponse = 19,
    kLogonInfoRequest = 20,
    kLogonInfoResponse = 21,
    kCUserIdInfoRequest = 22,
    kCUserIdInfoResponse = 23,
    kSecurityInfoRequest = 24,
    kSecurityInfoResponse = 25,
    kRefreshServiceTokenByUrlReq = 26,
    kRefreshServiceTokenByUrlResponse = 27,
};

constexpr const char* kAccountPipeName = "B582BD8E-707D-4B6A-A7DF-15819DB2C13C";

// "$ORVANE_PIPE_DIR/<account pipe name>", or under /run/orvane-push when the variable is unset or empty.
std::string DefaultSocketPath();

// One message received from a client.
struct ReceivedFrame {
    uint64_t connection = 0;  // 1 for the first accepted connection, 2 for the next, ...
    std::string raw;          // the whole message, frame header included
    bool isName = false;      // a name frame (type byte 1)
    std::string name;         // its name
    std::string payload;      // a data frame's payload
    int commandCase =
        0;  // of a data frame: the envelope's case; 0 none set; -1 not a frame or not an envelope
    std::vector<WireField> fields;  // the records of the envelope's member message
};

struct LogonAnswer {
    bool loggedOn = true;
    int32_t errorCode = 0;  // 0: no base record
};

struct ServiceTokenAnswer {
    int32_t errorCode = 0;
    std::string serviceToken = "st";
    bool echoSid = true;  // false: answer with `sid` below (empty: no sid at all) instead of the request's
    std::string sid;
};

struct AuthInfoAnswer {
    int32_t errorCode = 0;
    std::string accessToken = "AT";
    std::string refreshToken;
    std::string scope;
    std::string macKey;
    std::string macAlgorithm;
    std::string openId;
    int64_t expiresIn = 7200;
    std::string deviceId = "D1";
};

// Envelope payloads, built as the service would send them.
std::string Envelope(int commandCase, const std::string& member);
std::string BaseRecord(int32_t errorCode);  // the member bytes of field 1, or empty when errorCode is 0
std::string LogonInfoReply(const LogonAnswer& answer);
std::string ServiceTokenReply(const ServiceTokenAnswer& answer, const std::string& requestSid);
std::string AuthInfoReply(const AuthInfoAnswer& answer);
std::string LoginNotification(int32_t errorCode);
std::string LogoutNotification(int32_t errorCode);
// A whole data frame around a payload.
std::string DataFrame(const std::string& payload);

// Answers one request with zero or more envelope payloads, sent in order. Runs on the connection's reader
// thread.
using Responder = std::function<std::vector<std::string>(const ReceivedFrame& request)>;

class FakeAccountService {
  public:
    explicit FakeAccountService(std::string socketPath = DefaultSocketPath());
    // Stops.
    ~FakeAccountService();
    FakeAccountService(const FakeAccountService&) = delete;
    FakeAccountService& operator=(const FakeAccountService&) = delete;

    // Binds and listens (creating the socket's directory, mode 0755, when missing; replacing a socket file
    // left there). False, with a line on standard error, when that fails or it is already listening.
    bool Start();
    // Closes every connection, stops listening and removes the socket file. Recorded frames stay.
    void Stop();
    // Closes every connection; the listener stays and accepts the client's next attempt.
    void DropConnections();
    const std::string& SocketPath() const { return mPath; }

    // Answers.
    void SetLogon(const LogonAnswer& answer);
    void SetLoggedOn(bool loggedOn);
    void SetServiceToken(const ServiceTokenAnswer& answer);
    void SetAuthInfo(const AuthInfoAnswer& answer);
    // Waited before each answer (a drop or a stop cuts the wait short and the answer is not sent).
    void SetAnswerDelay(std::chrono::milliseconds delay);
    // Replaces the answer to one request case; an empty responder restores the built-in answer.
    void SetResponder(int requestCase, Responder responder);

    // Unsolicited messages to every open connection; each returns how many connections it was sent to.
    size_t SendLogin(int32_t errorCode = 0);
    size_t SendLogout(int32_t errorCode = 0);
    size_t SendPayload(const std::string& envelope);  // as one data frame
    size_t SendRaw(const std::string& message);       // exactly these bytes as one message

    // What was received.
    std::vector<ReceivedFrame> Frames() const;
    size_t CountCase(int commandCase) const;
    void ClearFrames();
    size_t OpenConnections() const;
    uint64_t AcceptedConnections() const;

    // Waits until pred(frames) holds, up to timeout. pred runs under the service's lock: it must not call
    // back in.
    bool WaitForFrames(const std::function<bool(const std::vector<ReceivedFrame>&)>& pred,
                       std::chrono::milliseconds timeout);
    // Waits until at least count frames of the case have arrived.
    bool WaitForCase(int commandCase, size_t count, std::chrono::milliseconds timeout);
    // Waits until exactly count connections are open.
    bool WaitForOpenConnections(size_t count, std::chrono::milliseconds timeout);

  private:
    struct Connection;
    struct Listener;  // the listening end, of the platform's kind

    void AcceptLoop(Listener* listener);
    void ReadLoop(std::shared_ptr<Connection> conn);
    std::vector<std::string> AnswersFor(const ReceivedFrame& frame);
    size_t SendToAll(const std::string& message);
    // Closes every connection (their readers see the end); with stopping, the accept thread takes no more.
    void ShutConnections(bool stopping);
    // Removes connections from the list (those finished, or all) and joins their threads. Caller holds
    // mControlMutex or is the accept thread, never a reader thread.
    void Reap(bool all);

    const std::string mPath;
    std::mutex mControlMutex;  // serialises Start, Stop and DropConnections

    mutable std::mutex mMutex;
    std::condition_variable mChanged;                       // frames, connections, stop
    std::unique_ptr<Listener> mListener;                    // GUARDED_BY(mControlMutex)
    std::thread mAcceptThread;                              // GUARDED_BY(mControlMutex)
    bool mStopping = false;                                 // GUARDED_BY(mMutex)
    std::vector<std::shared_ptr<Connection>> mConnections;  // GUARDED_BY(mMutex)
    uint64_t mAccepted = 0;                                 // GUARDED_BY(mMutex)
    std::vector<ReceivedFrame> mFrames;                     // GUARDED_BY(mMutex)
    LogonAnswer mLogon;                                     // GUARDED_BY(mMutex)
    ServiceTokenAnswer mServiceToken;                       // GUARDED_BY(mMutex)
    AuthInfoAnswer mAuthInfo;                               // GUARDED_BY(mMutex)
    std::chrono::milliseconds mDelay{0};                    // GUARDED_BY(mMutex)
    std::map<int, Responder> mResponders;                   // GUARDED_BY(mMutex)
};

}  // namespace fake_account
