/*
 * Performs a WebSocket client's opening by hand on one blocking socket, then leaves the socket to
 * a thread that stamps each frame. Open reads and writes on the caller's thread and starts mReader
 * as its last step, so reads and writes never come from two threads at once. From then on
 * ReadFrames fills mState, where WaitRange watches for a range and Take collects it. The
 * destructor copes with an Open that stopped at any step.
 */
#include "bench/push/FloorSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bench/push/BenchClient.h"
#include "bench/push/BenchIo.h"

namespace push_bench {

// shutdown makes a blocked read return, so the join can finish; the TLS objects and the descriptor
// are released after it because the reader uses them to the end. SSL_free leaves a descriptor set
// with SSL_set_fd open, hence the close.
FloorSocket::~FloorSocket() {
    if (mFd >= 0) {
        ::shutdown(mFd, SHUT_RDWR);  // wakes the reader
    }
    if (mReader.joinable()) {
        mReader.join();
    }
    if (mSsl != nullptr) {
        SSL_free(mSsl);
    }
    if (mContext != nullptr) {
        SSL_CTX_free(mContext);
    }
    if (mFd >= 0) {
        ::close(mFd);
    }
}

bool FloorSocket::Open(const std::string& host, int port, const std::string& path,
                       const std::map<std::string, std::string>& headers, const std::string& caPem,
                       std::string& error) {
    mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // The connection goes to the IPv4 loopback address whatever host says; host fills the Host
    // header and, under TLS, the server name that is sent and checked.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int one = 1;
    ::setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (mFd < 0 || ::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = std::string("connect: ") + std::strerror(errno);
        return false;
    }
    if (!caPem.empty()) {
        mContext = SSL_CTX_new(TLS_client_method());
        BIO* bio = BIO_new_mem_buf(caPem.data(), static_cast<int>(caPem.size()));
        X509* ca = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        // The store takes its own reference to the certificate, so this one is released on both
        // paths.
        if (ca == nullptr || X509_STORE_add_cert(SSL_CTX_get_cert_store(mContext), ca) != 1) {
            X509_free(ca);
            error = "the test CA does not load";
            return false;
        }
        X509_free(ca);
        SSL_CTX_set_verify(mContext, SSL_VERIFY_PEER, nullptr);
        mSsl = SSL_new(mContext);
        SSL_set_fd(mSsl, mFd);
        SSL_set_tlsext_host_name(mSsl, host.c_str());
        SSL_set1_host(mSsl, host.c_str());
        if (SSL_connect(mSsl) != 1) {
            error = "TLS handshake failed";
            return false;
        }
    }
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) +
                          "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    for (const auto& header : headers) {
        request += header.first + ": " + header.second + "\r\n";
    }
    request += "\r\n";
    if (!WriteAll(request.data(), request.size())) {
        error = "the upgrade request was not sent";
        return false;
    }
    std::string answer;
    char c = 0;
    // Read byte by byte so that nothing behind the blank line is taken: the cloud's first frame
    // can follow directly and belongs to ReadFrame. The size bound ends the loop when no blank
    // line comes.
    while (answer.size() < 16384 && answer.find("\r\n\r\n") == std::string::npos && ReadExact(&c, 1)) {
        answer += c;
    }
    if (answer.rfind("HTTP/1.1 101", 0) != 0) {
        error = "upgrade refused: " + answer.substr(0, answer.find("\r\n"));
        return false;
    }
    // The probe's hello, an answer to it (masked, as a client's frames are), and the cloud's status.
    std::string hello;
    if (!ReadFrame(hello)) {
        error = "no hello";
        return false;
    }
    // 0x81 is a final text frame, 0x82 the mask bit with length 2, and 1, 2, 3, 4 the mask key,
    // XORed over the two characters of {}.
    const unsigned char frame[] = {0x81, 0x82, 1, 2, 3, 4, '{' ^ 1, '}' ^ 2};
    std::string status;
    if (!WriteAll(frame, sizeof frame) || !ReadFrame(status)) {
        error = "no status after the hello";
        return false;
    }
    mReader = std::thread([this] { ReadFrames(); });
    return true;
}

// A TLS call's failure is final (its errno says nothing): it is made an end, never retried as EINTR.
bool FloorSocket::ReadExact(void* data, size_t length) {
    return TransferAll(static_cast<char*>(data), length, [this](char* p, size_t n) -> long {
        if (mSsl != nullptr) {
            const int got = SSL_read(mSsl, p, static_cast<int>(n));
            return got < 0 ? 0 : got;
        }
        return ::recv(mFd, p, n, 0);
    });
}

bool FloorSocket::WriteAll(const void* data, size_t length) {
    return TransferAll(const_cast<char*>(static_cast<const char*>(data)), length, [this](char* p, size_t n) -> long {
        if (mSsl != nullptr) {
            const int put = SSL_write(mSsl, p, static_cast<int>(n));
            return put < 0 ? 0 : put;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of
        // SIGPIPE.
        return ::send(mFd, p, n, MSG_NOSIGNAL);
    });
}

// One unfragmented server frame (the cloud's are never masked).
bool FloorSocket::ReadFrame(std::string& payload) {
    unsigned char head[2];
    if (!ReadExact(head, 2)) {
        return false;
    }
    // Up to 125 the low seven bits are the length itself; 126 and 127 announce two or eight
    // further bytes, high byte first. A payload of 8192 bytes comes as 126, 0x20, 0x00.
    uint64_t length = head[1] & 0x7f;
    if (length == 126) {
        unsigned char ext[2];
        if (!ReadExact(ext, 2)) {
            return false;
        }
        length = (static_cast<uint64_t>(ext[0]) << 8) | ext[1];
    } else if (length == 127) {
        unsigned char ext[8];
        if (!ReadExact(ext, 8)) {
            return false;
        }
        length = 0;
        for (unsigned char b : ext) {
            length = (length << 8) | b;
        }
    }
    // Checked before the resize, so a damaged length ends the reading rather than asking for that
    // much memory.
    if (length > 64 * 1024 * 1024) {
        return false;
    }
    payload.resize(static_cast<size_t>(length));
    return length == 0 || ReadExact(&payload[0], payload.size());
}

void FloorSocket::ReadFrames() {
    std::string payload;
    while (ReadFrame(payload)) {
        // Taken before the marker is searched for, so the cost of SeqOf stays out of the measured
        // time.
        const int64_t now = NowNs();
        const int64_t seq = SeqOf(payload.data(), payload.size());
        mState.Update([&](State& s) {
            ++s.messages;
            if (seq >= 0) {
                s.arrivals.emplace(seq, now);
            }
        });
    }
}

bool FloorSocket::WaitRange(int64_t first, int64_t count, std::chrono::milliseconds timeout) {
    return mState.WaitFor(
        [&](const State& s) {
            // The keys are sorted and unique, so count keys inside the range mean that it is
            // complete: for first 101 and count 3, the keys 101, 102 and 103.
            auto from = s.arrivals.lower_bound(first);
            int64_t held = 0;
            for (auto it = from; it != s.arrivals.end() && it->first < first + count; ++it) {
                ++held;
            }
            return held >= count;
        },
        timeout);
}

std::vector<int64_t> FloorSocket::Take(int64_t first, int64_t count) {
    std::vector<int64_t> out(static_cast<size_t>(count), -1);
    mState.Update([&](State& s) {
        for (int64_t i = 0; i < count; ++i) {
            auto found = s.arrivals.find(first + i);
            if (found != s.arrivals.end()) {
                out[static_cast<size_t>(i)] = found->second;
            }
        }
        s.arrivals.clear();
    });
    return out;
}

}  // namespace push_bench
